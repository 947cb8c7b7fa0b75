// The editing commands that open dialogs, answered by a script once the
// dialog shows: the font dialog, the symbol dialog and the thesaurus
// dialog, and the synonyms of the context menu with the host's thesaurus
// on and off.
#include "CmdTargetTestSupport.h"

#include "FontSample_RichQlt.h"
#include "RichMenus.h"

#include <platform/test_paths.h>

#include <Dialog2.h>
#include <SpellChecker.h>
#include <Thesaurus.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using edit_test::kMixedSymbolRtf;
using edit_test::kPlainRtf;
using edit_test::WhenDialogShows;
using platform::testing::FindWindowById;

// Controls of the format library's dialogs.
constexpr int kFontBold = 917;
constexpr int kFontColor = 492;
constexpr int kFontFace = 750;
constexpr int kFontPreview = 931;
constexpr int kSymbolChar = 1015;
constexpr int kSymbolFace = 1136;
// The search field of the thesaurus dialog.
constexpr int kThesaurusTerm = 6426;


// The title the dialog paints (its window text is the application's name).
std::string TitleOf(HWND dialog) {
    auto* owned = dynamic_cast<CDialog2*>(CWnd::FromHandlePermanent(dialog));
    return owned ? std::string(owned->GetTitle()) : std::string("<not a CDialog2>");
}

void PostClick(HWND dialog, int id) { ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

class CommandDialogsTest : public CmdTargetTest {
protected:
    // Sends the command while the step answers the dialog it opens; the
    // dialog's title.
    std::string Run(UINT id, std::function<void(HWND)> step) {
        std::string title;
        {
            WhenDialogShows when(
                [&](HWND dialog) {
                    title = TitleOf(dialog);
                    step(dialog);
                },
                parent_.m_hWnd);
            EXPECT_TRUE(Command(id));
        }
        platform::testing::PumpUntilIdle(200);
        return title;
    }
};

// ---- font dialog

TEST_F(CommandDialogsTest, FontDialogAppliesWhatTheUserChoseOnOkOnly) {
    CRichQlt& editor = Load(kPlainRtf);
    for (int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        editor.SetSel(0, 5);
        const std::string title = Run(ID_QLT_FONT, [&](HWND dialog) {
            const HWND bold = FindWindowById(dialog, kFontBold);
            ASSERT_TRUE(bold);
            platform::testing::Click(bold);
            EXPECT_EQ(::SendMessageA(bold, BM_GETCHECK, 0, 0), BST_CHECKED);
            // The preview is an editor showing the sample in the format.
            auto* sample =
                dynamic_cast<CFontSample_RichQlt*>(CWnd::FromHandlePermanent(FindWindowById(dialog, kFontPreview)));
            if (sample) {
                CRichQlt& preview = sample->GetRichQlt();
                EXPECT_GT(preview.GetTextLength(), 0);
                preview.SetSel(0, 1);
                CCharFormatEx98 shown;
                shown.SetAllMasksOn();
                shown.GetCharFormatEx(&preview);
                EXPECT_EQ(shown.IsBold(), 1);
            } else {
                ADD_FAILURE() << "the preview is not the editor's";
            }
            if (button == IDOK) {
                EXPECT_TRUE(platform::testing::SaveWindowPng(
                    dialog, platform::testing::BuildPath("KVEDIT98_PICTURES", "/editor-font-dialog.png")));
            }
            PostClick(dialog, button);
        });
        EXPECT_EQ(title, "Font");
        EXPECT_EQ(FormatOf(0, 5).IsBold(), button == IDOK ? 1 : 0);
        EXPECT_EQ(FormatOf(6, 11).IsBold(), 0);
        EXPECT_EQ(::GetFocus(), editor.m_hWnd);
    }
}

TEST_F(CommandDialogsTest, FontDialogShowsTheColourOnlyWhenTheHostOffersIt) {
    Load(kPlainRtf);
    for (bool on : {true, false}) {
        host_.EnableFeature(CKvEditHost::featureColor, on);
        bool shown = false;
        Run(ID_QLT_FONT, [&](HWND dialog) {
            const HWND color = FindWindowById(dialog, kFontColor);
            shown = color && ::IsWindowVisible(color);
            PostClick(dialog, IDCANCEL);
        });
        EXPECT_EQ(shown, on);
    }
}

TEST_F(CommandDialogsTest, FontDialogAsksBeforeChangingTheFaceOfSymbolText) {
    Load(kMixedSymbolRtf);
    Editor().SetSel(0, -1);
    platform::testing::PushMessageBoxAnswer(IDNO);
    Run(ID_QLT_FONT, [&](HWND dialog) {
        const HWND face = FindWindowById(dialog, kFontFace);
        ASSERT_TRUE(face);
        ::SendMessageA(face, CB_SELECTSTRING, (WPARAM)-1, (LPARAM) "Courier New");
        ::SendMessageA(::GetParent(face), WM_COMMAND, MAKEWPARAM(kFontFace, CBN_SELCHANGE), (LPARAM)face);
        PostClick(dialog, IDOK);
    });
    ASSERT_EQ(platform::testing::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(FaceOf(0, 5), "COURIER NEW");
    EXPECT_EQ(FaceOf(6, 9), "SYMBOL") << "No keeps the symbols";
}

// ---- symbol dialog

TEST_F(CommandDialogsTest, InsertedSymbolLeavesTheCaretAfterItInThePreviousFont) {
    CRichQlt& editor = Load(kPlainRtf);
    editor.SetFocus();
    editor.SetSel(2, 2);
    // The dialog's own starting symbol is "J" of Wingdings.
    const std::string title = Run(ID_QLT_INSERT_SYMBOL, [](HWND dialog) { PostClick(dialog, IDOK); });
    EXPECT_EQ(title, "Symbol");
    EXPECT_EQ(std::string(editor.GetText()), "HeJllo world");
    EXPECT_EQ(FaceOf(2, 3), "WINGDINGS");
    editor.SetSel(3, 3);  // keeps the typing format of the caret
    LONG start = -1, end = -1;
    editor.GetSel(start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3);

    editor.SetFocus();
    platform::testing::TypeText("x");
    EXPECT_EQ(std::string(editor.GetText()), "HeJxllo world");
    EXPECT_EQ(FaceOf(3, 4), "ARIAL") << "typing goes on in the previous font";
    EXPECT_EQ(::GetFocus(), editor.m_hWnd);
}

TEST_F(CommandDialogsTest, SymbolDialogStartsFromASelectedSymbolAndCancelChangesNothing) {
    CRichQlt& editor = Load(kMixedSymbolRtf);
    editor.SetSel(6, 8);
    std::string face, character;
    Run(ID_QLT_INSERT_SYMBOL, [&](HWND dialog) {
        face = edit_test::WindowText(FindWindowById(dialog, kSymbolFace));
        character = edit_test::WindowText(FindWindowById(dialog, kSymbolChar));
        PostClick(dialog, IDCANCEL);
    });
    EXPECT_STRCASEEQ(face.c_str(), "Symbol");
    EXPECT_EQ(character, "a") << "the first selected character";
    EXPECT_EQ(std::string(editor.GetText()), "Hello abc");
    LONG start = -1, end = -1;
    editor.GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 8);
}

TEST_F(CommandDialogsTest, SymbolDialogWithoutAChosenCharacterKeepsTheSelectedText) {
    // The selection begins with a tab, which the grid does not offer: the
    // dialog ends with no character chosen.
    CRichQlt& editor =
        Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\froman\\fcharset2 Symbol;}}\\f0 Hello \\f1\\tab ab}");
    editor.SetSel(6, 9);
    std::string character = "?";
    Run(ID_QLT_INSERT_SYMBOL, [&](HWND dialog) {
        character = edit_test::WindowText(FindWindowById(dialog, kSymbolChar));
        PostClick(dialog, IDOK);
    });
    EXPECT_EQ(character, "");
    EXPECT_EQ(std::string(editor.GetText()), "Hello \tab");
    LONG start = -1, end = -1;
    editor.GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 9) << "nothing was inserted in place of the selection";
}

// ---- thesaurus

// The spell checker over the data folder's lexicons in American English,
// and the thesaurus over its thesaurus files.
class ThesaurusCommandsTest : public CommandDialogsTest {
protected:
    void SetUp() override {
        CommandDialogsTest::SetUp();
        CSpellChecker::CONFIG config;
        config.strMainLexPath = platform::testing::BuildPath("KVEDIT98_DATA", "/lex").c_str();
        config.strUserDictPath = (dir_ / "user.dic").c_str();
        ASSERT_EQ(CSpellChecker::Get().Initialize(config), 1);
        // The thesaurus opens the files of the folder set here at its next
        // change of language.
        CThesaurus::SetMainThesaurusesPath(platform::testing::BuildPath("KVEDIT98_DATA", "/thes").c_str());
        CSpellChecker::Get().SetLanguage("br");
        CThesaurus::Get();
        CSpellChecker::Get().SetLanguage("am");
        CThesaurus::Get();
        Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 a Good day}");
        Editor().SetSel(4, 4);
    }

    static std::vector<std::string> SynonymsOf(const char* word) {
        CStringList list;
        CThesaurus::Get().GetSynonims(word, list);
        std::vector<std::string> out;
        for (POSITION pos = list.GetHeadPosition(); pos;) out.emplace_back(list.GetNext(pos));
        return out;
    }
    static std::vector<std::string> Items(CMenu& menu) {
        std::vector<std::string> items;
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(i, text, MF_BYPOSITION);
            items.emplace_back(text);
        }
        return items;
    }
    std::string Text() { return std::string(Editor().GetText()); }
};

TEST_F(ThesaurusCommandsTest, SynonymsSubmenuFillsWhenItOpensAndReplacesTheWord) {
    CRichQlt& editor = Editor();
    const std::vector<std::string> synonyms = SynonymsOf("good");
    ASSERT_GT(synonyms.size(), 21u);
    CMenuRichContext& context = editor.GetMenuRichContext();
    ASSERT_TRUE(context.Create());
    CThesMenuSynonyms& menu = context.GetMenuThesSynonyms();

    // Another menu's update leaves the synonyms alone.
    EXPECT_EQ(Update(ID_QLT_THESAURUS, nullptr, &context).enabled, 1);
    EXPECT_EQ(Items(menu), std::vector<std::string>{"&Thesaurus..."});

    // The update pass a frame runs when the submenu opens.
    CCmdUI state;
    state.m_pMenu = &menu;
    platform::mfc::UpdateMenuItems(state, &editor, TRUE);
    std::vector<std::string> expected(synonyms.begin(), synonyms.begin() + 21);
    expected.push_back("");
    expected.push_back("&Thesaurus...");
    EXPECT_EQ(Items(menu), expected);
    EXPECT_EQ(menu.GetMenuItemID(0), (UINT)ID_QLT_SYNONYM_FIRST);
    EXPECT_EQ(menu.GetMenuItemID(20), (UINT)ID_QLT_SYNONYM_LAST);
    LONG start = -1, end = -1;
    editor.GetSel(start, end);
    EXPECT_EQ(start, 4) << "the selection stays while the word is read";
    EXPECT_EQ(end, 4);

    ASSERT_TRUE(Command(ID_QLT_SYNONYM_FIRST + 2));
    EXPECT_EQ(Text(), "a " + synonyms[2] + " day");
    context.DestroyMenu();
}

TEST_F(ThesaurusCommandsTest, ThesaurusDialogStartsFromTheWordAndReplacesItOnOk) {
    for (int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        std::string term;
        const std::string title = Run(ID_QLT_THESAURUS, [&](HWND dialog) {
            const HWND field = FindWindowById(dialog, kThesaurusTerm);
            term = edit_test::WindowText(field);
            ::SetWindowTextA(field, "fine");
            PostClick(dialog, button);
        });
        EXPECT_EQ(title, "Thesaurus");
        EXPECT_EQ(term, "good") << "the context word in lower case";
        EXPECT_EQ(Text(), button == IDOK ? "a fine day" : "a Good day");
    }
}

TEST_F(ThesaurusCommandsTest, WithoutTheHostsThesaurusTheCommandsDoNothing) {
    CRichQlt& editor = Editor();
    CMenuRichContext& context = editor.GetMenuRichContext();
    ASSERT_TRUE(context.Create());
    CThesMenuSynonyms& menu = context.GetMenuThesSynonyms();
    Update(ID_QLT_THESAURUS, nullptr, &menu);
    ASSERT_GT(menu.GetMenuItemCount(), 2u);

    host_.EnableFeature(CKvEditHost::featureThesaurus, false);
    const edit_test::CmdUIProbe ui = Update(ID_QLT_THESAURUS, nullptr, &menu);
    EXPECT_EQ(ui.enabled, 0);
    WhenDialogShows::Seen() = nullptr;
    Run(ID_QLT_THESAURUS, [](HWND dialog) { PostClick(dialog, IDCANCEL); });
    EXPECT_EQ(WhenDialogShows::Seen(), nullptr) << "no dialog";
    EXPECT_TRUE(Command(ID_QLT_SYNONYM_FIRST));
    EXPECT_EQ(Text(), "a Good day");
    LONG start = -1, end = -1;
    editor.GetSel(start, end);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 4);
    context.DestroyMenu();
}

}  // namespace
