// The test dialog in this process: typing marks the misspelled words once
// the caret has left them; a right click on a word moves the caret there
// and offers the spell checker with the word's suggestions, or with the
// thesaurus for a correct word; a chosen suggestion replaces the word; the
// Spellchecker command runs the Check Spelling dialog between a stop and a
// start of the background checker; the Thesaurus command opens the
// Thesaurus dialog on a correct word only.
#include <afxcmn.h>
#include <platform/testing.h>

#include "LexDialogTestSupport.h"
#include "LexFakeLink.h"
#include "LinkSpellcheckerToRichEdit.h"
#include "TestProxyDialog.h"
#include "resource.h"

namespace {

using platform::testing::Click;
using platform::testing::PumpUntilIdle;
using platform::testing::TypeText;

std::function<void(HWND)> s_step;
HWND s_owner;

// Runs `step` once a window other than `owner` is active (a menu or a
// nested dialog), from a timer of the modal loop that shows it.  Answers
// the timer, for a step that should never run.
UINT_PTR WhenAnotherWindowIsUp(HWND owner, std::function<void(HWND)> step) {
    s_owner = owner;
    s_step = std::move(step);
    return ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND menu = platform::testing::FindWindowByClass("#32768");
        HWND active = ::GetActiveWindow();
        HWND up = menu != nullptr && ::IsWindowVisible(menu) ? menu : (active != s_owner ? active : nullptr);
        if (up == nullptr || !s_step)
            return;
        ::KillTimer(nullptr, id);
        std::function<void(HWND)> run = std::move(s_step);
        s_step = nullptr;
        run(up);
    });
}

struct MenuItems {
    std::vector<UINT> ids;  // 0 for a separator
    std::vector<std::string> texts;
};

MenuItems ReadMenu(HWND menuWindow) {
    MenuItems items;
    HMENU menu = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        ::GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        const bool separator = (::GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR) != 0;
        items.ids.push_back(separator ? 0u : ::GetMenuItemID(menu, i));
        items.texts.push_back(text);
    }
    return items;
}

class TestProxyDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        lexbg::UseAmericanEnglish();
        ASSERT_TRUE(AfxInitRichEdit2());
    }

    // Waits until the marks of the editor's words are as expected.
    static bool MarksBecome(CLinkSpellcheckerToEditor& link, const std::vector<std::pair<int, int>>& words,
                            const std::vector<bool>& marked) {
        return lexbg::WaitFor([&] {
            PumpUntilIdle(20);
            for (size_t i = 0; i < words.size(); ++i)
                if (link.IsMarked(words[i].first, words[i].second) != marked[i]) return false;
            return true;
        });
    }

    // Right-clicks character `pos` of the editor; answers the menu shown.
    static MenuItems RightClick(HWND dlg, CRichEditCtrl& edit, int pos) {
        MenuItems items;
        WhenAnotherWindowIsUp(dlg, [&](HWND menu) {
            items = ReadMenu(menu);
            ::EndMenu();
        });
        const CPoint at = edit.PosFromChar(pos);
        Click(edit.m_hWnd, POINT{at.x + 2, at.y + 3}, VK_RBUTTON);
        PumpUntilIdle();
        return items;
    }
};

TEST_F(TestProxyDialogTest, EverySpellingFeatureWorksInTheField) {
    CTestProxyDialog dlg;
    bool shown = false;
    lextest::RunModal(
        dlg,
        [&](HWND hwnd) {
            // The dialog's own control object: a second one attached to the
            // window would take its messages away from the control.
            CRichEditCtrl& edit =
                *static_cast<CRichEditCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(hwnd, IDC_TEST_EDITOR)));
            CLinkSpellcheckerToRichEdit link(&edit);
            ::SetFocus(edit.m_hWnd);

            TypeText("a wrold");
            // The caret is still at the word's end: it stays unmarked.
            PumpUntilIdle(200);
            EXPECT_FALSE(link.IsMarked(2, 7));
            TypeText(" here ");
            EXPECT_TRUE(MarksBecome(link, {{2, 7}, {8, 12}}, {true, false}));

            // A right click on the misspelled word.
            MenuItems menu = RightClick(hwnd, edit, 4);
            CHARRANGE sel = {};
            edit.GetSel(sel);
            EXPECT_EQ(sel.cpMin, 4);
            EXPECT_EQ(sel.cpMax, 4);
            ASSERT_GE(menu.ids.size(), 3u);
            EXPECT_EQ(menu.ids[0], static_cast<UINT>(IDC_TEST_SPELLCHECKER));
            EXPECT_EQ(menu.texts[0], "Spellchecker...");
            EXPECT_EQ(menu.ids[1], 0u);
            EXPECT_LE(menu.ids.size(), 12u);
            UINT world = 0;
            for (size_t i = 2; i < menu.ids.size(); ++i)
                if (menu.texts[i] == "world") world = menu.ids[i];
            ASSERT_NE(world, 0u);
            // Choosing the suggestion, as the menu would have.
            ::SendMessageA(hwnd, WM_COMMAND, world, 0);
            CString text;
            link.GetText(text);
            EXPECT_STREQ(text, "a world here ");
            EXPECT_TRUE(MarksBecome(link, {{2, 7}}, {false}));

            // A correct word offers the thesaurus.
            menu = RightClick(hwnd, edit, 9);
            EXPECT_EQ(menu.ids, (std::vector<UINT>{IDC_TEST_SPELLCHECKER, 0, IDC_TEST_THESAURUS}));

            // The Thesaurus command on a correct word opens its dialog with
            // the word; on a misspelled one, nothing.
            std::string term;
            WhenAnotherWindowIsUp(hwnd, [&](HWND thesaurus) {
                term = lextest::WindowText(::GetDlgItem(thesaurus, IDC_THES_TERM));
                ::PostMessageA(thesaurus, WM_COMMAND, IDCANCEL, 0);
            });
            edit.SetSel(9, 9);
            ::SendMessageA(hwnd, WM_COMMAND, IDC_TEST_THESAURUS, 0);
            PumpUntilIdle();
            EXPECT_EQ(term, "here");

            // The Spellchecker command, with a misspelled word to show.
            edit.SetSel(13, 13);
            TypeText("thsi ");
            EXPECT_TRUE(MarksBecome(link, {{13, 17}}, {true}));
            bool checked = false;
            WhenAnotherWindowIsUp(hwnd, [&](HWND spelling) {
                checked = true;
                ::PostMessageA(spelling, WM_COMMAND, IDCANCEL, 0);
            });
            ::SendMessageA(hwnd, WM_COMMAND, IDC_TEST_SPELLCHECKER, 0);
            PumpUntilIdle();
            EXPECT_TRUE(checked);
            // The background checker runs again afterwards.
            edit.SetSel(0, 0);
            edit.ReplaceSel("mispeled ");
            EXPECT_TRUE(MarksBecome(link, {{0, 8}}, {true}));

            const UINT_PTR never = WhenAnotherWindowIsUp(hwnd, [&](HWND window) {
                ADD_FAILURE() << "a window opened for a misspelled word";
                ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            });
            edit.SetSel(3, 3);
            ::SendMessageA(hwnd, WM_COMMAND, IDC_TEST_THESAURUS, 0);
            PumpUntilIdle(100);
            ::KillTimer(nullptr, never);
            s_step = nullptr;
            ::PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
        },
        &shown);
    EXPECT_TRUE(shown);
}

}  // namespace
