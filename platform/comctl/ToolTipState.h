// The tooltip control's state and the boxes its files share: the tools,
// the delays and colours, which tool the mouse rests on and whether its tip
// is showing, and the hook that lets the control see a tool window's mouse
// messages (TTF_SUBCLASS).
#pragma once
#include "ControlSupport.h"

#include <string>
#include <vector>

namespace platform::comctl::tooltip {

// Where a tool's text comes from.
enum class TextSource { String, Resource, Callback };

struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;    // the window that owns the tool and hears its notifications
    UINT_PTR id = 0;        // the tool's id; its window handle with TTF_IDISHWND
    RECT rect{};            // in hwnd's client coordinates (not used with TTF_IDISHWND)
    HINSTANCE hinst = nullptr;
    TextSource source = TextSource::String;
    std::string text;       // with TextSource::String
    UINT resourceId = 0;    // with TextSource::Resource
    LPARAM lParam = 0;
    bool hooked = false;    // its window is subclassed for this control
    // The window whose mouse messages belong to the tool.
    HWND MouseWindow() const { return (flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(id) : hwnd; }
};

// Timer ids on the tooltip window.
enum TimerId : UINT_PTR { kShowTimer = 1, kPopTimer = 2, kLeaveTimer = 3 };

struct ToolTipState {
    std::vector<Tool> tools;
    bool active = true;
    // Delays in milliseconds; -1 takes the default from the double-click time.
    int initialDelay = -1;
    int autopopDelay = -1;
    int reshowDelay = -1;
    COLORREF background;
    COLORREF textColor;
    int maxWidth = -1;
    RECT margin{};
    HFONT font = nullptr;

    int hover = -1;         // the tool the mouse is on (index), -1 when none
    int shown = -1;         // the tool whose tip is showing, -1 when none
    int suppressed = -1;    // a click hid this tool's tip: no tip until the mouse leaves it
    POINT lastPoint{-100000, -100000};  // screen position of the last relayed mouse move
    // Where the pointer was when the last mouse message came: the leave
    // check acts only once the pointer itself moved, so that a tool fed by
    // TTM_RELAYEVENT alone keeps its tip.
    POINT cursorAtRelay{};
    int tracking = -1;      // the tool of TTM_TRACKACTIVATE, -1 when no tracking
    POINT trackPoint{};
    std::string shownText;  // the text of the tip as it is drawn
};

ToolTipState* StateOf(HWND tip);

// Delays as the control uses them (defaults applied).
int InitialDelay(const ToolTipState& s);
int AutopopDelay(const ToolTipState& s);
int ReshowDelay(const ToolTipState& s);

// Layout and painting (ToolTipPaint.cpp).
UINT TextFormat(HWND tip, const ToolTipState& s);
// The size of the tip window for `text`.
SIZE BubbleSize(HWND tip, const ToolTipState& s, const std::string& text);
// Window rectangle <-> text rectangle (TTM_ADJUSTRECT).
void AdjustRect(const ToolTipState& s, bool larger, RECT& r);
void PaintTip(HWND tip, HDC dc);

// The text of a tool, asking its owner with TTN_GETDISPINFO for a callback.
std::string ResolveText(HWND tip, ToolTipState& s, int index);

// Subclassing of the tool windows (ToolTipSubclass.cpp).
void Hook(HWND tip, HWND window);
void Unhook(HWND tip, HWND window);
void UnhookAll(HWND tip);

// Sent by the hook to each tooltip that watches a window when that window
// is destroyed: its tools go with it.
constexpr UINT kToolWindowGone = WM_USER + 0x200;

}  // namespace platform::comctl::tooltip
