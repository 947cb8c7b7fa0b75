/*
 * Moves and draws the hint as a body under constant acceleration. SetState measures the hint and
 * starts a flight; the timer feeds the tick count to Step, which works out m_nX, turns the flight
 * round at a bound and ends it when the rebound is too slow. CanvasDraw paints whatever m_nX and
 * m_state say, so each change is followed by Invalidate.
 */
#include "ClickHere2.h"

#include "VT10UI02.h"
#include "resource.h"

#include <uisupport/SaveDC.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kNavy = RGB(0, 0, 128);
// The arrow picture's height, for the font's limit.
constexpr int kArrowHeight = 13;
// A longer gap between steps is a pause (a blocked message loop, a hidden
// window) and is cut out of the flight.
constexpr DWORD kPauseMilliseconds = 500;
// The energy a bounce keeps: the new speed is v * v / kBounceDivisor.
constexpr int kBounceDivisor = 65;

}  // namespace

IMPLEMENT_DYNAMIC(CClickHere2, CWnd)

BEGIN_MESSAGE_MAP(CClickHere2, CWnd)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CClickHere2::~CClickHere2() { StopTimer(); }

void CClickHere2::StopTimer() {
    // The window check matters for the destructor, which can run when no window is left to own the
    // timer.
    if (m_nTimer != 0 && ::IsWindow(m_hWnd)) KillTimer(m_nTimer);
    m_nTimer = 0;
}

void CClickHere2::PreSubclassWindow() {
    CWnd::PreSubclassWindow();
    CCanvasHook::HookWindow(this);
}

CFont* CClickHere2::GetFont() {
    if (!m_pFontMgr) m_pFontMgr = std::make_unique<CSharedFontMgr>();
    CRect client(0, 0, 0, 0);
    if (m_hWnd) GetClientRect(&client);
    // The limit is 13 * 3 / 2 = 19, so a client area 30 high gives 19 and one 15 high gives 15.
    // The negative height asks for character height rather than cell height.
    const int height = std::min<int>(client.Height(), kArrowHeight * 3 / 2);
    return m_pFontMgr->GetArialFont(-height, FW_BOLD, 0);
}

CSize CClickHere2::GetTextSize(CDC* pDC) {
    CString text;
    GetWindowText(text);
    CFont* previous = pDC->SelectObject(GetFont());
    CSize size(0, 0);
    ::GetTextExtentPoint32A(pDC->GetSafeHdc(), text, text.GetLength(), &size);
    pDC->SelectObject(previous);
    return size;
}

CSize CClickHere2::GetTotalSize(CDC*) {
    // The argument is ignored and a client DC of the control is used, which is why StartState and
    // Step can pass null. It needs an existing window.
    CClientDC dc(this);
    const CSize text = GetTextSize(&dc);
    CTransparentDIBSection arrow;
    LoadBitmapA(&arrow);
    const CSize picture = arrow.GetSize();
    return CSize(text.cx + picture.cx, std::max(text.cy, picture.cy));
}

void CClickHere2::LoadBitmapA(CTransparentDIBSection* pImage) {
    if (!pImage) return;
    pImage->LoadFromResource(CWindowsResource(CVT10UI02::GetInstanceHandle(), IDB_CLICK_HERE_ARROW, RT_BITMAP),
                             kMagenta, CTransparentDIBSection::KindBitmap);
}

void CClickHere2::SetState(STATE state) { StartState(state, ::GetTickCount()); }

void CClickHere2::StartState(STATE state, DWORD now) {
    StopTimer();
    m_state = STATE_HIDDEN;
    // Without a window nothing can be measured or timed, so only the state is stored.
    if (!m_hWnd) {
        m_state = state;
        return;
    }
    const bool right = (GetStyle() & SS_RIGHT) != 0;
    const CSize total = GetTotalSize(nullptr);
    CRect client;
    GetClientRect(&client);
    m_dwStartTick = m_dwLastTick = now;
    m_nStartX = right ? client.right - total.cx : client.left;
    m_nVelocity = 0;
    m_nAcceleration = right ? -2 : 2;
    m_nX = 0;
    m_state = state;
    if (state == STATE_ANIMATING) {
        m_nX = m_nStartX;
        m_nTimer = SetTimer(kTimerID, kTimerPeriod);
    }
    Invalidate(TRUE);
}

void CClickHere2::Step(DWORD now) {
    if (m_state != STATE_ANIMATING || !m_hWnd) return;
    const bool right = (GetStyle() & SS_RIGHT) != 0;
    const CSize total = GetTotalSize(nullptr);
    CRect client;
    GetClientRect(&client);
    // Moving the start by the length of the pause keeps it out of n: after a gap of 2000 ms the
    // start moves 2000 ms too and the hint goes on from where it was. The unsigned difference also
    // stays right when the tick count wraps.
    if (now - m_dwLastTick > kPauseMilliseconds) m_dwStartTick += now - m_dwLastTick;
    m_dwLastTick = now;
    const int n = static_cast<int>((now - m_dwStartTick) / kStepMilliseconds);
    // Position comes from the time since the flight began, not from the previous position, so late
    // timer messages do not slow the flight. From rest at 0 with acceleration 2, n = 6 gives 36.
    m_nX = m_nVelocity * n + m_nStartX + m_nAcceleration * n * n / 2;

    const int left = client.left;
    const int rightBound = right ? client.right : client.right - total.cx;
    int bound = 0;
    bool bounce = false;
    if (m_nX < left) {
        bound = left;
        bounce = true;
    } else if (m_nX > rightBound) {
        bound = rightBound;
        bounce = true;
    }
    if (bounce) {
        const int arrival = m_nAcceleration * n + m_nVelocity;
        // The rebound points away from the bound. An arrival at 20 gives 400 / 65 = 6, turned to
        // -6; one at 11 gives 121 / 65 = 1, which is below 2 and ends the flight.
        int velocity = arrival * arrival / kBounceDivisor;
        if (arrival > 0) velocity = -velocity;
        if (std::abs(velocity) < 2) {
            StartState(STATE_SHOWN, now);
            return;
        }
        m_nVelocity = velocity;
        // The bound becomes the start of a new flight, so position, speed and start tick must
        // change together.
        m_nStartX = m_nX = bound;
        m_dwStartTick = now;
    }
    Invalidate(TRUE);
}

void CClickHere2::OnTimer(UINT_PTR nIDEvent) {
    CWnd::Default();
    if (nIDEvent == kTimerID) Step(::GetTickCount());
}

void CClickHere2::OnDestroy() {
    CWnd::OnDestroy();
    StopTimer();
    if (m_pFontMgr) m_pFontMgr->ReleaseAll();
    m_pFontMgr.reset();
}

void CClickHere2::CanvasDraw(CDC* pDC, const CRect&) {
    if (m_state == STATE_HIDDEN || !pDC) return;
    kvuilib100::CSaveDC saved(pDC);
    CRect client;
    GetClientRect(&client);
    pDC->SetTextColor(kNavy);

    CTransparentDIBSection arrow;
    LoadBitmapA(&arrow);
    const CSize picture = arrow.GetSize();
    const CRect arrowRect(CPoint(client.left + m_nX, (client.Height() - picture.cy) / 2), picture);
    if (!arrow.IsEmpty()) arrow.Draw(pDC, arrowRect);

    pDC->SetBkMode(TRANSPARENT);
    CString text;
    GetWindowText(text);
    const CSize textSize = GetTextSize(pDC);
    CRect textRect(CPoint(arrowRect.right, client.top + (client.Height() - textSize.cy) / 2), textSize);
    // GetTextSize put the earlier font back, so the hint's font is selected again for drawing.
    pDC->SelectObject(GetFont());
    pDC->DrawText(text, -1, &textRect, 0);
}
