// Finding windows by class, id or text for tests.
#include <platform/testing.h>
#include <platform/user/WindowObject.h>

#include <functional>

namespace platform::testing {
namespace {

// The windows searched: every window (top-level ones and their
// descendants, in z-order) or the descendants of `parent`.
std::vector<HWND> Candidates(HWND parent) {
    std::vector<HWND> all = user::AllWindows();
    std::vector<HWND> out;
    for (HWND h : all) {
        if (user::IsDesktop(h)) continue;
        if (parent && !IsChild(parent, h)) continue;
        out.push_back(h);
    }
    return out;
}

HWND FindFirst(HWND parent, const std::function<bool(HWND)>& match) {
    for (HWND h : Candidates(parent)) {
        if (IsWindow(h) && match(h)) return h;
    }
    return nullptr;
}

}  // namespace

HWND FindWindowByClass(LPCSTR className, HWND parent) {
    if (!className) return nullptr;
    return FindFirst(parent, [className](HWND h) {
        char name[256] = {};
        return GetClassNameA(h, name, sizeof(name)) > 0 && lstrcmpiA(name, className) == 0;
    });
}

HWND FindWindowById(HWND parent, int id) {
    return FindFirst(parent, [id](HWND h) {
        return (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) != 0 && GetDlgCtrlID(h) == id;
    });
}

HWND FindWindowByText(LPCSTR text, HWND parent) {
    if (!text) return nullptr;
    const std::string wanted(text);
    return FindFirst(parent, [&wanted](HWND h) {
        const int length = GetWindowTextLengthA(h);
        if (length != static_cast<int>(wanted.size())) return false;
        std::string actual(static_cast<size_t>(length) + 1, '\0');
        GetWindowTextA(h, actual.data(), length + 1);
        actual.resize(static_cast<size_t>(length));
        return actual == wanted;
    });
}

}  // namespace platform::testing
