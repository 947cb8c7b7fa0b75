// Bullet commands of an editor through its command ids, their update
// rules, the bullet dialog and the bullet style.
#include "TestEditHost.h"

#include <Dialog2.h>

#include "BulletCmdTarget.h"
#include "BulletMenu.h"
#include "CharFormatEx98.h"
#include "RichMenus.h"
#include "RichQlt.h"
#include "resource.h"

#include <platform/test_paths.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using edit_test::Execute;
using edit_test::Update;

using BulletsTest = EditorTest;

// The face (in capitals, as the control's font table keeps it) and the
// character of the bullet the text shows.
std::pair<std::string, unsigned char> DominantBullet(CRichQlt& editor) {
    CCharFormatEx98 format;
    format.SetAllMasksOn();
    format.GetDominantCharFormat(&editor);
    CString face;
    char ch = 0;
    format.GetDominantBulletChar(&face, &ch);
    face.MakeUpper();
    return {std::string(face), static_cast<unsigned char>(ch)};
}

// The bits of the picture the Apply item of a bullet menu shows.
std::vector<BYTE> ApplyPicture(HMENU menu) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_CHECKMARKS;
    ::GetMenuItemInfoA(menu, ID_QLT_BULLET_APPLY, FALSE, &info);
    std::vector<BYTE> bits;
    BITMAP bm{};
    if (info.hbmpChecked && ::GetObjectA(info.hbmpChecked, sizeof bm, &bm)) {
        bits.resize(static_cast<size_t>(bm.bmWidthBytes) * static_cast<size_t>(bm.bmHeight));
        ::GetBitmapBits(info.hbmpChecked, static_cast<LONG>(bits.size()), bits.data());
    }
    return bits;
}

// A text of three paragraphs with the caret in the first.
CRichQlt& Paragraphs(CRichQlt& editor) {
    editor.SetText("First\r\nSecond\r\nThird");
    editor.SetSel(0, 0);
    return editor;
}

TEST_F(BulletsTest, AFreshEditorBulletsWithCharacter159OfWingdings) {
    CRichQlt& editor = Paragraphs(Editor());
    EXPECT_TRUE(Execute(editor, ID_QLT_BULLET_APPLY));
    EXPECT_TRUE(editor.IsBullet());
    EXPECT_EQ(DominantBullet(editor), std::make_pair(std::string("WINGDINGS"), static_cast<unsigned char>(159)));
    EXPECT_EQ(::GetFocus(), editor.m_hWnd);
    platform::testing::PumpUntilIdle(300);
    platform::testing::SaveWindowPng(editor.m_hWnd,
                                     platform::testing::BuildPath("KVEDIT98_PICTURES", "/bulleted_paragraph.png"));
    // Only the paragraph of the caret.
    editor.SetCurPar(1);
    EXPECT_FALSE(editor.IsBullet());
}

TEST_F(BulletsTest, TogglingTwiceBulletsAtTheBulletIndentThenUnbullets) {
    CRichQlt& editor = Paragraphs(Editor());
    EXPECT_TRUE(Execute(editor, ID_QLT_BULLET_TOGGLE));
    EXPECT_TRUE(editor.IsBullet());
    EXPECT_EQ(editor.GetBulletIndent(), CBulletCmdTarget::kBulletIndent);
    EXPECT_EQ(Update(editor, ID_QLT_BULLET_TOGGLE).checked, 1);

    EXPECT_TRUE(Execute(editor, ID_QLT_BULLET_TOGGLE));
    EXPECT_FALSE(editor.IsBullet());
    EXPECT_EQ(Update(editor, ID_QLT_BULLET_TOGGLE).checked, 0);
    EXPECT_EQ(std::string(editor.GetText()).rfind("First", 0), 0u);
}

TEST_F(BulletsTest, ApplyingToASelectionBulletsEveryParagraphAndRemoveTakesThemAway) {
    CRichQlt& editor = Paragraphs(Editor());
    editor.SetSel(0, -1);
    Execute(editor, ID_QLT_BULLET_APPLY);
    for (LONG par = 0; par < 3; ++par) {
        editor.SetCurPar(par);
        EXPECT_TRUE(editor.IsBullet()) << par;
    }
    editor.SetSel(0, -1);
    Execute(editor, ID_QLT_BULLET_REMOVE);
    for (LONG par = 0; par < 3; ++par) {
        editor.SetCurPar(par);
        EXPECT_FALSE(editor.IsBullet()) << par;
    }
}

TEST_F(BulletsTest, RemovingWhereThereIsNoBulletChangesNothing) {
    CRichQlt& editor = Paragraphs(Editor());
    const CString before = editor.GetFText();
    parent_.SetFocus();
    EXPECT_TRUE(Execute(editor, ID_QLT_BULLET_REMOVE));
    EXPECT_EQ(std::string(editor.GetFText()), std::string(before));
    EXPECT_FALSE(editor.IsBullet());
    // The focus still goes to the control.
    EXPECT_EQ(::GetFocus(), editor.m_hWnd);
}

TEST_F(BulletsTest, UpdateRulesOfAMultiLineEditor) {
    CRichQlt& editor = Paragraphs(Editor());
    struct Case {
        UINT id;
        int enabled, checked;
    };
    const Case plain[] = {
        {ID_QLT_BULLET_TOGGLE, 1, 0},
        {ID_QLT_BULLET_CHOOSE, 1, -1},
        {ID_QLT_BULLET_APPLY, 1, -1},
        {ID_QLT_BULLET_REMOVE, 1, -1},
    };
    for (const Case& c : plain) {
        const auto probe = Update(editor, c.id);
        EXPECT_EQ(probe.enabled, c.enabled) << c.id;
        EXPECT_EQ(probe.checked, c.checked) << c.id;
    }
    Execute(editor, ID_QLT_BULLET_APPLY);
    EXPECT_EQ(Update(editor, ID_QLT_BULLET_TOGGLE).checked, 1);
}

TEST_F(BulletsTest, ASingleLineEditorDisablesEveryBulletCommandAndIgnoresThem) {
    CRichQlt& editor = Editor();
    editor.SetSingleLineEdit(TRUE);
    editor.SetText("One line");
    for (UINT id : {ID_QLT_BULLET_TOGGLE, ID_QLT_BULLET_CHOOSE, ID_QLT_BULLET_APPLY, ID_QLT_BULLET_REMOVE}) {
        const auto probe = Update(editor, id);
        EXPECT_EQ(probe.enabled, 0) << id;
        EXPECT_EQ(probe.checked, id == ID_QLT_BULLET_TOGGLE ? 0 : -1) << id;
    }
    // The choose command opens no dialog here: a dialog would wait forever.
    for (UINT id : {ID_QLT_BULLET_TOGGLE, ID_QLT_BULLET_CHOOSE, ID_QLT_BULLET_APPLY}) {
        Execute(editor, id);
        EXPECT_FALSE(editor.IsBullet()) << id;
    }
    EXPECT_EQ(std::string(editor.GetText()), "One line");
}

TEST_F(BulletsTest, TheApplyRuleDrawsTheStyleOnTheBulletSubmenu) {
    CRichQlt& editor = Editor();
    CBulletMenu menu;
    menu.SetCommandID(ID_QLT_BULLET_APPLY, ID_QLT_BULLET_REMOVE, ID_QLT_BULLET_CHOOSE);
    ASSERT_TRUE(menu.Create());
    auto pictureBits = [&] { return ApplyPicture(menu.GetSafeHmenu()); };
    const std::vector<BYTE> wingdings = pictureBits();
    ASSERT_FALSE(wingdings.empty());

    CBulletStyle98 style;
    style.Set("Arial", 'X');
    // A target of its own bound to the editor, so that its style can be
    // set: the picture follows the style.
    CBulletCmdTarget target(&editor);
    target.SetStyle(style);
    const auto probe = Update(target, ID_QLT_BULLET_APPLY, &menu);
    EXPECT_EQ(probe.enabled, 1);
    EXPECT_NE(pictureBits(), wingdings);

    target.SetStyle(CBulletStyle98());
    Update(target, ID_QLT_BULLET_APPLY, &menu);
    EXPECT_EQ(pictureBits(), wingdings);

    // A plain submenu is left alone.
    CMenu other;
    other.CreatePopupMenu();
    EXPECT_EQ(Update(target, ID_QLT_BULLET_APPLY, &other).enabled, 1);
}

TEST(BulletStyleTest, DefaultsAndCopies) {
    CBulletStyle98 style;
    EXPECT_EQ(std::string(style.GetBulletTypeface()), "Wingdings");
    EXPECT_EQ(static_cast<unsigned char>(style.GetBulletChar()), 159);
    style.Set("Symbol", 'o');
    CBulletStyle98 copy(style);
    EXPECT_EQ(std::string(copy.GetBulletTypeface()), "Symbol");
    EXPECT_EQ(copy.GetBulletChar(), 'o');

    CBulletCmdTarget target(nullptr);
    EXPECT_EQ(std::string(target.GetStyle().GetBulletTypeface()), "Wingdings");
    target.SetStyle(style);
    EXPECT_EQ(std::string(target.GetStyle().GetBulletTypeface()), "Symbol");
    EXPECT_EQ(target.GetStyle().GetBulletChar(), 'o');
    // Without an editor every command is disabled and does nothing.
    EXPECT_EQ(Update(target, ID_QLT_BULLET_APPLY).enabled, 0);
    EXPECT_TRUE(Execute(target, ID_QLT_BULLET_TOGGLE));
}

// ---- the bullet dialog

// Runs `script` with the dialog window once a dialog is on the screen.
class DialogScript {
public:
    explicit DialogScript(std::function<void(HWND)> script) {
        pending_ = std::move(script);
        timer_ = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
            const HWND dialog = platform::testing::FindWindowByClass("#32770");
            if (!dialog || !::IsWindowVisible(dialog)) return;
            ::KillTimer(nullptr, id);
            auto step = std::move(pending_);
            pending_ = nullptr;
            if (step) step(dialog);
        });
    }
    ~DialogScript() {
        ::KillTimer(nullptr, timer_);
        pending_ = nullptr;
    }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

private:
    static inline std::function<void(HWND)> pending_;
    UINT_PTR timer_ = 0;
};

// Chooses the character in the dialog's grid and presses OK (or Cancel).
void ChooseInGrid(HWND dialog, unsigned char ch, UINT button) {
    const HWND grid = platform::testing::FindWindowByClass("ListBox", dialog);
    ASSERT_TRUE(grid);
    const int count = static_cast<int>(::SendMessageA(grid, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (static_cast<unsigned char>(::SendMessageA(grid, LB_GETITEMDATA, i, 0)) == ch) {
            ::SendMessageA(grid, LB_SETCURSEL, i, 0);
            break;
        }
    }
    ::PostMessageA(dialog, WM_COMMAND, button, 0);
}

TEST_F(BulletsTest, ChoosingABulletAppliesItAtOnceAndLaterAppliesUseIt) {
    CRichQlt& editor = Paragraphs(Editor());
    std::string title;
    {
        DialogScript script([&](HWND dialog) {
            // The dialog paints its title in its own bar.
            if (auto* shown = dynamic_cast<CDialog2*>(CWnd::FromHandlePermanent(dialog)))
                title = std::string(shown->GetTitle());
            ChooseInGrid(dialog, 0x6C, IDOK);
        });
        EXPECT_TRUE(Execute(editor, ID_QLT_BULLET_CHOOSE));
    }
    EXPECT_EQ(title, "Bullet");
    EXPECT_TRUE(editor.IsBullet());
    EXPECT_EQ(DominantBullet(editor), std::make_pair(std::string("WINGDINGS"), static_cast<unsigned char>(0x6C)));

    // The next paragraph gets the chosen bullet too.
    editor.SetCurPar(2);
    editor.SetSel(editor.GetSelStart(), editor.GetSelStart());
    Execute(editor, ID_QLT_BULLET_REMOVE);
    editor.SetSel(0, -1);
    Execute(editor, ID_QLT_BULLET_REMOVE);
    editor.SetSel(0, 0);
    Execute(editor, ID_QLT_BULLET_APPLY);
    EXPECT_EQ(DominantBullet(editor).second, 0x6C);

    // The context menu's bullet submenu shows the chosen bullet once the
    // menu's update pass has run over the editor.
    CBulletMenu standard;
    standard.SetCommandID(ID_QLT_BULLET_APPLY, ID_QLT_BULLET_REMOVE, ID_QLT_BULLET_CHOOSE);
    ASSERT_TRUE(standard.Create());
    CMenuRichContext& context = editor.GetMenuRichContext();
    ASSERT_TRUE(context.Create());
    CMenu* format = context.GetSubMenu(7);
    ASSERT_TRUE(format);
    HMENU bullets = ::GetSubMenu(format->GetSafeHmenu(), 8);
    ASSERT_TRUE(bullets);
    EXPECT_EQ(ApplyPicture(bullets), ApplyPicture(standard.GetSafeHmenu()));
    CCmdUI state;
    state.m_pMenu = format;
    platform::mfc::UpdateMenuItems(state, &editor, FALSE);
    EXPECT_NE(ApplyPicture(bullets), ApplyPicture(standard.GetSafeHmenu()));
    context.DestroyMenu();
}

TEST_F(BulletsTest, CancellingTheBulletDialogChangesNothing) {
    CRichQlt& editor = Paragraphs(Editor());
    {
        DialogScript script([&](HWND dialog) { ChooseInGrid(dialog, 0x6C, IDCANCEL); });
        Execute(editor, ID_QLT_BULLET_CHOOSE);
    }
    EXPECT_FALSE(editor.IsBullet());
    Execute(editor, ID_QLT_BULLET_APPLY);
    EXPECT_EQ(DominantBullet(editor).second, 159);
}

}  // namespace
