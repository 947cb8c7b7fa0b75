// A page of the library's sheets: a modeless child dialog of its sheet,
// made from its own template in its own module and turned into a
// control-parent child whatever the template says, then sized and shown by
// the sheet.  The keyboard stays one tab order across page and sheet (Tab
// from the page's last control goes on to the sheet's next one, Shift+Tab
// from its first goes back), Cancel from the page cancels the sheet, and
// the sheet may hook the page's data exchange and owner-drawn items.
#pragma once
#include "OwnerDrawResizeDlg2.h"

class CPropertySheet1;

class AFX_EXT_CLASS CPropertyPage1 : public COwnerDrawResizeDlg2 {
    DECLARE_DYNAMIC(CPropertyPage1)
public:
    CPropertyPage1(UINT nIDTemplate, CPropertySheet1* pSheet, HINSTANCE hModule);
    ~CPropertyPage1() override;

    // The page is becoming the sheet's shown page: the focus goes to its
    // first tab stop.
    virtual void OnSetActive();
    // Another page is about to be shown; nothing in the base.
    virtual void OnKillActive();

    // The modeless page window as a child of pParent, its style adjusted.
    BOOL Create(CWnd* pParent) override;
    using COwnerDrawResizeDlg2::Create;

    // The page window's client size.
    CSize GetPageSize() const;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    // Makes the window a control-parent child without a frame, hidden
    // until its sheet shows it.
    void AdjustStyle();
    void DoDataExchange(CDataExchange* pDX) override;
    // Cancel belongs to the sheet (see OnCmdMsg): the page does not end
    // itself, which would hide it even when the sheet stays open.
    void OnCancel() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

    CPropertySheet1* m_pSheet;
};
