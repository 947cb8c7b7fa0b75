/*
 * Builds the dialog's frame around a template that holds only the content. OnInitDialog enlarges
 * the window, moves the template's controls into the content area and then creates the strip
 * buttons; from then on OnSize keeps the buttons at the foot. CalculateInitialSize and
 * CalculateResizeLayout share the same measures and must be changed together, or the content area
 * no longer matches the template. CanvasDraw recomputes the layout for each paint, so no
 * rectangles are stored.
 */
#include "Dialog2.h"

#include "HelpRequest.h"
#include "VT10UI02.h"

#include <Vt10UI01.h>

#include <uisupport/TransparentDIBSection.h>

BEGIN_MESSAGE_MAP(CDialog2, COwnerDrawResizeDlg2)
    ON_WM_SIZE()
    ON_COMMAND(ID_HELP, &CDialog2::OnHelpCommand)
END_MESSAGE_MAP()

CDialog2::CDialog2(UINT nIDTemplate, CWnd* pParent, HINSTANCE hModule, BOOL bNoButtonStrip)
    : COwnerDrawResizeDlg2(nIDTemplate, pParent, hModule),
      m_bNoButtonStrip(bNoButtonStrip),
      m_bTopBar(TRUE),
      m_nTemplateClientWidth(0),
      m_btnOK(FALSE),
      m_btnCancel(FALSE),
      m_btnHelp(FALSE),
      m_btnVideo(FALSE) {
    // The default constructor sets neither this background nor a column picture; a dialog made
    // that way has no column until SetLeftColumnImage is called.
    SetBackground(CVT10UI02::GetResource(CVT10UI02::PANEL_BACKGROUND, "PNG"), RGB(0, 0, 255), TRUE);
    m_leftColumn.SetLeftColumnImage(CVt10UI01::GetResource(CVt10UI01::DIALOG_LEFT_COLUMN, "PNG"));
}

CDialog2::CDialog2()
    : m_bNoButtonStrip(FALSE),
      m_bTopBar(TRUE),
      m_nTemplateClientWidth(0),
      m_btnOK(FALSE),
      m_btnCancel(FALSE),
      m_btnHelp(FALSE),
      m_btnVideo(FALSE) {}

CDialog2::~CDialog2() = default;

CString CDialog2::GetContextVideoIDStr() const { return CString(); }

void CDialog2::OnHelp() { SendHelpRequest(this, m_nIDHelp); }

void CDialog2::SetWindowTextA(const char* lpszTitle) {
    // A null title counts as empty. The title is kept even without a window, but OnInitDialog
    // later replaces it with the caption it finds on the window.
    m_strTitle = lpszTitle != nullptr ? lpszTitle : "";
    if (::IsWindow(m_hWnd)) {
        const LPCSTR appName = AfxGetAppName();
        ::SetWindowTextA(m_hWnd, appName != nullptr ? appName : "");
        Invalidate(TRUE);
    }
}

void CDialog2::DoDataExchange(CDataExchange* pDX) { COwnerDrawResizeDlg2::DoDataExchange(pDX); }

UINT CDialog2::GetTopBarHeight() { return m_bTopBar ? m_barPainter.GetBarHeight() : 0; }

void CDialog2::LoadBitmaps(CTransparentDIBSection* pBackdrop, CTransparentDIBSection* pPanel) {
    if (pBackdrop != nullptr)
        pBackdrop->LoadFromResource(CVT10UI02::GetResource(CVT10UI02::SHEET_BACKGROUND, "PNG"),
                                    CTransparentDIBSection::NoTransparency, CTransparentDIBSection::KindFromType);
    if (pPanel != nullptr)
        pPanel->LoadFromResource(CVT10UI02::GetResource(CVT10UI02::PANEL_BACKGROUND, "PNG"),
                                 CTransparentDIBSection::NoTransparency, CTransparentDIBSection::KindFromType);
}

CSize CDialog2::CalculateInitialSize() {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    const int s = GetStripHeight();
    const int t = static_cast<int>(GetTopBarHeight());
    if (m_leftColumn.IsImageVisible()) {
        // The column runs from under the bar to the strip. With a 300 x 200 template, bar 30 and
        // strip 40, c is 200 - 30 + 64 = 234 and the client height 30 + 234 + 40 = 304; the layout
        // then gives the content 304 - 64 - 40 = 200 again.
        const int c = h - t + kContentTop;
        const int cw = static_cast<int>(m_leftColumn.GetLeftColumnImageWidth(c));
        return CSize(cw + w, t + c + s);
    }
    return CSize(w, t + h + s);
}

void CDialog2::CalculateResizeLayout(LAYOUT* pLayout) {
    if (pLayout == nullptr) return;
    CRect client;
    GetClientRect(&client);
    const int W = client.Width();
    const int H = client.Height();
    const int s = GetStripHeight();
    const int T = static_cast<int>(GetTopBarHeight());
    const int ch = H - kContentTop - s;
    const int c = H - s - T;
    const int cw = static_cast<int>(m_leftColumn.GetLeftColumnImageWidth(c));
    // The column's width is 0 on a small screen or when the picture does not load; the layout then
    // falls back to the one without a column.
    if (m_leftColumn.IsImageVisible() && cw > 0) {
        pLayout->rcLeftColumn.SetRect(0, T, cw, T + c);
        pLayout->rcContent.SetRect(cw, kContentTop, W, kContentTop + ch);
        if (m_bNoButtonStrip)
            pLayout->rcButtons.SetRectEmpty();
        else
            pLayout->rcButtons.SetRect(0, pLayout->rcContent.bottom, W, pLayout->rcContent.bottom + kStripHeight);
    } else {
        pLayout->rcLeftColumn.SetRectEmpty();
        // Without a strip the rectangle is flat but still lies at the client's bottom, because the
        // content area below takes its bottom from rcButtons.top.
        if (m_bNoButtonStrip)
            pLayout->rcButtons.SetRect(0, client.bottom, client.right, client.bottom);
        else
            pLayout->rcButtons.SetRect(0, client.bottom - kStripHeight, client.right, client.bottom);
        pLayout->rcContent.SetRect(0, T, client.right, pLayout->rcButtons.top);
    }
    pLayout->rcClient = client;
}

BOOL CDialog2::OnInitDialog() {
    COwnerDrawResizeDlg2::OnInitDialog();

    CRect client;
    GetClientRect(&client);
    // The width must be read before the window grows, as the difference is how far the controls
    // move to the right.
    m_nTemplateClientWidth = client.Width();

    const CSize initial = CalculateInitialSize();
    CRect window(0, 0, initial.cx, initial.cy);
    // CalculateInitialSize gives a client size; this adds the window's borders and caption.
    CalcWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOZORDER | SWP_NOMOVE);

    GetClientRect(&client);
    const int dx = client.Width() - m_nTemplateClientWidth;
    // The shift matches the content area's top: kContentTop beside a column, else the height of
    // the bar. With a column 80 wide a control at (10, 10) goes to (90, 74).
    const int dy = m_leftColumn.IsImageVisible() ? kContentTop : static_cast<int>(GetTopBarHeight());
    if (dx != 0 || dy != 0) {
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
            CRect rect;
            ::GetWindowRect(child, &rect);
            ScreenToClient(&rect);
            ::SetWindowPos(child, nullptr, rect.left + dx, rect.top + dy, 0, 0,
                           SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }

    // The strip buttons are made after the shift, so that only the template's controls are moved
    // by it.
    if (!m_bNoButtonStrip) {
        AddButtons();
        ArrangeButtons();
    }

    // The template's caption becomes the painted title, and the window's caption turns into the
    // application's name.
    CString caption;
    GetWindowText(caption);
    SetWindowTextA(caption);
    CenterWindow();
    SetMinimumTrackingSize();
    return TRUE;
}

void CDialog2::AddButtons() {
    if (m_bNoButtonStrip) return;
    struct Row {
        UINT nID;
        CVT10UI02::RESOURCE text;
        CButton2* button;
        bool wanted;
    };
    // Help needs a help id and Video a video context, so both must be set before the dialog opens;
    // OK and Cancel are wanted in any case.
    const Row rows[] = {
        {ID_HELP, CVT10UI02::STRING_HELP, &m_btnHelp, m_nIDHelp != 0},
        {IDC_VIDEO, CVT10UI02::STRING_VIDEO, &m_btnVideo, !m_strVideoContext.IsEmpty()},
        {IDOK, CVT10UI02::STRING_OK, &m_btnOK, true},
        {IDCANCEL, CVT10UI02::STRING_CANCEL, &m_btnCancel, true},
    };
    for (const Row& row : rows) {
        // A button that already has a window is passed over, so a second call creates no
        // duplicates.
        if (!row.wanted || ::IsWindow(row.button->GetSafeHwnd())) continue;
        // The size is a placeholder until ArrangeButtons places the button.
        row.button->Create(CVT10UI02::LoadStringA(row.text), WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10),
                           this, row.nID);
    }
}

void CDialog2::ArrangeButtons() {
    if (m_bNoButtonStrip || !::IsWindow(m_hWnd)) return;
    CRect client;
    GetClientRect(&client);
    const CRect strip(client.left, client.bottom - kStripHeight, client.right, client.bottom);
    ArrangeStripButtons(this, strip, kButtonWidth, &m_btnCancel, &m_btnOK, &m_btnHelp, &m_btnVideo);
}

void CDialog2::OnSize(UINT nType, int cx, int cy) {
    COwnerDrawResizeDlg2::OnSize(nType, cx, cy);
    // Sizes also arrive before AddButtons has run; ArrangeStripButtons then skips the buttons that
    // have no window.
    ArrangeButtons();
}

void CDialog2::CanvasDraw(CDC* pDC, const CRect& rect) {
    COwnerDrawResizeDlg2::CanvasDraw(pDC, rect);

    LAYOUT layout;
    CalculateResizeLayout(&layout);
    CTransparentDIBSection backdrop;
    CTransparentDIBSection panel;
    LoadBitmaps(&backdrop, &panel);

    // The order is from back to front: backdrop, bar, panel, column, then the title over the bar.
    // A picture that did not load is left out and the rest is still drawn.
    if (pDC->RectVisible(&layout.rcClient) && !backdrop.IsEmpty()) {
        const CSize size = backdrop.GetSize();
        backdrop.StretchDraw(pDC, layout.rcClient, CRect(0, 0, size.cx, size.cy));
    }
    CRect bar(0, 0, layout.rcClient.Width(), static_cast<int>(m_barPainter.GetBarHeight()));
    m_barPainter.Draw(pDC, &bar);
    if (pDC->RectVisible(&layout.rcContent) && !panel.IsEmpty()) panel.DrawNineGrid(pDC, layout.rcContent);
    m_leftColumn.Draw(pDC, layout.rcLeftColumn);
    m_barPainter.DrawTitle(pDC, m_strTitle, layout.rcClient);
    DrawResizeGrip(pDC);
}
