// The page host of the library's sheets and wizards: an owner-drawn dialog
// that owns an array of pages, hosts them as child dialogs and shows one
// at a time.  Control lookups, help and data exchange reach the pages
// through it, and it deletes its pages when it goes.  Concrete sheets say
// how a page is shown (SetActivePage) and lay the pages out themselves.
#pragma once
#include "OwnerDrawResizeDlg2.h"
#include "PropertyPage1.h"

#include <afxtempl.h>

class AFX_EXT_CLASS CPropertySheet1 : public COwnerDrawResizeDlg2 {
    DECLARE_DYNAMIC(CPropertySheet1)
public:
    CPropertySheet1(UINT nIDTemplate, CWnd* pParent, HINSTANCE hModule);
    // Deletes every page, in index order.
    ~CPropertySheet1() override;

    // Appends a page, which the sheet owns from then on.  Pages are added
    // before the sheet's window is created.
    void AddPage(CPropertyPage1* pPage);
    int GetPageCount() const { return static_cast<int>(m_pages.GetSize()); }
    // Throws the invalid-argument exception for an index outside the array.
    CPropertyPage1* GetPage(UINT nIndex) const;
    // The page at the active index; null when there is none there.
    CPropertyPage1* GetActivePage() const;

    // The sheet's own child with the id, else the control of a page.
    virtual CWnd* GetDlgItem(int nID) const;
    virtual CWnd* GetDlgItem(UINT nID) const;
    // The first page, in index order, whose window has a child with the id.
    virtual CPropertyPage1* GetPageFromControlID(int nID) const;
    // Pages pass their owner-drawn items on to here; nothing in the base.
    virtual void OnPropertyPageDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    // Every concrete sheet says how it shows a page, calling this one,
    // which tells the pages, shows the chosen one and hides the others.
    virtual void SetActivePage(UINT nIndex) = 0;
    virtual UINT GetActiveIndex() const { return m_nActivePage; }
    // Pages call it at the end of their own data exchange; nothing in the
    // base.
    virtual void DoPageDataExchange(CDataExchange* pDX);
    // UpdateData of every page that has a window.
    virtual void UpdateData_AllPages(BOOL bSaveAndValidate);

    void UpdateDialogControlsVirtual(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) override;
    BOOL OnInitDialog() override;
    // Public, so that Cancel from a page cancels the sheet.
    void OnCancel() override;

protected:
    virtual CWnd* GetDlgItemPriv(int nID) const;
    // The largest minimum tracking size the page windows report.
    virtual CSize GetMinPageTrackSize() const;
    // The largest page width and, apart, the largest page height.
    CSize GetPageSize() const;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

    UINT m_nActivePage;
    CArray<CPropertyPage1*, CPropertyPage1*> m_pages;
};
