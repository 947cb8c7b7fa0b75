// Test support for the rich-edit control: a parent that records what its
// controls tell it (WM_COMMAND codes, EN_SELCHANGE, EN_MSGFILTER) and can
// eat filtered messages, and helpers that read the control's state.
#pragma once
#include <windows.h>
#include <richedit.h>
#include <platform/control_testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

// Ranges compare and print by their two ends (found by argument lookup).
inline bool operator==(const CHARRANGE& a, const CHARRANGE& b) { return a.cpMin == b.cpMin && a.cpMax == b.cpMax; }
inline std::ostream& operator<<(std::ostream& os, const CHARRANGE& c) {
    return os << "{" << c.cpMin << "," << c.cpMax << "}";
}

namespace richedit_test {

struct Record {
    std::vector<WORD> commands;           // WM_COMMAND notification codes
    std::vector<SELCHANGE> selChanges;    // EN_SELCHANGE
    std::vector<UINT> filtered;           // EN_MSGFILTER: the messages
    UINT eat = 0;                         // EN_MSGFILTER of this message answers 1
    std::vector<WORD> menuCommands;       // WM_COMMAND from menus (lParam 0)
};

inline Record& Recorded() {
    static Record r;
    return r;
}

inline LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Record& r = Recorded();
    if (msg == WM_COMMAND) {
        if (lParam) r.commands.push_back(HIWORD(wParam));
        else r.menuCommands.push_back(LOWORD(wParam));
        return 0;
    }
    if (msg == WM_NOTIFY) {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr->code == EN_SELCHANGE) r.selChanges.push_back(*reinterpret_cast<const SELCHANGE*>(lParam));
        if (hdr->code == EN_MSGFILTER) {
            const auto* mf = reinterpret_cast<const MSGFILTER*>(lParam);
            r.filtered.push_back(mf->msg);
            return mf->msg == r.eat ? 1 : 0;
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

inline std::string TextOf(HWND hwnd) {
    const int n = static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
    std::string s(static_cast<size_t>(n) + 1, '\0');
    const int got = static_cast<int>(
        SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(n + 1), reinterpret_cast<LPARAM>(s.data())));
    s.resize(static_cast<size_t>(got));
    return s;
}

// The clipboard's CF_TEXT, and putting text there.
inline std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return "<not open>";
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(h))) text.assign(p, strnlen(p, GlobalSize(h)));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return text;
}

inline void SetClipboardText(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(g), text.c_str(), text.size() + 1);
    GlobalUnlock(g);
    SetClipboardData(CF_TEXT, g);
    CloseClipboard();
}

inline CHARRANGE SelOf(HWND hwnd) {
    CHARRANGE cr{-5, -5};
    SendMessageA(hwnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
    return cr;
}

inline void SetSel(HWND hwnd, LONG a, LONG b) {
    CHARRANGE cr{a, b};
    SendMessageA(hwnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
}

inline CHARFORMAT2A SelFormat(HWND hwnd, DWORD* mask = nullptr) {
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    const DWORD m = static_cast<DWORD>(SendMessageA(hwnd, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
    if (mask) *mask = m;
    return cf;
}

inline void ApplyToSelection(HWND hwnd, DWORD mask, DWORD effects, BYTE underline = 0) {
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = mask;
    cf.dwEffects = effects;
    cf.bUnderlineType = underline;
    SendMessageA(hwnd, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

class RichEditTest : public platform::testing::ControlParentTest {
protected:
    RichEditTest() : ControlParentTest(Options()) {}
    static platform::testing::ControlParent::Options Options() {
        platform::testing::ControlParent::Options o;
        o.className = "RichEditTestParent";
        o.proc = &ParentProc;
        return o;
    }
    void SetUp() override {
        ControlParentTest::SetUp();
        // The class comes with the library, loaded under its platform name.
        ASSERT_NE(LoadLibraryA("RICHED20.DLL"), nullptr);
    }
    void ResetRecord() override { Recorded() = Record{}; }

    HWND Make(DWORD style, const char* text = "", int width = 300, int height = 120) {
        return MakeControl(RICHEDIT_CLASSA, WS_CHILD | WS_VISIBLE | style, text, 100, RECT{10, 10, 10 + width, 10 + height});
    }
};

}  // namespace richedit_test
