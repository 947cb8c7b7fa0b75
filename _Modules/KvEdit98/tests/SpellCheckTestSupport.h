// What the spelling tests share: the spell checker started over the
// lexicons of the data folder with a user dictionary of the test's own and
// American English in force, and a script that acts as the user in each
// correction dialog shown, in turn, while it lives.
#pragma once
#include "EditTestSupport.h"
#include "TestEditHost.h"

#include <DialogTestSupport.h>
#include <SpellChecker.h>

#include "resource.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <platform/test_paths.h>
#include <platform/testing.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace spell_test {

using edit_test::ListItems;
using edit_test::WindowText;

inline HWND Item(HWND dialog, int id) { return ::GetDlgItem(dialog, id); }

// The dialog's word, change-to field and suggestions.
inline std::string Word(HWND dialog) { return WindowText(Item(dialog, IDC_ST_CORRECTION_WORD)); }
inline std::string ChangeTo(HWND dialog) { return WindowText(Item(dialog, IDC_ST_CORRECTION_CHANGE_TO)); }
inline HWND Suggestions(HWND dialog) { return Item(dialog, IDC_ST_CORRECTION_SUGGESTIONS); }

// Whether the modal dialog still runs: nothing has ended it.
inline bool IsRunning(HWND dialog) {
    CWnd* wnd = CWnd::FromHandlePermanent(dialog);
    return ::IsWindow(dialog) && wnd != nullptr && wnd->ContinueModal();
}

// Clicks a button.  Two quick clicks at one place make a double-click,
// which an owner-drawn button reports as such, so the clicks alternate
// between the left and the right half of the button.
inline void Press(HWND dialog, int id) {
    static bool left = false;
    left = !left;
    RECT r{};
    ::GetClientRect(Item(dialog, id), &r);
    platform::testing::Click(Item(dialog, id), POINT{left ? r.right / 4 : 3 * r.right / 4, r.bottom / 2});
}

// Replaces the change-to field's text as the user does: select it all and
// type (nothing typed empties it).
inline void TypeChangeTo(HWND dialog, const std::string& text) {
    const HWND edit = Item(dialog, IDC_ST_CORRECTION_CHANGE_TO);
    ::SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    if (text.empty())
        platform::testing::PressKey(VK_DELETE);
    else
        platform::testing::TypeText(text);
}

// Clicks (or double-clicks) the item of the suggestions list.
inline void ClickSuggestion(HWND dialog, int index, bool twice = false) {
    const HWND list = Suggestions(dialog);
    RECT r{};
    ::SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (twice)
        platform::testing::DoubleClick(list, centre);
    else
        platform::testing::Click(list, centre);
}

// Acts as the user in every correction dialog shown while it lives: the
// n-th dialog gets the n-th step, with the thread's keys routed through
// the dialog manager as its modal loop does.  A step is expected to close
// its dialog; one that leaves it open, and every dialog beyond the steps,
// is cancelled so that no check waits for ever.
class CorrectionScript {
public:
    using Step = std::function<void(HWND)>;

    explicit CorrectionScript(std::vector<Step> steps) {
        Steps() = std::move(steps);
        Words().clear();
        m_timer = ::SetTimer(nullptr, 0, 10, &CorrectionScript::OnTimer);
    }
    ~CorrectionScript() {
        ::KillTimer(nullptr, m_timer);
        Steps().clear();
    }
    CorrectionScript(const CorrectionScript&) = delete;
    CorrectionScript& operator=(const CorrectionScript&) = delete;

    // The word of each dialog shown so far, in order.
    static const std::vector<std::string>& Shown() { return Words(); }

private:
    static constexpr char kSeen[] = "spell_test.seen";

    static std::vector<Step>& Steps() {
        static std::vector<Step> steps;
        return steps;
    }
    static std::vector<std::string>& Words() {
        static std::vector<std::string> words;
        return words;
    }
    static bool& Busy() {
        static bool busy = false;
        return busy;
    }

    // The correction dialog on screen that no step has acted in yet.
    static HWND NewDialog() {
        const HWND dialog = platform::testing::FindWindowByClass("#32770");
        if (dialog == nullptr || !::IsWindowVisible(dialog) || Item(dialog, IDC_ST_CORRECTION_WORD) == nullptr ||
            ::GetPropA(dialog, kSeen) != nullptr)
            return nullptr;
        return dialog;
    }

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        if (Busy())
            return;
        const HWND dialog = NewDialog();
        if (dialog == nullptr)
            return;
        Busy() = true;
        ::SetPropA(dialog, kSeen, reinterpret_cast<HANDLE>(1));
        const size_t index = Words().size();
        Words().push_back(Word(dialog));
        if (index < Steps().size()) {
            dlgtest::DialogKeys keys(dialog);
            Steps()[index](dialog);
        } else {
            ADD_FAILURE() << "an unexpected correction dialog for \"" << Word(dialog) << "\"";
        }
        if (IsRunning(dialog))
            ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        Busy() = false;
    }

    UINT_PTR m_timer = 0;
};

}  // namespace spell_test

// Editors, and the spell checker over the data folder's lexicons with
// American English and a user dictionary in the test's folder; no word
// ignored from an earlier test.
class SpellingEnvironmentTest : public EditorTest {
protected:
    std::string UserDict() const { return (dir_ / "user.u").string(); }

    void SetUp() override {
        EditorTest::SetUp();
        CSpellChecker::CONFIG config;
        config.strMainLexPath = platform::testing::BuildPath("KVEDIT98_DATA", "/lex").c_str();
        config.strUserDictPath = UserDict().c_str();
        ASSERT_EQ(CSpellChecker::Get().Initialize(config), 1);
        CSpellChecker::Get().SetLanguage("am");
        CSpellChecker::Get().ClearHistory();
    }
    void TearDown() override {
        CSpellChecker::Get().ClearHistory();
        EditorTest::TearDown();
    }
};
