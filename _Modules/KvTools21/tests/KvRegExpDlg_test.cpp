// The regular-expression tester dialog, run headless: it lists the groups
// of the match as the user types, keeps the last pattern in the profile and
// turns escape sequences into characters.
#include "KvRegExpDlg.h"

#include <platform/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace t = platform::testing;
using Step = std::function<void(HWND)>;

constexpr int kPattern = 4029;
constexpr int kText = 4030;
constexpr int kResults = 4031;
constexpr int kScriptEnded = 999;

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("RegExp Tester") {}
};

// The dialog with a script: one step each time its modal loop is idle, and
// an end when the script runs out.
class CScriptedRegExpDlg : public CKvRegExpDlg {
public:
    CScriptedRegExpDlg(const char* text, std::vector<Step> script) : CKvRegExpDlg(text), steps(std::move(script)) {}

    using CKvRegExpDlg::BinToEscapeSeq;
    using CKvRegExpDlg::EscapeSeqToBin;

    std::vector<Step> steps;
    size_t nextStep = 0;

protected:
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM) {
        if (nextStep < steps.size()) {
            steps[nextStep++](m_hWnd);
            return TRUE;
        }
        EndDialog(kScriptEnded);
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScriptedRegExpDlg, CKvRegExpDlg)
    ON_MESSAGE(WM_KICKIDLE, &CScriptedRegExpDlg::OnKickIdle)
END_MESSAGE_MAP()

std::vector<std::string> Results(HWND dlg) {
    HWND list = ::GetDlgItem(dlg, kResults);
    std::vector<std::string> items;
    const auto count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char buffer[256] = {};
        ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        items.emplace_back(buffer);
    }
    return items;
}

std::string Text(HWND dlg, int id) {
    char buffer[256] = {};
    ::GetDlgItemTextA(dlg, id, buffer, sizeof buffer);
    return buffer;
}

// Replaces a field's text by typing, as the user would.
void Retype(HWND dlg, int id, const std::string& text) {
    HWND edit = ::GetDlgItem(dlg, id);
    ::SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    t::PressKey(VK_DELETE);
    t::TypeText(text);
}

// The application whose profile (its .INI file, in a folder of the test's
// own) keeps the pattern.
class KvRegExpDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        windows = std::filesystem::temp_directory_path() / ("kvregexpdlg-" + std::to_string(::GetCurrentProcessId()));
        std::filesystem::remove_all(windows);
        std::filesystem::create_directories(windows);
        setenv("CVDESK_WINDOWS_DIR", windows.c_str(), 1);
        ASSERT_TRUE(AfxWinInit(::GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL));
    }
    void TearDown() override {
        unsetenv("CVDESK_WINDOWS_DIR");
        std::filesystem::remove_all(windows);
    }
    CTestApp app;
    std::filesystem::path windows;
};

TEST_F(KvRegExpDlgTest, TypingAPatternAndATextListsTheGroups) {
    std::vector<std::string> first, typed, noMatch, noGroups, broken;
    std::string caption, initialPattern;
    bool picture = false;
    CScriptedRegExpDlg dlg("call me at 555", {
        [&](HWND h) {
            // No pattern stored yet: "(.*)" shows the whole text as group 1.
            char title[64] = {};
            ::GetWindowTextA(h, title, sizeof title);
            caption = title;
            initialPattern = Text(h, kPattern);
            first = Results(h);
        },
        [&](HWND h) {
            Retype(h, kPattern, "([a-z]+) ([0-9]+)");
            Retype(h, kText, "order 66 now");
            typed = Results(h);
            const std::filesystem::path png = windows / "regexp-dialog.png";
            picture = t::SaveWindowPng(h, png.string()) && std::filesystem::file_size(png) > 100;
            // KVREGEXP_DIALOG_PNG=<file> keeps a copy to look at.
            if (const char* keep = std::getenv("KVREGEXP_DIALOG_PNG"); keep != nullptr && *keep != '\0')
                t::SaveWindowPng(h, keep);
        },
        [&](HWND h) {
            Retype(h, kText, "nothing to find");
            noMatch = Results(h);
            Retype(h, kText, "order 66");
            Retype(h, kPattern, "[0-9]+");
            noGroups = Results(h);
            Retype(h, kPattern, "(66");
            broken = Results(h);
            Retype(h, kPattern, "(O)RDER");
        },
    });
    EXPECT_EQ(dlg.DoModal(), kScriptEnded);
    EXPECT_EQ(caption, "Dialog");
    EXPECT_EQ(initialPattern, "(.*)");
    EXPECT_EQ(first, (std::vector<std::string>{"call me at 555"}));
    EXPECT_EQ(typed, (std::vector<std::string>{"order", "66"}));
    EXPECT_TRUE(picture);
    EXPECT_TRUE(noMatch.empty());
    EXPECT_TRUE(noGroups.empty()) << "a match without groups lists nothing";
    EXPECT_TRUE(broken.empty()) << "a pattern that does not compile lists nothing";
    EXPECT_EQ(std::string(app.GetProfileString("REGEXP", "REGEXP1")), "(O)RDER") << "each keystroke stores the pattern";

    // The next time the stored pattern comes back, matched ignoring case.
    std::vector<std::string> again;
    std::string pattern;
    CScriptedRegExpDlg next("Order 66", {[&](HWND h) {
        pattern = Text(h, kPattern);
        again = Results(h);
    }});
    EXPECT_EQ(next.DoModal(), kScriptEnded);
    EXPECT_EQ(pattern, "(O)RDER");
    EXPECT_EQ(again, (std::vector<std::string>{"O"}));
}

TEST_F(KvRegExpDlgTest, EscapeSequencesTurnIntoCharactersAndBack) {
    struct Case {
        const char* typed;
        std::string binary;
    } const kCases[] = {
        {"a\\tb", "a\tb"},
        {"\\T\\N", "\t\n"},         // upper-case escape letters work too
        {"\\x41", "41"},            // \x and \d are dropped, the digits stay
        {"\\d9", "9"},
        {"\\a\\b\\f\\r\\v", "\a\b\f\r\v"},
        {"\\?\\'\\\"\\\\", "?'\"\\"},
        {"\\q", ""},                // an unknown escape is dropped
        {"end\\", "end"},           // a backslash at the end ends the text
        {"a\\0b", std::string("a\0b", 3)},
    };
    for (const Case& c : kCases) {
        const CString binary = CScriptedRegExpDlg::EscapeSeqToBin(c.typed);
        EXPECT_EQ(std::string(binary.GetString(), static_cast<size_t>(binary.GetLength())), c.binary) << c.typed;
    }
    EXPECT_STREQ(CScriptedRegExpDlg::BinToEscapeSeq("a\tb\n?\\"), "a\\tb\\n\\?\\\\");

    // A tab typed as "\t" in both fields matches a tab.  The buttons do
    // nothing; Escape ends the dialog.
    std::vector<std::string> groups;
    bool upAfterButtons = false;
    CScriptedRegExpDlg dlg("", {[&](HWND h) {
        Retype(h, kPattern, "(a)\\t(b)");
        Retype(h, kText, "xa\\tb");
        groups = Results(h);
        t::Click(::GetDlgItem(h, 4003));
        t::Click(::GetDlgItem(h, 4004));
        upAfterButtons = ::IsWindowVisible(h) != FALSE;
        HWND focus = ::GetFocus();
        ::PostMessageA(focus, WM_KEYDOWN, VK_ESCAPE, 1);
        ::PostMessageA(focus, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001u));
    }});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(groups, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(upAfterButtons);
}

}  // namespace
