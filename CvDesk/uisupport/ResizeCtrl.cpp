/*
 * Takes over a window's procedure to lay out its registered children, draw a size grip and size
 * the window by mouse. Messages reach WndProc, which finds the object through a window property
 * and hands over to HandleMessage; what is not handled there goes on to the previous procedure.
 * WM_SIZE leads to Layout, which shares the change in client size among the children. On a window
 * without a sizing border, mouse messages lead to DragEdges, which resizes the window within its
 * tracking sizes. Create must come before Add and before the tracking sizes are set, since it
 * clears both.
 */
#include "ResizeCtrl.h"

namespace {

constexpr char kProperty[] = "___CResizeCtrl___Class___";

// Relies on the eight border and corner codes being consecutive, from HTLEFT to HTBOTTOMRIGHT.
bool IsSizingCode(int code) { return code >= HTLEFT && code <= HTBOTTOMRIGHT; }

// A corner counts for two of these four tests, so dragging it moves one vertical and one
// horizontal edge together.
bool NamesLeft(int code) { return code == HTLEFT || code == HTTOPLEFT || code == HTBOTTOMLEFT; }
bool NamesRight(int code) { return code == HTRIGHT || code == HTTOPRIGHT || code == HTBOTTOMRIGHT; }
bool NamesTop(int code) { return code == HTTOP || code == HTTOPLEFT || code == HTTOPRIGHT; }
bool NamesBottom(int code) { return code == HTBOTTOM || code == HTBOTTOMLEFT || code == HTBOTTOMRIGHT; }

// The window rectangle in the coordinates that SetWindowPos takes: the
// parent's client area for a child, the screen otherwise.
CRect PlacementRect(HWND hwnd) {
    CRect r;
    ::GetWindowRect(hwnd, &r);
    // Passing two points converts the rectangle's corners in one call.
    if (::GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) {
        HWND parent = ::GetParent(hwnd);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

}  // namespace

CResizeCtrl::CResizeCtrl() = default;

// The window gets its procedure back before the object goes; otherwise its next message would
// reach a deleted object. The list is deleted last because SetEnabled may still empty it.
CResizeCtrl::~CResizeCtrl() {
    RemoveAll();
    SetEnabled(FALSE);
    delete m_items;
}

BOOL CResizeCtrl::Create(CWnd* wnd, BOOL enable, int maxPart) {
    if (!wnd || !::IsWindow(wnd->GetSafeHwnd()) || maxPart < 1)
        return FALSE;
    // A control already attached to a window lets it go first, so that no
    // window keeps a procedure that points at this object.
    SetEnabled(FALSE);
    RemoveAll();
    delete m_items;
    m_items = new CResizeArray;
    m_hwnd = wnd->m_hWnd;
    m_maxPart = maxPart;
    // Read once here: it decides whether HandleMessage does the mouse sizing itself or leaves it
    // to the system.
    m_sizingBorder = (::GetWindowLongA(m_hwnd, GWL_STYLE) & WS_THICKFRAME) ? TRUE : FALSE;
    m_prevProc = nullptr;
    m_lastWidth = m_lastHeight = 0;
    // -1 means not yet known; the first WM_GETMINMAXINFO fills in whatever is still negative.
    m_maxTrackX = m_maxTrackY = m_minTrackX = m_minTrackY = -1;
    m_inLayout = m_inMove = FALSE;
    m_sizingEdge = 0;
    m_dragOffsetX = m_dragOffsetY = 0;
    m_gripRect.SetRectEmpty();
    if (enable)
        SetEnabled(TRUE);
    return TRUE;
}

void CResizeCtrl::SetEnabled(BOOL enable) {
    // Reduced to TRUE or FALSE so that the comparison with m_enabled holds for any nonzero
    // argument.
    enable = enable ? TRUE : FALSE;
    if (enable == m_enabled || !m_hwnd)
        return;
    if (enable) {
        if (!::IsWindow(m_hwnd))
            return;
        CRect client;
        ::GetClientRect(m_hwnd, &client);
        // The starting size from which the next Layout computes its change.
        m_lastWidth = client.Width();
        m_lastHeight = client.Height();
        ::SetPropA(m_hwnd, kProperty, reinterpret_cast<HANDLE>(this));
        // The property is set before the procedure is switched, because WndProc without it falls
        // back to DefWindowProc and bypasses the window's own procedure.
        m_prevProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CResizeCtrl::WndProc)));
        m_enabled = TRUE;
    } else {
        if (::IsWindow(m_hwnd)) {
            ::SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_prevProc));
            ::RemovePropA(m_hwnd, kProperty);
        }
        m_prevProc = nullptr;
        m_enabled = FALSE;
        // A window without a sizing border loses its registered children here, so they must be
        // added again after re-enabling; with a border they are kept.
        if (!m_sizingBorder)
            RemoveAll();
    }
    // The corner is repainted in both directions, since the grip is drawn only while the window is
    // subclassed.
    if (m_gripEnabled)
        UpdateGrip();
}

void CResizeCtrl::SetGripEnabled(BOOL enable) {
    enable = enable ? TRUE : FALSE;
    if (enable == m_gripEnabled)
        return;
    m_gripEnabled = enable;
    // While disabled only the flag is remembered; SetEnabled brings the corner up to date later.
    if (m_enabled) {
        // The old corner is repainted without the grip when it goes.
        if (!enable && ::IsWindow(m_hwnd))
            ::InvalidateRect(m_hwnd, &m_gripRect, TRUE);
        UpdateGrip();
    }
}

BOOL CResizeCtrl::Add(HWND hwnd, int left, int top, int width, int height) {
    if (!m_items)
        return FALSE;
    // With a maximum part of 100, a left share of 100 keeps a child at its distance from the right
    // edge, and a width share of 100 makes it take up the whole change.
    for (int share : {left, top, width, height})
        if (share < 0 || share > m_maxPart)
            return FALSE;
    if (left + width > m_maxPart || top + height > m_maxPart || !::IsWindow(hwnd))
        return FALSE;
    CRPItemState item;
    item.hwnd = hwnd;
    item.left = left;
    item.top = top;
    item.width = width;
    item.height = height;
    m_items->Add(item);
    return TRUE;
}

void CResizeCtrl::RemoveAll() {
    if (m_items)
        m_items->RemoveAll();
}

CSize CResizeCtrl::GetGripSize() const {
    if (m_gripSizeFunc)
        return m_gripSizeFunc(this);
    return CSize(::GetSystemMetrics(SM_CXVSCROLL), ::GetSystemMetrics(SM_CYHSCROLL));
}

void CResizeCtrl::DrawGrip(CDC* dc, int x, int y) {
    if (m_drawGripFunc) {
        m_drawGripFunc(this, dc, x, y);
        return;
    }
    CSize size = GetGripSize();
    CRect r(x, y, x + size.cx, y + size.cy);
    dc->DrawFrameControl(&r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void CResizeCtrl::UpdateGrip() {
    if (!::IsWindow(m_hwnd))
        return;
    CRect client;
    ::GetClientRect(m_hwnd, &client);
    CSize size = GetGripSize();
    // Kept in client coordinates for hit testing, painting and invalidation. Only the new corner
    // is invalidated here, so a caller that moves the grip has to invalidate the old one first.
    m_gripRect.SetRect(client.right - size.cx, client.bottom - size.cy, client.right, client.bottom);
    ::InvalidateRect(m_hwnd, &m_gripRect, TRUE);
}

// Adds a child's share of the change to one coordinate and carries the fraction to the next call.
// With a maximum part of 100, a share of 50 and a delta of 3, the total of 150 adds 1 and leaves
// 50; the next delta of 3 makes 200 and adds 2.
bool CResizeCtrl::ShareStep(int delta, int share, int& remainder, int& value, bool isSize) const {
    if (share <= 0)
        return false;
    int t = delta * share + remainder;
    if (t == 0)
        return false;
    value += t / m_maxPart;
    remainder = t % m_maxPart;
    // A size of 5 shrunk by 10 at full share would be -5: it becomes 0 and -500 is carried.
    // Growing by 8 then gives 800 - 500 = 300, a size of 3.
    if (isSize && value < 0) {
        // The deficit is carried, so the size grows again only once it is
        // repaid.
        remainder = value * m_maxPart + t % m_maxPart;
        value = 0;
    }
    return true;
}

void CResizeCtrl::Layout(int cx, int cy) {
    // Moving children can bring messages back to this window, and the flag makes a nested call
    // return at once.
    if (m_inLayout || !m_items || m_items->IsEmpty())
        return;
    int dx = cx - m_lastWidth, dy = cy - m_lastHeight;
    if (dx == 0 && dy == 0)
        return;
    m_inLayout = TRUE;
    // The moves are collected and applied together, so the children do not shift one after
    // another.
    HDWP batch = ::BeginDeferWindowPos(static_cast<int>(m_items->GetSize()));
    for (INT_PTR i = 0; i < m_items->GetSize(); ++i) {
        CRPItemState& item = m_items->ElementAt(i);
        // A child destroyed since it was added is passed over but stays in the list.
        if (!::IsWindow(item.hwnd))
            continue;
        CRect r;
        ::GetWindowRect(item.hwnd, &r);
        ::MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&r), 2);
        // The step starts from where the child is now, so a move made by other code in between is
        // kept.
        int x = r.left, y = r.top, w = r.Width(), h = r.Height();
        bool changed = ShareStep(dx, item.left, item.remainderLeft, x, false);
        // The compound assignment runs every step even when an earlier one reported a change; a
        // short-circuiting test would leave remainders out of date.
        changed |= ShareStep(dx, item.width, item.remainderWidth, w, true);
        changed |= ShareStep(dy, item.top, item.remainderTop, y, false);
        changed |= ShareStep(dy, item.height, item.remainderHeight, h, true);
        if (changed && batch)
            batch = ::DeferWindowPos(batch, item.hwnd, nullptr, x, y, w, h, SWP_NOZORDER);
    }
    if (batch)
        ::EndDeferWindowPos(batch);
    m_lastWidth = cx;
    m_lastHeight = cy;
    m_inLayout = FALSE;
}

// Moves the edges named by m_sizingEdge to follow the pointer. The pointer is first brought into
// the coordinates of PlacementRect, so that both can be combined.
void CResizeCtrl::DragEdges(POINT screen) {
    CRect r = PlacementRect(m_hwnd);
    POINT at = screen;
    if (::GetWindowLongA(m_hwnd, GWL_STYLE) & WS_CHILD)
        ::ScreenToClient(::GetParent(m_hwnd), &at);
    CRect moved = r;
    // The offset taken when the button went down keeps the edge from jumping to the pointer. A
    // right edge at 400 pressed at 397 has an offset of 3, so a pointer at 450 puts it at 453.
    if (NamesLeft(m_sizingEdge))
        moved.left = at.x + m_dragOffsetX;
    if (NamesRight(m_sizingEdge))
        moved.right = at.x + m_dragOffsetX;
    if (NamesTop(m_sizingEdge))
        moved.top = at.y + m_dragOffsetY;
    if (NamesBottom(m_sizingEdge))
        moved.bottom = at.y + m_dragOffsetY;
    // The tracking sizes hold, with the edge being dragged giving way.
    auto hold = [](LONG& low, LONG& high, bool lowMoves, int minimum, int maximum) {
        // The edge opposite the dragged one stays put: from 100 to 180 with a minimum of 120,
        // dragging the low edge gives 60 to 180. A negative limit is not applied.
        LONG size = high - low;
        LONG limited = size;
        if (minimum >= 0 && limited < minimum)
            limited = minimum;
        if (maximum >= 0 && limited > maximum)
            limited = maximum;
        if (limited != size) {
            if (lowMoves)
                low = high - limited;
            else
                high = low + limited;
        }
    };
    hold(moved.left, moved.right, NamesLeft(m_sizingEdge), m_minTrackX, m_maxTrackX);
    hold(moved.top, moved.bottom, NamesTop(m_sizingEdge), m_minTrackY, m_maxTrackY);
    if (moved == r)
        return;
    // SetWindowPos sends the window its size messages before it returns, so Layout runs inside
    // this call; the flag keeps WM_MOUSEMOVE from starting another drag step meanwhile.
    m_inMove = TRUE;
    ::SetWindowPos(m_hwnd, nullptr, moved.left, moved.top, moved.Width(), moved.Height(),
                   SWP_NOACTIVATE | SWP_NOZORDER);
    m_inMove = FALSE;
}

LRESULT CResizeCtrl::CallPrevious(UINT msg, WPARAM wParam, LPARAM lParam) {
    // There is no previous procedure once the control has been disabled, which can happen while a
    // message is still being handled.
    if (!m_prevProc)
        return ::DefWindowProcA(m_hwnd, msg, wParam, lParam);
    return ::CallWindowProcA(m_prevProc, m_hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK CResizeCtrl::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CResizeCtrl*>(::GetPropA(hwnd, kProperty));
    if (!self)
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    return self->HandleMessage(msg, wParam, lParam);
}

LRESULT CResizeCtrl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCHITTEST:
        if (m_gripEnabled) {
            // The signed macros matter because screen coordinates are negative on a monitor left
            // of or above the primary one.
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ::ScreenToClient(m_hwnd, &p);
            // Reporting the grip as the bottom-right corner starts sizing from there: by the
            // system when there is a sizing border, otherwise by the WM_NCLBUTTONDOWN case below.
            if (m_gripRect.PtInRect(p))
                return HTBOTTOMRIGHT;
        }
        break;
    case WM_PAINT:
        if (m_gripEnabled) {
            // The window paints first, so that the grip ends up on top. That painting has already
            // used up the update region, hence GetDC for the grip.
            LRESULT result = CallPrevious(msg, wParam, lParam);
            HDC hdc = ::GetDC(m_hwnd);
            if (hdc) {
                CDC dc;
                dc.Attach(hdc);
                DrawGrip(&dc, m_gripRect.left, m_gripRect.top);
                // Without detaching, the CDC destructor would delete a handle that has to be
                // released instead.
                dc.Detach();
                ::ReleaseDC(m_hwnd, hdc);
            }
            return result;
        }
        break;
    case WM_NCDESTROY: {
        // Saved first because SetEnabled clears m_prevProc, and the previous procedure must still
        // see this last message.
        WNDPROC previous = m_prevProc;
        HWND hwnd = m_hwnd;
        SetEnabled(FALSE);
        return previous ? ::CallWindowProcA(previous, hwnd, msg, wParam, lParam)
                        : ::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_SIZE:
        // The children are placed before the window's own procedure learns of the new size.
        Layout(LOWORD(lParam), HIWORD(lParam));
        // m_gripRect still holds the old corner here; it is invalidated before UpdateGrip
        // overwrites it.
        if (m_gripEnabled) {
            ::InvalidateRect(m_hwnd, &m_gripRect, TRUE);
            UpdateGrip();
        }
        return CallPrevious(msg, wParam, lParam);
    case WM_GETMINMAXINFO: {
        // The window states its own limits first. They are adopted only where none is stored yet,
        // and from then on the stored values replace what it answers.
        LRESULT result = CallPrevious(msg, wParam, lParam);
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        if (info) {
            if (m_maxTrackX < 0) m_maxTrackX = info->ptMaxTrackSize.x;
            if (m_maxTrackY < 0) m_maxTrackY = info->ptMaxTrackSize.y;
            if (m_minTrackX < 0) m_minTrackX = info->ptMinTrackSize.x;
            if (m_minTrackY < 0) m_minTrackY = info->ptMinTrackSize.y;
            info->ptMaxTrackSize = POINT{m_maxTrackX, m_maxTrackY};
            info->ptMinTrackSize = POINT{m_minTrackX, m_minTrackY};
        }
        return result;
    }
    default:
        break;
    }
    // With a sizing border the system shows the cursors and does the dragging itself.
    if (!m_sizingBorder) {
        switch (msg) {
        case WM_SETCURSOR:
            // wParam is the window under the pointer, so a child keeps its own cursor, and during
            // a drag the cursor is left alone.
            if (reinterpret_cast<HWND>(wParam) == m_hwnd && ::GetCapture() != m_hwnd) {
                int code = static_cast<short>(LOWORD(lParam));
                m_sizingEdge = code;
                // Equal minimum and maximum sizes mean the window cannot change in that direction,
                // so no sizing cursor is shown for it.
                bool horizontal = m_minTrackX != m_maxTrackX;
                bool vertical = m_minTrackY != m_maxTrackY;
                bool wantsH = code == HTLEFT || code == HTRIGHT;
                bool wantsV = code == HTTOP || code == HTBOTTOM;
                bool corner = code == HTTOPLEFT || code == HTTOPRIGHT || code == HTBOTTOMLEFT || code == HTBOTTOMRIGHT;
                LPCSTR cursor = IDC_ARROW;
                if (corner && horizontal && vertical)
                    cursor = IDC_SIZENWSE;
                else if ((wantsV || corner) && vertical)
                    cursor = IDC_SIZENS;
                else if ((wantsH || corner) && horizontal)
                    cursor = IDC_SIZEWE;
                ::SetCursor(::LoadCursorA(nullptr, cursor));
                return TRUE;
            }
            break;
        case WM_NCLBUTTONDOWN: {
            // A press on a border or corner starts a drag and is not passed on; other presses go
            // to the previous procedure.
            int code = static_cast<int>(wParam);
            m_sizingEdge = IsSizingCode(code) ? code : 0;
            if (!m_sizingEdge)
                break;
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (::GetWindowLongA(m_hwnd, GWL_STYLE) & WS_CHILD)
                ::ScreenToClient(::GetParent(m_hwnd), &at);
            CRect r = PlacementRect(m_hwnd);
            // The distance from the pointer to the dragged edge, which DragEdges adds back at each
            // move; 0 in a direction that is not being sized.
            m_dragOffsetX = NamesLeft(code) ? r.left - at.x : NamesRight(code) ? r.right - at.x : 0;
            m_dragOffsetY = NamesTop(code) ? r.top - at.y : NamesBottom(code) ? r.bottom - at.y : 0;
            ::SetCapture(m_hwnd);
            return 0;
        }
        case WM_MOUSEMOVE:
            // WM_SETCURSOR may have stored a code that is not a sizing one, so the edge is checked
            // again along with the capture.
            if (IsSizingCode(m_sizingEdge) && !m_inMove && ::GetCapture() == m_hwnd) {
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                ::ClientToScreen(m_hwnd, &p);
                DragEdges(p);
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            // The drag ends here, yet the message still goes on to the previous procedure.
            if (::GetCapture() == m_hwnd)
                ::ReleaseCapture();
            m_sizingEdge = 0;
            break;
        default:
            break;
        }
    }
    return CallPrevious(msg, wParam, lParam);
}
