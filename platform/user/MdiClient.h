// The MDI client's state and the operations its window procedure, the
// frame's and children's default procedures and the accelerators share.
// Internal to the window layer.
//
// Everything here runs on the client's thread and talks to windows only
// through public functions; the state is the client's own and is reached
// through its handle.
#pragma once
#include <windows.h>
#include <platform/user/mdi.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::user::mdi {

// The most children the window menu lists before "More Windows...".
constexpr UINT kWindowMenuChildren = 9;

struct ClientState {
    HWND client = nullptr;
    HWND frame = nullptr;
    HMENU windowMenu = nullptr;       // CLIENTCREATESTRUCT.hWindowMenu / WM_MDISETMENU
    UINT idFirst = 0;                 // CLIENTCREATESTRUCT.idFirstChild
    std::vector<HWND> children;       // children[i] has the id idFirst + i
    HWND active = nullptr;
    HWND maximized = nullptr;         // the child whose caption is merged into the frame
    HWND dying = nullptr;             // the child being destroyed
    bool switching = false;           // an activation is moving the maximised state
    bool creating = false;            // WM_MDICREATE is making a child
    int nextCascade = 0;              // the next CW_USEDEFAULT position

    std::string frameTitle;           // the frame's own title, without the child's
    bool frameTitleKnown = false;

    // What the window menu holds of ours: the items after `menuBase`.
    HMENU menuWithItems = nullptr;
    int menuBase = -1;
    int menuAdded = 0;

    // The scroll bars the client was made with (WS_HSCROLL, WS_VSCROLL).
    DWORD scrollBars = 0;
    bool updatingScroll = false;

    // The maximised child's decoration of the frame's menu bar.
    HMENU decoratedBar = nullptr;
    HMENU sysMenuCopy = nullptr;
};
using StatePtr = std::shared_ptr<ClientState>;

// The state of an MDI client window, null for any other window.
StatePtr StateOf(HWND client);
// The client of an MDI child (its parent), null when the parent is none.
StatePtr StateOfChild(HWND child);
// Makes a state for a client being created, and drops it when it is gone.
StatePtr NewState(HWND client);
void DropState(HWND client);

// Whether `child` is one of the client's children (forgets dead ones).
bool IsClientChild(ClientState& s, HWND child);
// The client's children that count for activation and the window menu:
// alive and visible, topmost first.
std::vector<HWND> ChildrenInZOrder(ClientState& s);

// Activation.  Makes `child` (or none) the active child, with the
// platform's messages: the child losing gets WM_NCACTIVATE FALSE and
// WM_MDIACTIVATE, the child gaining comes to the top and gets
// WM_NCACTIVATE and WM_MDIACTIVATE, then the keyboard focus when the frame
// is active.  A maximised child passes its state on to the new one.
void ActivateChild(ClientState& s, HWND child);
// The child after (or before) `from` in the cycle WM_MDINEXT goes through.
HWND NextChild(ClientState& s, HWND from, bool previous);
// WM_MDINEXT.
void ActivateNext(ClientState& s, HWND from, bool previous);
// A child is going: activates the next one and forgets it.
void ChildDestroying(ClientState& s, HWND child);

// Maximised children (from the child's WM_SIZE).
void ChildMaximized(ClientState& s, HWND child);
void ChildLeftMaximized(ClientState& s, HWND child);
// Where a maximised child goes: its frame outside the client's client area.
RECT MaximizedRect(ClientState& s, HWND child);

// The frame's menu bar and title while a child is maximised.
void DecorateFrame(ClientState& s, HWND child);
void UndecorateFrame(ClientState& s);
void UpdateFrameTitle(ClientState& s);
void FrameTextChanged(ClientState& s, LPCSTR text);

// The window menu: a separator and one item per child.
void RemoveWindowMenuItems(ClientState& s);
void RefreshWindowMenu(ClientState& s);
// WM_COMMAND of a window-menu item: true when `id` was one.
bool WindowMenuCommand(ClientState& s, UINT id);
// The "More Windows..." list: the child chosen, or null when cancelled.
HWND ChooseFromAllWindows(ClientState& s);

// Scroll bars of a client made with WS_HSCROLL / WS_VSCROLL: shown while
// children reach outside the client area (not while one is maximised);
// scrolling moves the children.
void UpdateScrollBars(ClientState& s);
void ScrollClient(ClientState& s, int bar, WORD code);

// The child's system menu with the MDI commands (Ctrl+F4, Ctrl+F6).
void PrepareChildSystemMenu(HWND child);

// Icons of minimised windows: the place of the k-th icon in `area`
// (left to right along the bottom, then the rows above).
POINT IconSlot(const RECT& area, int k);

}  // namespace platform::user::mdi
