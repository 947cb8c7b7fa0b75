/*
 * Sizing passes through several messages here: the hit test turns the painted grip into a corner
 * of the border, each drag step is held to the limits and the window's size is stored under its
 * dialog key, and the size change that follows is handed to the bindings. Nothing here brings a
 * stored size back by itself; a caller asks for it once the window exists. The limits start open,
 * and the minimum is opened again on initialisation, so it has to be set after that.
 */
#include "OwnerDrawResizeDlg2.h"

#include "VT10UI02.h"

#include <climits>

// Static, so dialogs with equal keys share one entry. The 10 is the map's allocation block, not a
// limit on entries.
CMap<CString, const CString&, CSize, CSize> COwnerDrawResizeDlg2::m_persistResizeMap(10);

BEGIN_MESSAGE_MAP(COwnerDrawResizeDlg2, COwnerDrawDlg)
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_GETMINMAXINFO()
    ON_WM_NCHITTEST()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

COwnerDrawResizeDlg2::COwnerDrawResizeDlg2(UINT nIDTemplate, CWnd* pParent, HINSTANCE hModule)
    : COwnerDrawDlg(nIDTemplate, pParent, hModule) {
    Construct();
}

COwnerDrawResizeDlg2::COwnerDrawResizeDlg2() { Construct(); }

COwnerDrawResizeDlg2::~COwnerDrawResizeDlg2() = default;

void COwnerDrawResizeDlg2::Construct() {
    m_gripImage.LoadFromResource(CVT10UI02::GetResource(CVT10UI02::SIZE_GRIP, RT_BITMAP), RGB(255, 0, 255),
                                 CTransparentDIBSection::KindFromType);
    m_sizeMinTrack = CSize(0, 0);
    // No upper limit until one is set, as no width or height can exceed INT_MAX.
    m_sizeMaxTrack = CSize(INT_MAX, INT_MAX);
}

void COwnerDrawResizeDlg2::SetMinimumTrackingSize() {
    CRect window;
    GetWindowRect(&window);
    m_sizeMinTrack = window.Size();
}

void COwnerDrawResizeDlg2::SetMaximumTrackingSize() {
    CRect window;
    GetWindowRect(&window);
    m_sizeMaxTrack = window.Size();
}

BOOL COwnerDrawResizeDlg2::IsResizableBorder() const { return (GetStyle() & WS_THICKFRAME) != 0; }

void COwnerDrawResizeDlg2::EnableResizeBorder(BOOL bEnable) {
    if (bEnable || !IsResizableBorder()) return;
    CRect client;
    // Measured while the old border is still in place, then grown into a window size for the new
    // style. SWP_FRAMECHANGED is what makes the system apply the changed frame.
    GetClientRect(&client);
    const DWORD style = GetStyle() & ~static_cast<DWORD>(WS_THICKFRAME);
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(style));
    HMENU hMenu = ::GetMenu(m_hWnd);
    ::AdjustWindowRectEx(&client, style, ::IsMenu(hMenu) ? TRUE : FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

void COwnerDrawResizeDlg2::GetGripRect(CRect* pRect) {
    if (pRect == nullptr) return;
    CRect client;
    GetClientRect(&client);
    const CSize grip = m_gripImage.GetSize();
    pRect->SetRect(client.right - grip.cx, client.bottom - grip.cy, client.right, client.bottom);
    ClientToScreen(pRect);
}

void COwnerDrawResizeDlg2::DrawResizeGrip(CDC* pDC) {
    if (!IsResizableBorder() || m_gripImage.IsEmpty()) return;
    CRect client;
    GetClientRect(&client);
    const CSize grip = m_gripImage.GetSize();
    m_gripImage.Draw(pDC, CRect(client.right - grip.cx, client.bottom - grip.cy, client.right, client.bottom));
}

void COwnerDrawResizeDlg2::PersistResize_Exchange(BOOL bSave) {
    const CString key = GetDlgKey(0);
    CRect window;
    GetWindowRect(&window);
    const CSize current = window.Size();
    if (bSave) {
        m_persistResizeMap.SetAt(key, current);
        return;
    }
    CSize remembered;
    if (!m_persistResizeMap.Lookup(key, remembered) || remembered == current) return;
    // Half the growth goes to each side: a window at left 100, 400 wide and remembered as 500,
    // moves to 100 - 50 = 50, so its centre stays at 300. An odd difference is halved toward zero.
    const int left = window.left - (remembered.cx - current.cx) / 2;
    const int top = window.top - (remembered.cy - current.cy) / 2;
    // The window rectangle is in screen coordinates; a child dialog is
    // placed in its parent's client coordinates.
    POINT place = {left, top};
    if ((GetStyle() & WS_CHILD) != 0 && GetParent() != nullptr) GetParent()->ScreenToClient(&place);
    SetWindowPos(nullptr, place.x, place.y, remembered.cx, remembered.cy, SWP_NOZORDER);
}

BOOL COwnerDrawResizeDlg2::OnInitDialog() {
    COwnerDrawDlg::OnInitDialog();
    // Discards a minimum set earlier, so a derived class sets its own after calling this. The
    // maximum is kept.
    m_sizeMinTrack = CSize(0, 0);
    return TRUE;
}

void COwnerDrawResizeDlg2::CanvasDraw(CDC* pDC, const CRect& rect) {
    COwnerDrawDlg::CanvasDraw(pDC, rect);
    // Drawn last, so that the background does not cover the grip.
    DrawResizeGrip(pDC);
}

void COwnerDrawResizeDlg2::OnSize(UINT nType, int cx, int cy) {
    COwnerDrawDlg::OnSize(nType, cx, cy);
    m_resizeBindings.OnSizeChange();
}

void COwnerDrawResizeDlg2::OnSizing(UINT nSide, LPRECT lpRect) {
    COwnerDrawDlg::OnSizing(nSide, lpRect);
    if (lpRect == nullptr) return;
    const bool rightEdge = nSide == WMSZ_RIGHT || nSide == WMSZ_TOPRIGHT || nSide == WMSZ_BOTTOMRIGHT;
    const bool leftEdge = nSide == WMSZ_LEFT || nSide == WMSZ_TOPLEFT || nSide == WMSZ_BOTTOMLEFT;
    const bool topEdge = nSide == WMSZ_TOP || nSide == WMSZ_TOPLEFT || nSide == WMSZ_TOPRIGHT;
    const bool bottomEdge = nSide == WMSZ_BOTTOM || nSide == WMSZ_BOTTOMLEFT || nSide == WMSZ_BOTTOMRIGHT;
    // Puts the moving edge so that the extent is the limit.
    auto clamp = [](LONG& low, LONG& high, bool lowMoves, bool highMoves, int limit) {
        // With a minimum width of 300, a left edge dragged to 250 against a right edge at 500
        // gives 250, so left becomes 500 - 300 = 200. When neither edge of an axis moves, that
        // extent is left alone.
        if (highMoves) high = low + limit;
        else if (lowMoves) low = high - limit;
    };
    const int width = lpRect->right - lpRect->left;
    if (width < m_sizeMinTrack.cx)
        clamp(lpRect->left, lpRect->right, leftEdge, rightEdge, m_sizeMinTrack.cx);
    else if (width > m_sizeMaxTrack.cx)
        clamp(lpRect->left, lpRect->right, leftEdge, rightEdge, m_sizeMaxTrack.cx);
    const int height = lpRect->bottom - lpRect->top;
    if (height < m_sizeMinTrack.cy)
        clamp(lpRect->top, lpRect->bottom, topEdge, bottomEdge, m_sizeMinTrack.cy);
    else if (height > m_sizeMaxTrack.cy)
        clamp(lpRect->top, lpRect->bottom, topEdge, bottomEdge, m_sizeMaxTrack.cy);
    PersistResize_Exchange(TRUE);
}

void COwnerDrawResizeDlg2::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    COwnerDrawDlg::OnGetMinMaxInfo(lpMMI);
    if (lpMMI == nullptr) return;
    lpMMI->ptMinTrackSize = CPoint(m_sizeMinTrack.cx, m_sizeMinTrack.cy);
    // This is the maximized size; the upper limit during a drag is kept by OnSizing.
    lpMMI->ptMaxSize = CPoint(m_sizeMaxTrack.cx, m_sizeMaxTrack.cy);
}

LRESULT COwnerDrawResizeDlg2::OnNcHitTest(CPoint point) {
    if (IsResizableBorder()) {
        CRect grip;
        GetGripRect(&grip);
        // The point arrives in screen coordinates, which is why GetGripRect converts its
        // rectangle.
        if (grip.PtInRect(point)) return HTBOTTOMRIGHT;
    }
    return COwnerDrawDlg::OnNcHitTest(point);
}

void COwnerDrawResizeDlg2::OnDestroy() {
    m_resizeBindings.DeleteAll();
    COwnerDrawDlg::OnDestroy();
}
