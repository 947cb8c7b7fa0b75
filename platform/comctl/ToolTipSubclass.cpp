// TTF_SUBCLASS: the tooltip control replaces a tool window's window
// procedure (GWLP_WNDPROC) with one that hands the window's mouse messages
// to every tooltip watching it (TTM_RELAYEVENT) before calling the previous
// procedure.  The hook is taken off when the last tool on the window goes,
// when the tooltip dies, and when the window itself is destroyed.
#include "ToolTipState.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace platform::comctl::tooltip {
namespace {

struct HookRecord {
    WNDPROC previous = nullptr;
    std::vector<HWND> tips;
};

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
std::map<HWND, HookRecord>& Hooks() {
    static std::map<HWND, HookRecord> hooks;
    return hooks;
}

bool IsMouseMessage(UINT msg) {
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: return true;
    default: return false;
    }
}

LRESULT CALLBACK HookProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Puts the previous procedure back when ours is still the window's; when
// another subclass came after us, ours stays in its chain and only passes
// messages on (its record keeps no tooltip).
void Release(HWND window, std::map<HWND, HookRecord>::iterator it) {
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == HookProc) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
        Hooks().erase(it);
    }
}

LRESULT CALLBACK HookProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = nullptr;
    std::vector<HWND> tips;
    {
        std::lock_guard<std::mutex> lock(HookMutex());
        auto it = Hooks().find(hwnd);
        if (it == Hooks().end()) return DefWindowProcA(hwnd, msg, wParam, lParam);
        previous = it->second.previous;
        tips = it->second.tips;
        if (msg == WM_NCDESTROY) {
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
            Hooks().erase(it);
        }
    }
    if (IsMouseMessage(msg)) {
        MSG relayed{};
        relayed.hwnd = hwnd;
        relayed.message = msg;
        relayed.wParam = wParam;
        relayed.lParam = lParam;
        relayed.time = static_cast<DWORD>(GetMessageTime());
        const DWORD pos = GetMessagePos();
        relayed.pt = {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
        for (HWND tip : tips)
            if (IsWindow(tip)) SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    } else if (msg == WM_NCDESTROY) {
        for (HWND tip : tips)
            if (IsWindow(tip)) SendMessageA(tip, kToolWindowGone, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    return CallWindowProcA(previous, hwnd, msg, wParam, lParam);
}

}  // namespace

void Hook(HWND tip, HWND window) {
    if (!IsWindow(window)) return;
    std::lock_guard<std::mutex> lock(HookMutex());
    auto it = Hooks().find(window);
    if (it == Hooks().end()) {
        HookRecord record;
        record.previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
        if (!record.previous) return;
        it = Hooks().emplace(window, std::move(record)).first;
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HookProc));
    }
    if (std::find(it->second.tips.begin(), it->second.tips.end(), tip) == it->second.tips.end())
        it->second.tips.push_back(tip);
}

void Unhook(HWND tip, HWND window) {
    std::lock_guard<std::mutex> lock(HookMutex());
    auto it = Hooks().find(window);
    if (it == Hooks().end()) return;
    auto& tips = it->second.tips;
    tips.erase(std::remove(tips.begin(), tips.end(), tip), tips.end());
    if (tips.empty()) Release(window, it);
}

void UnhookAll(HWND tip) {
    std::lock_guard<std::mutex> lock(HookMutex());
    for (auto it = Hooks().begin(); it != Hooks().end();) {
        auto next = std::next(it);
        auto& tips = it->second.tips;
        tips.erase(std::remove(tips.begin(), tips.end(), tip), tips.end());
        if (tips.empty()) Release(it->first, it);
        it = next;
    }
}

}  // namespace platform::comctl::tooltip
