// The state of one "SysHeader32" window and what its files share: the items
// (in index order) with the order they are shown in, the image list, the
// font, and what the mouse is doing (pressing an item or tracking a divider).
#pragma once
#include "ControlSupport.h"

#include <string>
#include <vector>

namespace platform::comctl::header {

struct HeaderItem {
    std::string text;
    bool textCallback = false;  // LPSTR_TEXTCALLBACK: asked for with HDN_GETDISPINFO
    int width = 0;
    int fmt = HDF_LEFT | HDF_STRING;
    LPARAM lParam = 0;
    HBITMAP bitmap = nullptr;
    int image = 0;
};

enum class MouseMode { None, Pressing, Tracking };

struct HeaderState {
    HWND hwnd = nullptr;
    HFONT font = nullptr;
    HIMAGELIST images = nullptr;
    int bitmapMargin = 0;
    std::vector<HeaderItem> items;
    std::vector<int> order;  // order[position] = index of the item shown there

    MouseMode mode = MouseMode::None;
    int mouseItem = -1;      // the pressed or tracked item
    bool pressedInside = false;
    int trackStartX = 0;     // where the drag of a divider began
    int trackStartWidth = 0;
    int trackWidth = 0;      // the width the drag gives now
    int trackLineX = -1;     // the inverted line drawn in the parent, -1 when none
    int hot = -1;            // the item under the mouse (HDS_HOTTRACK)
    bool tracking = false;   // TrackMouseEvent asked for WM_MOUSELEAVE
};

HeaderState* StateOfHeader(HWND hwnd);
DWORD HeaderStyle(HWND hwnd);

// Geometry: the rectangle of the item at index `index` (left to right by
// order), the position of an index in the order, and hit testing.
bool ItemRect(const HeaderState& st, int index, RECT& rc);
int PositionOf(const HeaderState& st, int index);
int HitTest(const HeaderState& st, POINT pt, UINT& flags);
int HeaderHeight(const HeaderState& st);

// Changing an item as HDM_SETITEM does: HDN_ITEMCHANGING (which may refuse),
// the change, HDN_ITEMCHANGED.  Returns false when refused or bad.
bool SetItem(HeaderState& st, int index, const HDITEMA& item);
// The item's text as shown (asking the parent for a callback text).
std::string DisplayText(HeaderState& st, int index);

void Paint(HeaderState& st, HDC dc);
// The mouse and keyboard; returns true when the message was handled.
bool HandleInput(HeaderState& st, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace platform::comctl::header
