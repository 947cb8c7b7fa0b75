// CSymbolListBox: the character grid of the symbol dialog.  An owner-drawn
// multi-column list of the 224 character codes 32 to 255, each item drawn
// as its character in the grid's font; the item data is the code.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CSymbolListBox : public CListBox {
    DECLARE_DYNAMIC(CSymbolListBox)
public:
    CSymbolListBox();
    ~CSymbolListBox() override;

    // Draws the characters in `pFont` from now on (not owned); the list is
    // repainted.
    void SetFont(CFont* pFont);
    // Selects the first item whose code equals `ch` (as a byte) and returns
    // TRUE; when none does, clears the selection and returns FALSE.
    BOOL Set(char ch);
    // The selected item's character; 0 when nothing is selected.
    char Get() const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    // Fills the list with the codes as the control is attached.
    void PreSubclassWindow() override;
    void Fill();

    CFont* m_pFont;
};
