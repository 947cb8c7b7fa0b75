// CControlBar: a bar's place in its frame's layout (WM_SIZEPARENT), its
// idle-time command-UI update, its borders; and CWnd::UpdateDialogControls.
#include <afxwin.h>
#include <afxcmn.h>

#include <afxext.h>

#include <algorithm>

// Lets a bar take its strip from the frame's client area, paint its borders and refresh its
// commands at idle time. During layout the frame passes one AFX_SIZEPARENTPARAMS from bar to bar;
// OnSizeParent asks CalcDynamicLayout for a size, cuts it from the remaining rectangle and queues
// the window move. m_dwStyle holds the CBRS_ bits that steer docking side, borders and fly-by
// help. UpdateDialogControls, a CWnd member, runs the command update for each child window of a
// dialog or bar.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_bAutoDelete(FALSE), m_cxLeftBorder(6), m_cxRightBorder(0), m_cyTopBorder(2), m_cyBottomBorder(2),
      m_cxDefaultGap(2), m_dwDockStyle(0), m_pDockSite(nullptr), m_dwStyle(0), m_nCount(0) {}

CControlBar::~CControlBar() = default;

// With m_bAutoDelete set the bar must have been made with new, and no member may be touched after
// this call.
void CControlBar::PostNcDestroy() {
    if (m_bAutoDelete) delete this;
}

void CControlBar::SetBarStyle(DWORD dwStyle) {
    if (m_dwStyle == dwStyle) return;
    m_dwStyle = dwStyle;
    if (m_hWnd != nullptr) Invalidate();
}

// Bits other than the alignment ones are dropped, so m_dwDockStyle names just the permitted sides.
void CControlBar::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

BOOL CControlBar::IsVisible() const { return m_hWnd != nullptr && (GetStyle() & WS_VISIBLE); }

int CControlBar::GetCount() const { return m_nCount; }

CFrameWnd* CControlBar::GetDockingFrame() const {
    if (m_pDockSite != nullptr) return m_pDockSite;
    return GetParentFrame();
}

// The base bar has no thickness: stretched horizontally it asks for 32767 by 0. The huge length
// stands for "as long as possible", and OnSizeParent cuts it to the space available.
CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size;
    size.cx = (bStretch && bHorz ? 32767 : 0);
    size.cy = (bStretch && !bHorz ? 32767 : 0);
    return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD nMode) {
    // LM_STRETCH 0x01, LM_HORZ 0x02: the bar spans the side it docks on.
    return CalcFixedLayout((nMode & 0x01) != 0, (nMode & 0x02) != 0);
}

// The borders are named for a horizontal bar and turn with it. With the constructor's 6, 0, 2, 2,
// a horizontal 100 by 30 rectangle becomes (6, 2, 100, 28), and a vertical 30 by 100 one becomes
// (2, 6, 28, 100).
void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.right -= m_cxRightBorder;
        rect.top += m_cyTopBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        rect.left += m_cyTopBorder;
        rect.right -= m_cyBottomBorder;
        rect.top += m_cxLeftBorder;
        rect.bottom -= m_cxRightBorder;
    }
}

// BF_ADJUST makes DrawEdge shrink rect by the edges it draws, so on return the caller holds the
// area inside the borders.
void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
    // The classic etched line on the sides the bar style names.
    const DWORD borders = m_dwStyle & CBRS_BORDER_ANY;
    if (borders == 0) return;
    UINT edges = 0;
    if (borders & CBRS_BORDER_LEFT) edges |= BF_LEFT;
    if (borders & CBRS_BORDER_TOP) edges |= BF_TOP;
    if (borders & CBRS_BORDER_RIGHT) edges |= BF_RIGHT;
    if (borders & CBRS_BORDER_BOTTOM) edges |= BF_BOTTOM;
    ::DrawEdge(pDC->m_hDC, &rect, EDGE_ETCHED, edges | BF_ADJUST);
}

void CControlBar::DoPaint(CDC* pDC) {
    CRect rect;
    GetClientRect(&rect);
    DrawBorders(pDC, rect);
}

BOOL CControlBar::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    // Fly-by help: the message line shows the prompt of the button under
    // the mouse.
    if ((m_dwStyle & CBRS_FLYBY) && pMsg->message == WM_MOUSEMOVE && pMsg->hwnd == m_hWnd) {
        CFrameWnd* pFrame = GetDockingFrame();
        if (pFrame != nullptr && IsKindOf(RUNTIME_CLASS(CToolBar))) {
            // The coordinates are signed 16-bit halves; without the casts to short a negative one
            // would turn into a large positive number.
            POINT pt{static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
            const int hit = static_cast<int>(::SendMessageA(m_hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)));
            const UINT nID = hit >= 0 ? static_cast<CToolBar*>(this)->GetItemID(hit) : AFX_IDS_IDLEMESSAGE;
            // A separator has ID 0 and shows the idle message, as does a point off the buttons.
            // The mouse message itself is not consumed.
            pFrame->SendMessage(WM_SETMESSAGESTRING, nID != 0 ? nID : AFX_IDS_IDLEMESSAGE);
        }
    }
    return FALSE;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const DWORD dwStyle = (GetStyle() & WS_VISIBLE) | m_dwStyle;
    // A hidden bar, or one with no alignment side, takes no space and leaves the layout untouched.
    if (!(dwStyle & WS_VISIBLE) || !(dwStyle & CBRS_ALIGN_ANY)) return 0;
    CRect rect = lpLayout->rect;
    const CSize sizeAvail = rect.Size();
    const bool horz = (dwStyle & CBRS_ORIENT_HORZ) != 0;
    // LM_STRETCH | LM_HORZ as the bar docks.
    CSize size = CalcDynamicLayout(-1, (lpLayout->bStretch ? 0x01 : 0) | (horz ? 0x02 : 0));
    // For a top bar of height 26 in a 400 by 300 area, a requested 32767 by 26 becomes 400 by 26.
    // The area's top then moves down by 26 for the bars that follow.
    size.cx = std::min<LONG>(size.cx, sizeAvail.cx);
    size.cy = std::min<LONG>(size.cy, sizeAvail.cy);
    if (horz) {
        lpLayout->sizeTotal.cy += size.cy;
        lpLayout->sizeTotal.cx = std::max<LONG>(lpLayout->sizeTotal.cx, size.cx);
        if (dwStyle & CBRS_ALIGN_TOP) {
            lpLayout->rect.top += size.cy;
        } else {
            // A bottom bar is placed against the far edge; the size set below is measured from
            // this new top. The right-hand case does the same with left.
            rect.top = rect.bottom - size.cy;
            lpLayout->rect.bottom -= size.cy;
        }
    } else {
        lpLayout->sizeTotal.cx += size.cx;
        lpLayout->sizeTotal.cy = std::max<LONG>(lpLayout->sizeTotal.cy, size.cy);
        if (dwStyle & CBRS_ALIGN_LEFT) {
            lpLayout->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            lpLayout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    // With no hDWP the pass only measures: the totals and the remaining rectangle are updated but
    // no window moves.
    if (lpLayout->hDWP != nullptr) {
        CRect rectOld;
        GetWindowRect(&rectOld);
        GetParent()->ScreenToClient(&rectOld);
        // An unchanged bar is left out of the batch. DeferWindowPos may return a different handle,
        // so the result has to be stored for the next bar.
        if (rectOld != rect)
            lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, nullptr, rect.left, rect.top, rect.Width(),
                                              rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    // Only a visible bar updates, through the frame it serves.
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    CFrameWnd* pTarget = nullptr;
    CWnd* pOwner = GetOwner();
    if (pOwner != nullptr && pOwner->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        pTarget = static_cast<CFrameWnd*>(pOwner);
    else
        pTarget = GetParentFrame();
    // wParam goes on as the flag that says whether commands without a handler are disabled.
    if (pTarget != nullptr) OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    return 0;
}

// ---------------------------------------------------------------------------
void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    CCmdUI state;
    CWnd wndTemp;  // stands for each child while its handler runs
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
        // Children with a permanent object are updated through it; for the others wndTemp borrows
        // the handle.
        CWnd* pChild = FromHandlePermanent(hWndChild);
        if (pChild == nullptr) {
            wndTemp.m_hWnd = hWndChild;
            pChild = &wndTemp;
        }
        state.m_pOther = pChild;
        // Only buttons are disabled for want of a handler: an edit or a
        // list stays usable.
        const bool isButton = (::SendMessageA(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) != 0;
        state.DoUpdate(pTarget, bDisableIfNoHndler && isButton);
    }
    // wndTemp never owned the last child it stood for, so the handle is dropped before its
    // destructor runs.
    wndTemp.m_hWnd = nullptr;
}
