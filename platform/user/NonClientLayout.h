// The classic non-client layout of a window: frame, caption and its
// buttons, menu bar, client edge, scroll bars, size box and client area,
// all in window coordinates (0, 0 = the window's top-left corner).
// WM_NCCALCSIZE, AdjustWindowRectEx, WM_NCHITTEST and WM_NCPAINT all use
// it, so that they agree.  Private to platform/user.
#pragma once
#include <platform/user/WindowObject.h>

namespace platform::user::paint {

enum class FrameKind { None, Border, Dialog, Sizing, Edge };

struct FrameInput {
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT classStyle = 0;
    int width = 0;
    int height = 0;
    HWND hwnd = nullptr;     // for the menu bar's height; null: `menuRows` rows
    bool hasMenu = false;
    int menuRows = 1;
    bool vscroll = false;
    bool hscroll = false;
};

struct FrameLayout {
    FrameKind frame = FrameKind::None;
    int frameX = 0, frameY = 0;   // thickness of the frame on each side
    RECT window{};
    RECT caption{};       // the caption bar (without its bottom line); empty when none
    bool smallCaption = false;
    RECT sysIcon{};       // empty rectangles for what the window does not have
    RECT closeButton{};
    RECT maxButton{};
    RECT minButton{};
    RECT helpButton{};
    RECT menu{};
    RECT edge{};          // where the client edge is drawn
    int clientEdge = 0;   // WS_EX_CLIENTEDGE thickness
    int staticEdge = 0;   // WS_EX_STATICEDGE thickness
    RECT vscroll{};
    RECT hscroll{};
    RECT sizeBox{};
    RECT client{};
};

FrameLayout ComputeFrame(const FrameInput& in);
// The input for a live window, under the user lock.
FrameInput FrameInputOf(const Window& w);
// The layout of the window as it is now (takes the user lock).
bool LayoutOf(HWND hwnd, FrameLayout& out);

inline bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Hit-test code of a point in window coordinates.
LRESULT HitTest(const FrameLayout& layout, const FrameInput& in, POINT windowPoint);

// Draws the whole non-client area into a window DC.
void PaintNonClient(HWND hwnd, HDC hdc, bool active);
// Draws a caption bar (DrawCaption's flags) into `rect` of `hdc`; the
// text stops at `textRight` (the caption buttons' left edge).
void PaintCaption(HWND hwnd, HDC hdc, const RECT& rect, UINT flags, LONG textRight);

}  // namespace platform::user::paint
