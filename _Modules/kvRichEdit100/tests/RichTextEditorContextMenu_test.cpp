// The editor's context menu: shown for the nearest owner-draw dialog around
// the editor, the caret first moved to the clicked point when nothing is
// selected, and the menu destroyed afterwards.
#include <gtest/gtest.h>

#include "OwnerDrawDlg.h"
#include "RichMenus.h"
#include "RichQltContainer.h"
#include "RichTextEditorTestSupport.h"

#include <cstring>

// What a menu owner of the tests records: the menus opened for it and the
// items of the first; each menu is closed with Escape once it waits for
// input.
struct MenuRecord {
    int menusOpened = 0;
    int menuItems = 0;

    void Note(HWND hwnd, UINT message, WPARAM wParam) {
        if (message == WM_INITMENUPOPUP) {
            if (menusOpened++ == 0) menuItems = ::GetMenuItemCount(reinterpret_cast<HMENU>(wParam));
        }
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
            ::PostMessageA(hwnd, WM_KEYDOWN, VK_ESCAPE, 1);
            ::PostMessageA(hwnd, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001u));
        }
    }
};

// A modeless owner-draw dialog made from a template in memory.
class CMenuOwnerDlg : public COwnerDrawDlg {
public:
    BOOL Make(CWnd* pParent) {
        // DLGTEMPLATE, then no menu, the default class and no title.
        struct {
            DLGTEMPLATE head;
            WORD menu, cls, title, pad;
        } tmpl{};
        tmpl.head.style = WS_POPUP | WS_VISIBLE;
        tmpl.head.cx = 300;
        tmpl.head.cy = 250;
        return CreateIndirect(&tmpl.head, pParent);
    }
    MenuRecord record;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        record.Note(m_hWnd, message, wParam);
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

// A plain window in its place.
class CMenuOwnerWnd : public CWnd {
public:
    BOOL Make(CWnd* pParent) {
        return CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 400), pParent, 77);
    }
    MenuRecord record;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        record.Note(m_hWnd, message, wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class RichTextEditorContextMenuTest : public RichTextEditorTest {
protected:
    void DestroyControls() override {
        RichTextEditorTest::DestroyControls();
        if (dialog_.m_hWnd) dialog_.DestroyWindow();
        if (plain_.m_hWnd) plain_.DestroyWindow();
    }

    // An editor holding the text as a child of the owner-draw dialog, or of
    // the plain window.
    CRichTextEditor_QLT& DialogEditor(const char* text, bool ownerDraw = true) {
        CWnd* parent = &dialog_;
        if (ownerDraw && !dialog_.m_hWnd) {
            EXPECT_TRUE(dialog_.Make(&parent_));
        }
        if (!ownerDraw) {
            EXPECT_TRUE(plain_.Make(&parent_));
            parent = &plain_;
        }
        auto editor = std::make_unique<CRichTextEditor_QLT>(IRichTextEditor::FLAGS_NONE);
        EXPECT_TRUE(editor->CreateEx(WS_EX_CONTROLPARENT, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                     CRect(10, 10, 410, 160), parent, 1));
        platform::testing::PumpUntilIdle(200);
        editors_.push_back(std::move(editor));
        editors_.back()->SetText(IRichTextEditor::FORMAT_ASCII, text, CCharRange::rangeAll);
        return *editors_.back();
    }

    // A screen point inside the control, given in its client coordinates.
    static CPoint ScreenPoint(CRichTextEditor_QLT& editor, CPoint client) {
        editor.GetRichQlt()->ClientToScreen(&client);
        return client;
    }

    static CCharRange SelectionOf(IRichTextEditor& editor) {
        CCharRange sel;
        editor.GetSel(&sel);
        return sel;
    }

    CMenuOwnerDlg dialog_;
    CMenuOwnerWnd plain_;
};

TEST_F(RichTextEditorContextMenuTest, ShownForTheOwnerDrawDialogAndDestroyedAfter) {
    CRichTextEditor_QLT& editor = DialogEditor("Hello world");
    editor.SetSel(CCharRange(0, 5));
    editor.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor.m_hWnd),
                       MAKELPARAM(ScreenPoint(editor, CPoint(20, 8)).x, ScreenPoint(editor, CPoint(20, 8)).y));
    platform::testing::PumpUntilIdle(200);
    EXPECT_GE(dialog_.record.menusOpened, 1);
    EXPECT_GT(dialog_.record.menuItems, 0);
    EXPECT_EQ(editor.GetRichQlt()->GetMenuRichContext().GetSafeHmenu(), nullptr);
    // A selection stays as it was.
    EXPECT_EQ(SelectionOf(editor), CCharRange(0, 5));
}

TEST_F(RichTextEditorContextMenuTest, WithoutAnOwnerDrawDialogNoMenuIsShown) {
    CRichTextEditor_QLT& editor = DialogEditor("Hello world", false);
    editor.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor.m_hWnd), MAKELPARAM(-1, -1));
    platform::testing::PumpUntilIdle(200);
    EXPECT_EQ(plain_.record.menusOpened, 0);
    EXPECT_EQ(editor.GetRichQlt()->GetMenuRichContext().GetSafeHmenu(), nullptr);
}

TEST_F(RichTextEditorContextMenuTest, AClickWithNothingSelectedMovesTheCaretFirst) {
    CRichTextEditor_QLT& editor = DialogEditor("Hello world");
    editor.SetSel(CCharRange(0, 0));
    // Far right of the first line: the caret goes to the line's end.
    const CPoint at = ScreenPoint(editor, CPoint(380, 8));
    editor.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor.m_hWnd), MAKELPARAM(at.x, at.y));
    platform::testing::PumpUntilIdle(200);
    EXPECT_EQ(SelectionOf(editor), CCharRange(11, 11));
    EXPECT_GE(dialog_.record.menusOpened, 1);
}

TEST_F(RichTextEditorContextMenuTest, TheMenuKeyLeavesTheCaretWhereItIs) {
    CRichTextEditor_QLT& editor = DialogEditor("Hello world");
    editor.SetSel(CCharRange(4, 4));
    editor.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor.m_hWnd), MAKELPARAM(-1, -1));
    platform::testing::PumpUntilIdle(200);
    EXPECT_EQ(SelectionOf(editor), CCharRange(4, 4));
    EXPECT_GE(dialog_.record.menusOpened, 1);
}
