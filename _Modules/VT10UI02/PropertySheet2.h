// The standard property sheet: the library's sheet template with Help,
// Video, OK and Cancel, a painted title bar across the top, a tab strip in
// the lower half of the bar when there are two or more pages, an optional
// picture column on the left, the pages in the middle and a 40-pixel button
// strip at the bottom.  It sizes itself from its pages and lays everything
// out again whenever it is resized.  A sheet of one page shows no tabs; its
// title is painted in the bar and its caption is the application's name.
#pragma once
#include "BarPainter2010.h"
#include "Button2.h"
#include "ButtonStrip.h"
#include "LeftColumnImage.h"
#include "PropertySheet1.h"
#include "TabCtrl2.h"

class CPropertyPage2;

class AFX_EXT_CLASS CPropertySheet2 : public CPropertySheet1 {
    DECLARE_DYNAMIC(CPropertySheet2)
public:
    enum FLAGS : int {
        // The page windows are made while the sheet handles WM_CREATE,
        // before OnInitDialog.
        FLAG_CREATE_PAGES_ON_CREATE = 1,
        // The sheet's data exchange also exchanges the data of every page.
        FLAG_EXCHANGE_ALL_PAGES = 2,
    };

    // Where the parts of the sheet lie, in client coordinates.
    struct LAYOUT {
        CRect rcTopBar;      // the title bar
        CRect rcTabs;        // the tab strip; empty below two pages
        CRect rcLeftColumn;  // the picture column; empty without one
        CRect rcPages;       // where every page window is placed
        CRect rcButtons;     // the button strip
        int nLeftColumnWidth;
    };

    static constexpr UINT kTabCtrlID = 101;
    static constexpr int kStripHeight = BUTTON_STRIP::kHeight;
    // The sheet's strip buttons are wider than the standard dialog's.
    static constexpr int kButtonWidth = 72;
    // Between two tabs, and on each side of a tab's text.
    static constexpr int kTabGap = 4;
    static constexpr int kTabMargin = 12;

    explicit CPropertySheet2(CWnd* pParent = nullptr, FLAGS flags = FLAGS(0));
    ~CPropertySheet2() override;

    void SetFlags(FLAGS flags) { m_flags = flags; }
    FLAGS GetFlags() const { return m_flags; }
    // An empty reference removes the column.  Set before the window exists
    // to count in the initial size; every layout reads it again.
    void SetLeftColumnImage(const CWindowsResource& image) { m_leftColumn.SetLeftColumnImage(image); }

    CPropertyPage2* GetActivePage() const;
    CPropertyPage2* GetPage(UINT nIndex) const;

    // Shows the page and checks its tab, without telling the sheet again.
    void SetActivePage(UINT nIndex) override;
    // Below two pages the text is the title painted in the bar and the
    // caption shows the application's name; otherwise it is the caption.
    virtual void SetWindowTextA(const char* lpszText);
    // The client size for the pages, the bar, the column and the strip.
    virtual CSize CalculateInitialSize();
    virtual void CalculateResizeLayout(LAYOUT* pLayout);
    // Places the pages, the tab strip (made on first use from the pages'
    // captions) and the strip's buttons.
    virtual void ApplyLayout(const LAYOUT& layout);
    virtual void ArrangeButtons(const LAYOUT& layout);
    // Makes the missing page windows and sizes and centres the sheet, when
    // the first page has no window yet.
    virtual void CreatePagesIfNecessary();

    BOOL OnInitDialog() override;
    void CanvasDraw(CDC* pDC, const CRect& rect) override;

    CString GetTitle() const { return m_strTitle; }

protected:
    CTabCtrl2* GetTabControl() const;
    BOOL IsTabsVisible() const { return GetPageCount() > 1; }
    // The title is painted in the bar (the name is the interface's own).
    BOOL TitleOveride() const { return GetPageCount() < 2; }
    UINT GetTopBarHeight();
    // The top of the tab strip: half the bar with tabs, the whole without.
    int DlgTopToTabTop();

    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnTabSelChanged();
    DECLARE_MESSAGE_MAP()

    FLAGS m_flags;
    CButton2 m_btnOK;
    CButton2 m_btnCancel;
    CButton2 m_btnHelp;
    CButton2 m_btnVideo;
    CTabCtrl2 m_tabCtrl;
    CString m_strTitle;
    CLeftColumnImage m_leftColumn;
    CBarPainter2010 m_barPainter;
};

constexpr CPropertySheet2::FLAGS operator|(CPropertySheet2::FLAGS a, CPropertySheet2::FLAGS b) {
    return CPropertySheet2::FLAGS(int(a) | int(b));
}
