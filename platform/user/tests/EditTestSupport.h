// Test support for the edit control: a parent window that records the
// notifications its edit controls send, and helpers to read the text.
#pragma once
#include <windows.h>
#include <platform/control_testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace edit_test {

struct Notification {
    WORD code;
    std::string text;  // the control's text when it was sent
};

inline std::vector<Notification>& Notifications() {
    static std::vector<Notification> list;
    return list;
}

inline std::string TextOf(HWND hwnd) {
    const int n = static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
    std::string s(static_cast<size_t>(n) + 1, '\0');
    const int got = static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(n + 1),
                                                  reinterpret_cast<LPARAM>(s.data())));
    s.resize(static_cast<size_t>(got));
    return s;
}

// A control the parent destroys when it says EN_CHANGE.
inline HWND& DestroyOnChange() {
    static HWND hwnd = nullptr;
    return hwnd;
}

inline LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && lParam) {
        HWND from = reinterpret_cast<HWND>(lParam);
        Notifications().push_back({HIWORD(wParam), TextOf(from)});
        if (HIWORD(wParam) == EN_CHANGE && from == DestroyOnChange()) DestroyWindow(from);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

inline std::vector<WORD> Codes() {
    std::vector<WORD> codes;
    for (const Notification& n : Notifications()) codes.push_back(n.code);
    return codes;
}

struct Selection {
    DWORD start = 0;
    DWORD end = 0;
    bool operator==(const Selection&) const = default;
};

inline Selection SelOf(HWND edit) {
    Selection s;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s.start), reinterpret_cast<LPARAM>(&s.end));
    return s;
}

inline std::ostream& operator<<(std::ostream& os, const Selection& s) {
    return os << '(' << s.start << ", " << s.end << ')';
}

// A visible top-level parent with one edit control at a time.
class EditTest : public platform::testing::ControlParentTest {
protected:
    EditTest() : ControlParentTest({"EditTestParent", ParentProc, RECT{10, 10, 510, 410}, 0, "edit test"}) {}

    void ResetRecord() override { Notifications().clear(); }

    // An edit control child of the parent; `width` and `height` in pixels.
    HWND Make(DWORD style, const char* text = "", int width = 200, int height = 24) {
        HWND h = MakeControl("Edit", style, text, 100, RECT{10, 10, 10 + width, 10 + height});
        Notifications().clear();
        return h;
    }
};

}  // namespace edit_test
