// The table of windows: handles, the user lock, the desktop window and the
// walks over the tree that every component of the window layer shares.
#include "WindowTable.h"

#include <platform/user/DisplayBackend.h>

#include <algorithm>
#include <unordered_map>

namespace platform::user {
namespace {

std::recursive_mutex& UserMutex() {
    static auto* m = new std::recursive_mutex;
    return *m;
}

struct Table {
    std::unordered_map<HWND, WindowPtr> windows;
    // Handles are small even numbers, never reused while the process
    // lives, so a stale HWND never names a newer window.
    uintptr_t next = 0x10020;
    HWND desktop = nullptr;
};

Table& Windows() {
    static auto* table = new Table;
    return *table;
}

LRESULT CALLBACK DesktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void MakeDesktop(Table& table) {
    auto w = std::make_shared<Window>();
    w->hwnd = reinterpret_cast<HWND>(uintptr_t{0x10010});
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DesktopProc;
    wc.lpszClassName = "#32769";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BACKGROUND + 1));
    RegisterSystemClass(wc);
    w->cls = FindWindowClass("#32769", nullptr);
    w->proc = DesktopProc;
    w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    SIZE screen = Backend().ScreenSize();
    w->window = RECT{0, 0, screen.cx, screen.cy};
    w->client = w->window;
    w->normal = w->window;
    w->created = true;
    table.desktop = w->hwnd;
    table.windows.emplace(w->hwnd, std::move(w));
    // From now on top-level windows can exist to hear of printer changes.
    ListenForPrinterDefaults();
}

}  // namespace

std::unique_lock<std::recursive_mutex> LockUser() { return std::unique_lock<std::recursive_mutex>(UserMutex()); }

HWND DesktopHandle() {
    auto lock = LockUser();
    Table& table = Windows();
    if (!table.desktop) MakeDesktop(table);
    return table.desktop;
}

bool IsDesktop(HWND hwnd) { return hwnd && hwnd == DesktopHandle(); }

WindowPtr PeekWindowObject(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto lock = LockUser();
    Table& table = Windows();
    if (!table.desktop) MakeDesktop(table);
    auto it = table.windows.find(hwnd);
    if (it == table.windows.end() || it->second->gone) return nullptr;
    return it->second;
}

WindowPtr GetWindowObject(HWND hwnd) {
    WindowPtr w = PeekWindowObject(hwnd);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

HWND InsertWindow(const WindowPtr& w) {
    auto lock = LockUser();
    Table& table = Windows();
    if (!table.desktop) MakeDesktop(table);
    w->hwnd = reinterpret_cast<HWND>(table.next);
    table.next += 4;
    if (table.next > 0x7FFFFFF0) table.next = 0x10020;  // 32-bit handles, as programs keep them
    table.windows.emplace(w->hwnd, w);
    return w->hwnd;
}

void RemoveWindow(HWND hwnd) {
    auto lock = LockUser();
    Windows().windows.erase(hwnd);
}

WindowPtr TopLevelOf(const Window& w) {
    auto lock = LockUser();
    if (IsDesktop(w.hwnd)) return nullptr;
    WindowPtr cur = PeekWindowObject(w.hwnd);
    if (!cur) {
        // A window being torn down: walk from its parent.
        cur = PeekWindowObject(w.parent);
        if (!cur || IsDesktop(cur->hwnd)) return nullptr;
    }
    while (cur && !IsDesktop(cur->parent)) {
        WindowPtr up = PeekWindowObject(cur->parent);
        if (!up) break;
        cur = up;
    }
    return cur;
}

// The screen position of the client area of `parent` (the desktop: 0, 0).
static POINT ParentClientOnScreen(const Window& w) {
    if (!w.parent || IsDesktop(w.parent)) return POINT{0, 0};
    WindowPtr parent = PeekWindowObject(w.parent);
    if (!parent) return POINT{0, 0};
    return ClientOriginOnScreen(*parent);
}

POINT WindowOriginOnScreen(const Window& w) {
    auto lock = LockUser();
    if (IsDesktop(w.hwnd)) return POINT{0, 0};
    POINT base = ParentClientOnScreen(w);
    return POINT{base.x + w.window.left, base.y + w.window.top};
}

POINT ClientOriginOnScreen(const Window& w) {
    auto lock = LockUser();
    if (IsDesktop(w.hwnd)) return POINT{0, 0};
    POINT base = ParentClientOnScreen(w);
    return POINT{base.x + w.client.left, base.y + w.client.top};
}

POINT WindowOriginOnSurface(const Window& w) {
    auto lock = LockUser();
    WindowPtr top = TopLevelOf(w);
    if (!top) return POINT{0, 0};
    POINT mine = WindowOriginOnScreen(w);
    POINT topOrigin = WindowOriginOnScreen(*top);
    return POINT{mine.x - topOrigin.x, mine.y - topOrigin.y};
}

POINT ClientOriginOnSurface(const Window& w) {
    auto lock = LockUser();
    WindowPtr top = TopLevelOf(w);
    if (!top) return POINT{0, 0};
    POINT mine = ClientOriginOnScreen(w);
    POINT topOrigin = WindowOriginOnScreen(*top);
    return POINT{mine.x - topOrigin.x, mine.y - topOrigin.y};
}

bool IsReallyVisible(const Window& w) {
    auto lock = LockUser();
    const Window* cur = &w;
    WindowPtr hold;
    while (cur && !IsDesktop(cur->hwnd)) {
        if (!cur->IsVisibleStyle()) return false;
        hold = PeekWindowObject(cur->parent);
        cur = hold.get();
    }
    return cur != nullptr;
}

static void Collect(const Window& w, DWORD threadId, std::vector<HWND>& out) {
    for (HWND child : w.children) {
        WindowPtr c = PeekWindowObject(child);
        if (!c) continue;
        if (!threadId || c->threadId == threadId) out.push_back(child);
        Collect(*c, threadId, out);
    }
}

std::vector<HWND> AllWindows(DWORD threadId) {
    auto lock = LockUser();
    std::vector<HWND> out;
    WindowPtr desktop = PeekWindowObject(DesktopHandle());
    if (desktop) Collect(*desktop, threadId, out);
    return out;
}

// ---------------------------------------------------------------------------
// Window surfaces

WindowSurface::WindowSurface(int width, int height)
    : pixels_(std::max(width, 1), std::max(height, 1), 32) {
    gdi::PixelBuffer& px = pixels_.View();
    for (int y = 0; y < px.Height(); ++y) std::fill_n(px.Row32(y), px.Width(), 0x00FFFFFFu);
}

SIZE WindowSurface::Size() const { return SIZE{pixels_.View().Width(), pixels_.View().Height()}; }

void WindowSurface::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == pixels_.View().Width() && height == pixels_.View().Height()) return;
    gdi::OwnedPixels next(width, height, 32);
    gdi::PixelBuffer& to = next.View();
    const gdi::PixelBuffer& from = pixels_.View();
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = to.Row32(y);
        int keep = y < from.Height() ? std::min(width, from.Width()) : 0;
        if (keep) std::copy_n(from.Row32(y), keep, row);
        std::fill(row + keep, row + width, 0x00FFFFFFu);
    }
    pixels_ = std::move(next);
    MarkChanged(RECT{0, 0, width, height});
}

void WindowSurface::MarkChanged(const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    std::lock_guard<std::mutex> guard(changedLock_);
    if (!changed_) {
        changed_ = r;
        return;
    }
    changed_->left = std::min(changed_->left, r.left);
    changed_->top = std::min(changed_->top, r.top);
    changed_->right = std::max(changed_->right, r.right);
    changed_->bottom = std::max(changed_->bottom, r.bottom);
}

std::optional<RECT> WindowSurface::TakeChanged() {
    std::lock_guard<std::mutex> guard(changedLock_);
    std::optional<RECT> out = changed_;
    changed_.reset();
    return out;
}

}  // namespace platform::user

using namespace platform::user;

extern "C" HWND WINAPI GetDesktopWindow(void) { return DesktopHandle(); }

extern "C" BOOL WINAPI IsWindow(HWND hWnd) { return PeekWindowObject(hWnd) ? TRUE : FALSE; }

extern "C" BOOL WINAPI IsWindowUnicode(HWND hWnd) {
    (void)GetWindowObject(hWnd);
    return FALSE;
}

extern "C" BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(hWnd);
    while (w && w->IsChildStyle()) {
        if (w->parent == hWndParent) return TRUE;
        w = PeekWindowObject(w->parent);
    }
    return FALSE;
}
