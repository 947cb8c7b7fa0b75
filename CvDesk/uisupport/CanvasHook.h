// A hook that takes over painting: a window and all its descendants that
// also carry a canvas hook are painted as one canvas by the top-most of
// them (the canvas root), into off-screen buffers, each window drawing its
// part through CanvasDraw.  Children therefore never paint themselves; the
// root draws them into its own buffer, which removes flicker and lets them
// draw over the parent's background.  A canvas root must not have the
// WS_CLIPCHILDREN style.
#pragma once
#include <uisupport/HookWnd.h>

class CCanvasHook : public CHookWnd {
public:
    CCanvasHook() = default;
    ~CCanvasHook() override = default;

    void HookWindow(CWnd* pWnd) override;
    CString GetHookName() const override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Draws this window's own content for `rect`, in this window's client
    // coordinates, into whatever device context is given.
    virtual void CanvasDraw(CDC* pDC, const CRect& rect) = 0;
    // Invalidates the area (the client area when null) in this window and
    // in every parent up to and including the canvas root.
    virtual void InvalidateRect(CRect* rect, BOOL erase);
    virtual BOOL Invalidate(BOOL erase);
    virtual void OnPaint();

    // The window that paints this canvas: this window, or its nearest
    // ancestor reached through parents that all carry canvas hooks.  Null
    // while detached.
    CWnd* GetCanvasRoot() const;
    void UpdateWindow();
    // CanvasDraw, then the hooked children over it.
    void DrawCanvas(CDC* pDC, const CRect& rect);
    void PaintHookedChildren(CDC* pDC, const CRect& rect);
    // Paints `rect` of the root's client area into pDC through off-screen
    // bands of at most 100000 pixels.
    void PaintCanvas(CDC* pDC, const CRect& rect);
};
