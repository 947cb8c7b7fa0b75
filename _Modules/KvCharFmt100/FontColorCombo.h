// CFontColorCombo: the owner-drawn drop-down list of the 16 palette colours
// in which the font dialog and the section pages pick a text colour.  Item
// n is palette index n, drawn as a swatch with the colour's name on it.  No
// selection is a mixed colour, and so is the automatic colour, which has no
// item: it comes back undefined unless the user picks a colour, so that
// applying the result leaves it automatic.
#pragma once
#include <afxwin.h>
#include <uisupport/TriState.h>

class AFX_EXT_CLASS CFontColorCombo : public CComboBox {
    DECLARE_DYNAMIC(CFontColorCombo)
public:
    CFontColorCombo();
    ~CFontColorCombo() override;

    // Selects the palette item nearest to a defined colour; an undefined
    // value or the automatic colour clears the selection.
    void SetColor(const CTriStateCOLORREF& color);
    // The palette colour of the selected item; undefined with none.
    CTriStateCOLORREF GetColor() const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    // The colour the name is written in on a swatch of `color`.
    static COLORREF GetLabelColor(COLORREF color);

protected:
    // Fills the list with one placeholder item per palette colour.
    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
