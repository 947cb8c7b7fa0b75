// The focus, activation and capture state, and the window facts the input
// code reads.
#include "InputState.h"

namespace platform::user::input {
namespace {

std::mutex& Lock() {
    static auto* lock = new std::mutex;
    return *lock;
}
FocusState& State() {
    static auto* state = new FocusState;
    return *state;
}

POINT& Cursor() {
    static POINT cursor{0, 0};
    return cursor;
}

}  // namespace

POINT CursorPosition() {
    std::lock_guard<std::mutex> guard(Lock());
    return Cursor();
}
void SetCursorPosition(POINT pt) {
    std::lock_guard<std::mutex> guard(Lock());
    Cursor() = pt;
}
DWORD InputTime() { return GetTickCount(); }

FocusState Current() {
    std::lock_guard<std::mutex> guard(Lock());
    return State();
}
void SetActive(HWND hwnd) {
    std::lock_guard<std::mutex> guard(Lock());
    State().active = hwnd;
}
void SetFocusWindow(HWND hwnd) {
    std::lock_guard<std::mutex> guard(Lock());
    State().focus = hwnd;
}
void SetCaptureWindow(HWND hwnd) {
    std::lock_guard<std::mutex> guard(Lock());
    State().capture = hwnd;
}

DWORD ThreadOf(HWND hwnd) {
    auto lock = LockUser();
    auto w = PeekWindowObject(hwnd);
    return w && !w->gone ? w->threadId : 0;
}

bool IsAlive(HWND hwnd) {
    if (hwnd == nullptr) return false;
    auto lock = LockUser();
    auto w = PeekWindowObject(hwnd);
    return w && !w->gone;
}

HWND RootOf(HWND hwnd) {
    auto lock = LockUser();
    auto w = PeekWindowObject(hwnd);
    if (!w || w->gone) return nullptr;
    auto top = TopLevelOf(*w);
    return top ? top->hwnd : nullptr;
}

HWND ParentOf(HWND hwnd) {
    auto lock = LockUser();
    auto w = PeekWindowObject(hwnd);
    if (!w || w->gone || !w->IsChildStyle() || IsDesktop(w->parent)) return nullptr;
    return w->parent;
}

bool IsChildWindow(HWND hwnd) { return ParentOf(hwnd) != nullptr; }

bool IsInTree(HWND root, HWND hwnd) {
    if (root == nullptr || hwnd == nullptr) return false;
    auto lock = LockUser();
    for (int depth = 0; hwnd != nullptr && depth < 4096; ++depth) {
        if (hwnd == root) return true;
        auto w = PeekWindowObject(hwnd);
        if (!w || !w->IsChildStyle() || IsDesktop(w->parent)) return false;
        hwnd = w->parent;
    }
    return false;
}

bool IsEnabledWindow(HWND hwnd) {
    auto lock = LockUser();
    auto w = PeekWindowObject(hwnd);
    return w && !w->gone && (w->style & WS_DISABLED) == 0;
}

HWND OutermostDisabled(HWND hwnd) {
    auto lock = LockUser();
    HWND outermost = nullptr;
    for (int depth = 0; hwnd != nullptr && depth < 4096; ++depth) {
        auto w = PeekWindowObject(hwnd);
        if (!w || w->gone) break;
        if (w->style & WS_DISABLED) outermost = hwnd;
        if (!w->IsChildStyle() || IsDesktop(w->parent)) break;
        hwnd = w->parent;
    }
    return outermost;
}

bool TakesInput(HWND hwnd) { return IsAlive(hwnd) && OutermostDisabled(hwnd) == nullptr; }

bool IsVisibleWindow(HWND hwnd) {
    auto lock = LockUser();
    auto w = PeekWindowObject(hwnd);
    return w && !w->gone && IsReallyVisible(*w);
}

bool IsMinimizedWindow(HWND hwnd) { return (StyleOf(hwnd) & WS_MINIMIZE) != 0; }

DWORD StyleOf(HWND hwnd) {
    auto lock = LockUser();
    auto w = PeekWindowObject(hwnd);
    return w && !w->gone ? w->style : 0;
}

DWORD ExStyleOf(HWND hwnd) {
    auto lock = LockUser();
    auto w = PeekWindowObject(hwnd);
    return w && !w->gone ? w->exStyle : 0;
}

}  // namespace platform::user::input
