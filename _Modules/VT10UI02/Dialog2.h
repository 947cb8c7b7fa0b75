// The standard dialog: a painted title bar with the dialog's title, an
// optional picture column on the left, a panel behind the controls and a
// strip of Help, Video, OK and Cancel buttons that it creates itself.  A
// template designed at its plain size grows when the dialog opens, and its
// controls move into the content area.  The window's caption shows the
// application's name; the dialog's own title is painted in the bar.
#pragma once
#include "BarPainter2010.h"
#include "Button2.h"
#include "ButtonStrip.h"
#include "LeftColumnImage.h"
#include "OwnerDrawResizeDlg2.h"

class AFX_EXT_CLASS CDialog2 : public COwnerDrawResizeDlg2 {
public:
    // Where the parts of the dialog lie, in client coordinates.
    struct LAYOUT {
        CRect rcContent;
        CRect rcLeftColumn;
        CRect rcButtons;
        CRect rcClient;
    };

    static constexpr int kStripHeight = BUTTON_STRIP::kHeight;
    static constexpr int kContentTop = 64;
    static constexpr int kButtonWidth = 60;

    CDialog2(UINT nIDTemplate, CWnd* pParent, HINSTANCE hModule, BOOL bNoButtonStrip = FALSE);
    CDialog2();
    ~CDialog2() override;

    // Before the window is created; an empty reference removes the column.
    void SetLeftColumnImage(const CWindowsResource& image) { m_leftColumn.SetLeftColumnImage(image); }

    virtual CString GetContextVideoIDStr() const;
    virtual void OnHelp();
    // Keeps the title for the bar and shows the application's name in the
    // window's caption.
    virtual void SetWindowTextA(const char* lpszTitle);
    CString GetTitle() const { return m_strTitle; }

    BOOL OnInitDialog() override;
    void CanvasDraw(CDC* pDC, const CRect& rect) override;

    UINT GetTopBarHeight();
    void CalculateResizeLayout(LAYOUT* pLayout);
    CSize CalculateInitialSize();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadBitmaps(CTransparentDIBSection* pBackdrop, CTransparentDIBSection* pPanel);
    void AddButtons();
    void ArrangeButtons();
    int GetStripHeight() const { return m_bNoButtonStrip ? 0 : kStripHeight; }

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHelpCommand() { OnHelp(); }
    DECLARE_MESSAGE_MAP()

    BOOL m_bNoButtonStrip;
    BOOL m_bTopBar;
    CBarPainter2010 m_barPainter;
    int m_nTemplateClientWidth;
    CString m_strTitle;
    CLeftColumnImage m_leftColumn;
    CButton2 m_btnOK;
    CButton2 m_btnCancel;
    CButton2 m_btnHelp;
    CButton2 m_btnVideo;
};
