// The wizard: a fixed-size page host made of a picture strip across the
// top, the pages stacked under it (each as large as its own background
// picture) and a button area at the foot with Help and Cancel on the left
// and Back and Next (or Finish in Next's place) centred in the rest.  Its
// pages enable the buttons from their position and move to their
// neighbours.
#pragma once
#include "Button2.h"
#include "PropertySheet1.h"

#include <prsht.h>

class CWizardPage;

class AFX_EXT_CLASS CWizardSheet : public CPropertySheet1 {
public:
    CWizardSheet(const char* lpszTitle, CWnd* pParent);
    // The title is string nIDCaption of hModule, or of the current resource
    // module when hModule is null.
    CWizardSheet(UINT nIDCaption, CWnd* pParent, HINSTANCE hModule);
    ~CWizardSheet() override;

    // The strips are set before the window is created.  The top strip's
    // width is the wizard's width; the bottom strip's height is the height
    // of the button area.
    void SetTopStrip(const CWindowsResource& image) { m_topStrip = image; }
    void SetBottomStrip(const CWindowsResource& image) { m_bottomStrip = image; }
    void SetFinishText(const char* lpszText);
    // PSWIZB_ flags: Back, Next, Finish shown in Next's place, Finish
    // disabled.
    void SetWizardButtons(DWORD dwFlags);
    // A PSBTN_ button: Back, Next, Finish, OK, Cancel or Help; others do
    // nothing.
    void PressButton(int nButton);

    CWizardPage* GetActivePage() const;
    CWizardPage* GetPage(UINT nIndex) const;
    // The page's position in the array; 0 for a page that is not in it.
    UINT GetPageIndex(CWizardPage* pPage) const;

    void SetActivePage(UINT nIndex) override;
    // FALSE for a page that is not in the array.
    virtual BOOL SetActivePage(CWizardPage* pPage);
    virtual void EndDialog(int nResult);
    // The same operation of the shown page.
    virtual void OnWizardNext();
    virtual void OnWizardBack();
    virtual void OnWizardFinish();

    BOOL OnInitDialog() override;
    void CanvasDraw(CDC* pDC, const CRect& rect) override;

protected:
    void _Construct(const char* lpszTitle, CWnd* pParent);
    void DoDataExchange(CDataExchange* pDX) override;
    // Creates the pages under the top strip and sizes the wizard to hold
    // the strips and the tallest page.
    void CreateChildren();
    void SetButtonProperties();
    // Places the buttons in the area, by default the foot of the client
    // area as high as the bottom strip, 10 pixels in from either side.
    void ArrangeButtons(const CRect* pArea);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CWindowsResource m_topStrip;
    CWindowsResource m_bottomStrip;
    CString m_strTitle;
    CButton2 m_btnBack;
    CButton2 m_btnNext;
    CButton2 m_btnCancel;
    CButton2 m_btnHelp;
    CButton2 m_btnFinish;
};
