// A click-here hint on a static control: a small arrow followed by the
// control's text in bold navy, drawn through its dialog's canvas.  The hint
// stands still at the control's left edge, or falls towards one side of the
// control (the right, or the left for an SS_RIGHT static), bounces back
// losing energy and comes to rest.
#pragma once
#include <afxwin.h>
#include <uisupport/CanvasHook.h>
#include <uisupport/SharedFontMgr.h>
#include <uisupport/TransparentDIBSection.h>

#include <memory>

class AFX_EXT_CLASS CClickHere2 : public CWnd, public CCanvasHook {
    DECLARE_DYNAMIC(CClickHere2)
public:
    enum STATE : int {
        STATE_HIDDEN = 0,     // nothing is drawn
        STATE_ANIMATING = 1,  // the hint moves; a 200 ms timer runs
        STATE_SHOWN = 2,      // the hint is drawn still at the left edge
    };

    // The animation's timer and its period; one step of the flight is
    // kStepMilliseconds.
    static constexpr UINT_PTR kTimerID = 100;
    static constexpr UINT kTimerPeriod = 200;
    static constexpr DWORD kStepMilliseconds = 100;

    CClickHere2() = default;
    ~CClickHere2() override;
    CClickHere2(const CClickHere2&) = delete;
    CClickHere2& operator=(const CClickHere2&) = delete;

    // Stops a running animation and starts the given state.
    void SetState(STATE state);
    STATE GetState() const { return m_state; }

    // The shared bold Arial of the hint: as high as the client area, but at
    // most one and a half times the arrow's height.
    virtual CFont* GetFont();
    void InvalidateRect(CRect* rect, BOOL erase) override { CCanvasHook::InvalidateRect(rect, erase); }
    BOOL Invalidate(BOOL erase = TRUE) override { return CCanvasHook::Invalidate(erase); }
    void UpdateWindow() { CCanvasHook::UpdateWindow(); }
    void CanvasDraw(CDC* pDC, const CRect& rect) override;

protected:
    void PreSubclassWindow() override;
    // The window text's size in the hint's font.
    CSize GetTextSize(CDC* pDC);
    // The arrow and the text side by side, measured with a client DC.
    CSize GetTotalSize(CDC* pDC);
    // The arrow picture, magenta left out.
    void LoadBitmapA(CTransparentDIBSection* pImage);

    // The state change and the animation step at a given time, so that the
    // flight follows the clock it is given.
    void StartState(STATE state, DWORD now);
    void Step(DWORD now);

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void StopTimer();

    int m_nStartX = 0;        // x where the current flight started
    int m_nVelocity = 0;      // velocity at the start of the flight, pixels per step
    int m_nAcceleration = 0;  // +2 falls to the right, -2 to the left
    int m_nX = 0;             // the hint's left edge
    DWORD m_dwStartTick = 0;  // when the current flight started
    DWORD m_dwLastTick = 0;   // when the last step ran
    std::unique_ptr<CSharedFontMgr> m_pFontMgr;
    UINT_PTR m_nTimer = 0;
    STATE m_state = STATE_HIDDEN;
};
