// GetWindowLong / SetWindowLong, subclassing and CallWindowProc.
//
// The program was written for a 32-bit platform, where a window procedure
// fits in a LONG.  Here the 32-bit forms hand out small numbers standing
// for procedures (GetWindowLong(GWL_WNDPROC)), which SetWindowLong and
// CallWindowProc take back; the pointer-sized forms deal in procedures.
#include <platform/user/WindowObject.h>

#include <cstring>
#include <vector>

namespace platform::user {
namespace {

constexpr uintptr_t kProcNumberBase = 0x7FFF0000;

struct ProcNumbers {
    std::mutex lock;
    std::vector<WNDPROC> procs;
};

ProcNumbers& Numbers() {
    static auto* numbers = new ProcNumbers;
    return *numbers;
}

}  // namespace

LONG ProcToLong(WNDPROC proc) {
    if (!proc) return 0;
    uintptr_t raw = reinterpret_cast<uintptr_t>(proc);
    if (raw <= 0x7FFFFFFF) return static_cast<LONG>(raw);
    ProcNumbers& n = Numbers();
    std::lock_guard<std::mutex> guard(n.lock);
    for (size_t i = 0; i < n.procs.size(); ++i)
        if (n.procs[i] == proc) return static_cast<LONG>(kProcNumberBase + i + 1);
    n.procs.push_back(proc);
    return static_cast<LONG>(kProcNumberBase + n.procs.size());
}

WNDPROC LongToProc(LONG value) {
    uintptr_t raw = static_cast<uintptr_t>(static_cast<DWORD>(value));
    if (raw > kProcNumberBase) {
        ProcNumbers& n = Numbers();
        std::lock_guard<std::mutex> guard(n.lock);
        size_t index = raw - kProcNumberBase - 1;
        if (index < n.procs.size()) return n.procs[index];
    }
    return reinterpret_cast<WNDPROC>(raw);
}

LRESULT CallProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    uintptr_t raw = reinterpret_cast<uintptr_t>(proc);
    // A number from GetWindowLong may come back sign-extended through LONG.
    if ((raw >> 32) == 0 || (raw >> 32) == 0xFFFFFFFF) proc = LongToProc(static_cast<LONG>(raw & 0xFFFFFFFF));
    if (!proc) return 0;
    return proc(hwnd, msg, wParam, lParam);
}

}  // namespace platform::user

using namespace platform::user;

namespace {

bool ExtraSlot(const Window& w, int index, size_t size) {
    if (index < 0 || static_cast<size_t>(index) + size > w.extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    return true;
}

// Reads the field `index` names; `pointerForm` selects the procedure itself
// over its 32-bit number.
bool ReadField(const Window& w, int index, LONG_PTR& out, bool pointerForm) {
    switch (index) {
    case GWLP_WNDPROC:
        out = pointerForm ? reinterpret_cast<LONG_PTR>(w.proc) : ProcToLong(w.proc);
        return true;
    case GWLP_HINSTANCE: out = reinterpret_cast<LONG_PTR>(w.instance); return true;
    case GWLP_HWNDPARENT:
        out = reinterpret_cast<LONG_PTR>(w.IsChildStyle() ? w.parent : w.owner);
        return true;
    case GWL_STYLE: out = static_cast<LONG>(w.style); return true;
    case GWL_EXSTYLE: out = static_cast<LONG>(w.exStyle); return true;
    case GWLP_USERDATA: out = w.userData; return true;
    case GWLP_ID:
        out = w.IsChildStyle() ? static_cast<LONG_PTR>(w.id) : reinterpret_cast<LONG_PTR>(w.menu);
        return true;
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
}

LONG_PTR GetValue(HWND hWnd, int nIndex, size_t size, bool pointerForm) {
    auto lock = LockUser();
    WindowPtr w = GetWindowObject(hWnd);
    if (!w) return 0;
    if (nIndex >= 0) {
        if (!ExtraSlot(*w, nIndex, size)) return 0;
        if (size == sizeof(LONG_PTR)) {
            LONG_PTR v = 0;
            std::memcpy(&v, w->extra.data() + nIndex, size);
            return v;
        }
        LONG v = 0;
        std::memcpy(&v, w->extra.data() + nIndex, size);
        return v;
    }
    LONG_PTR value = 0;
    ReadField(*w, nIndex, value, pointerForm);
    return value;
}

// Style changes are announced with WM_STYLECHANGING (which may alter the
// new style) and WM_STYLECHANGED.
LONG_PTR SetStyle(HWND hWnd, int nIndex, DWORD style) {
    DWORD old = 0;
    {
        auto lock = LockUser();
        WindowPtr w = GetWindowObject(hWnd);
        if (!w) return 0;
        old = nIndex == GWL_STYLE ? w->style : w->exStyle;
    }
    STYLESTRUCT ss{old, style};
    SendMessageA(hWnd, WM_STYLECHANGING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&ss));
    {
        auto lock = LockUser();
        WindowPtr w = GetWindowObject(hWnd);
        if (!w) return 0;
        if (nIndex == GWL_STYLE)
            w->style = ss.styleNew;
        else
            w->exStyle = ss.styleNew;
    }
    SendMessageA(hWnd, WM_STYLECHANGED, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&ss));
    return static_cast<LONG>(old);
}

LONG_PTR SetValue(HWND hWnd, int nIndex, LONG_PTR value, size_t size, bool pointerForm) {
    if (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE) {
        SetLastError(ERROR_SUCCESS);
        return SetStyle(hWnd, nIndex, static_cast<DWORD>(value));
    }
    auto lock = LockUser();
    WindowPtr w = GetWindowObject(hWnd);
    if (!w) return 0;
    SetLastError(ERROR_SUCCESS);  // a previous value of 0 is then told apart from failure
    if (nIndex >= 0) {
        if (!ExtraSlot(*w, nIndex, size)) return 0;
        LONG_PTR previous = 0;
        if (size == sizeof(LONG_PTR)) {
            std::memcpy(&previous, w->extra.data() + nIndex, size);
            std::memcpy(w->extra.data() + nIndex, &value, size);
        } else {
            LONG old32 = 0, new32 = static_cast<LONG>(value);
            std::memcpy(&old32, w->extra.data() + nIndex, size);
            std::memcpy(w->extra.data() + nIndex, &new32, size);
            previous = old32;
        }
        return previous;
    }
    LONG_PTR previous = 0;
    if (!ReadField(*w, nIndex, previous, pointerForm)) return 0;
    switch (nIndex) {
    case GWLP_WNDPROC:
        w->proc = pointerForm ? reinterpret_cast<WNDPROC>(value) : LongToProc(static_cast<LONG>(value));
        break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_HWNDPARENT:
        // For a top-level window this sets the owner.
        if (!w->IsChildStyle()) {
            HWND owner = reinterpret_cast<HWND>(value);
            WindowPtr o = PeekWindowObject(owner);
            if (o) {
                WindowPtr top = TopLevelOf(*o);
                owner = top ? top->hwnd : owner;
            }
            w->owner = owner;
        }
        break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_ID:
        if (w->IsChildStyle())
            w->id = static_cast<UINT_PTR>(value);
        else
            w->menu = reinterpret_cast<HMENU>(value);
        break;
    default: break;
    }
    return previous;
}

}  // namespace

extern "C" LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex) {
    return static_cast<LONG>(GetValue(hWnd, nIndex, sizeof(LONG), false));
}

extern "C" LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
    return static_cast<LONG>(SetValue(hWnd, nIndex, dwNewLong, sizeof(LONG), false));
}

extern "C" LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex) {
    return GetValue(hWnd, nIndex, sizeof(LONG_PTR), true);
}

extern "C" LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    return SetValue(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR), true);
}

extern "C" WORD WINAPI GetWindowWord(HWND hWnd, int nIndex) {
    auto lock = LockUser();
    WindowPtr w = GetWindowObject(hWnd);
    if (!w || !ExtraSlot(*w, nIndex, sizeof(WORD))) return 0;
    WORD v = 0;
    std::memcpy(&v, w->extra.data() + nIndex, sizeof v);
    return v;
}

extern "C" WORD WINAPI SetWindowWord(HWND hWnd, int nIndex, WORD wNewWord) {
    auto lock = LockUser();
    WindowPtr w = GetWindowObject(hWnd);
    if (!w || !ExtraSlot(*w, nIndex, sizeof(WORD))) return 0;
    WORD v = 0;
    std::memcpy(&v, w->extra.data() + nIndex, sizeof v);
    std::memcpy(w->extra.data() + nIndex, &wNewWord, sizeof wNewWord);
    return v;
}

extern "C" LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                                          LPARAM lParam) {
    return CallProc(lpPrevWndFunc, hWnd, Msg, wParam, lParam);
}
