// CColorMenu: an owner-drawn popup menu of the 16 palette colours.  Item n
// has the command id first + n; the owner checks the item of the current
// colour and receives the chosen command.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CColorMenu : public CMenu {
public:
    CColorMenu();
    ~CColorMenu() override;

    void SetCommandID(int nFirstID) { m_nFirstID = nFirstID; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // Creates the popup and appends the 16 owner-drawn colour items.
    virtual BOOL Create();

protected:
    COLORREF GetColor(UINT nCommandID) const;
    CString GetColorName(UINT nCommandID) const;

    int m_nFirstID;
};
