// The link to a real rich-edit control: the text with LF for each
// paragraph end, marks as the red wave (underline 0x58) set and read
// through the text object model without notifications, replacing a word,
// the event mask, calls from another thread, and the right click of the
// context-menu callback.
#include <afxcmn.h>
#include <platform/testing.h>

#include <thread>

#include "IRichEditCB.h"
#include "LexFakeLink.h"
#include "LinkSpellcheckerToRichEdit.h"
#include "resource.h"

namespace {

// Given to the control when it is made and repeated as idFrom in the filter message the
// right-click test builds by hand.
const int kEditId = 100;

// What the control told its parent.
int g_changes = 0;
int g_selChanges = 0;

// Counts the two notifications and still passes each message on to the default procedure.
// EN_CHANGE arrives in the high word of a WM_COMMAND, EN_SELCHANGE as the code of a WM_NOTIFY
// header.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) ++g_changes;
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == EN_SELCHANGE) ++g_selChanges;
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

// Gives each test a fresh control. The parent window owns the edit window; m_edit is just attached
// to its handle.
class RichEditLink : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AfxInitRichEdit2());
        platform::testing::ControlParent::Options options;
        options.className = "LexRichEditLinkParent";
        options.proc = ParentProc;
        m_parent = std::make_unique<platform::testing::ControlParent>(options);
        HWND edit = m_parent->MakeControl(RICHEDIT_CLASSA, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN,
                                          "", kEditId, RECT{10, 10, 400, 200});
        ASSERT_NE(edit, nullptr);
        m_edit.Attach(edit);
        // A rich edit sends these notifications only when its event mask asks for them. Without
        // this line the zero counts expected later would prove nothing.
        m_edit.SetEventMask(ENM_CHANGE | ENM_SELCHANGE);
        g_changes = g_selChanges = 0;
    }
    void TearDown() override {
        // Let go of the handle before the parent destroys the window, or m_edit would keep a
        // handle that is no longer valid.
        m_edit.Detach();
        m_parent.reset();
    }

    // The underline kind and colour byte of start..end, read as the
    // control's character format.
    BYTE UnderlineOf(int start, int end) {
        // The format is read from the selection, so this moves it. A test that checks the
        // selection has to do so before calling here.
        m_edit.SetSel(start, end);
        CHARFORMAT2 cf = {};
        cf.cbSize = sizeof cf;
        m_edit.GetSelectionCharFormat(cf);
        return cf.bUnderlineType;
    }

    std::unique_ptr<platform::testing::ControlParent> m_parent;
    CRichEditCtrl m_edit;
};

TEST_F(RichEditLink, GetTextGivesOneLfForEachParagraphEnd) {
    m_edit.SetWindowText("one\r\ntwo\r\nthree");
    CLinkSpellcheckerToRichEdit link(&m_edit);
    CString text;
    // Had CR LF stayed two characters, "two" would start at 5 and the range 4..7 below would miss
    // it.
    link.GetText(text);
    EXPECT_STREQ(text, "one\ntwo\nthree");
    // Positions in that text are the control's: "two" is 4..7.
    link.MarkText(4, 7, true);
    CString marked;
    m_edit.GetTextRange(4, 7, marked);
    EXPECT_STREQ(marked, "two");
    EXPECT_TRUE(link.IsMarked(4, 7));
}

TEST_F(RichEditLink, MarksAreTheRedWaveSetWithoutNotifications) {
    m_edit.SetWindowText("a wrold here");
    m_edit.SetSel(1, 1);
    // Setting the text and the caret notifies the parent too. Those messages are let through first
    // and the counters cleared after, so that what is counted later comes from the marking.
    platform::testing::PumpUntilIdle();
    g_changes = g_selChanges = 0;
    CLinkSpellcheckerToRichEdit link(&m_edit);
    link.MarkText(2, 7, true);
    EXPECT_TRUE(link.IsMarked(2, 7));
    // Part of a marked range counts as marked; the ranges before and after the word, 0..1 and
    // 8..12, do not.
    EXPECT_TRUE(link.IsMarked(3, 4));
    EXPECT_FALSE(link.IsMarked(0, 1));
    EXPECT_FALSE(link.IsMarked(8, 12));
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(g_changes, 0);
    EXPECT_EQ(g_selChanges, 0);
    EXPECT_EQ(m_edit.GetEventMask(), ENM_CHANGE | ENM_SELCHANGE);  // restored
    CHARRANGE sel = {};
    link.GetSel(sel);
    EXPECT_EQ(sel.cpMin, 1);  // the selection is not touched
    EXPECT_EQ(sel.cpMax, 1);
    // With nothing selected there is nothing to collapse, so the caret stays at 1.
    link.DeselectAll();
    link.GetSel(sel);
    EXPECT_EQ(sel.cpMin, 1);

    EXPECT_EQ(UnderlineOf(2, 7), CLinkSpellcheckerToRichEdit::MARK_UNDERLINE);
    // Masking drops the colour bits: of 0x58 the kind 8 is left, the wave.
    EXPECT_EQ(UnderlineOf(2, 7) & CFU_UNDERLINEKINDMASK, CFU_UNDERLINEWAVE);
    link.MarkText(2, 7, false);
    EXPECT_FALSE(link.IsMarked(2, 7));
    EXPECT_EQ(UnderlineOf(2, 7), CFU_UNDERLINENONE);
}

TEST_F(RichEditLink, ReplaceSetsTheTextAndSelectsIt) {
    m_edit.SetWindowText("a wrold here");
    CLinkSpellcheckerToRichEdit link(&m_edit);
    EXPECT_TRUE(link.Replace(2, 7, "world"));
    CString text;
    link.GetText(text);
    EXPECT_STREQ(text, "a world here");
    CHARRANGE sel = {};
    link.GetSel(sel);
    EXPECT_EQ(sel.cpMin, 2);
    EXPECT_EQ(sel.cpMax, 7);
    // One character becomes three, so the rest of the text moves two places to the right.
    EXPECT_TRUE(link.Replace(0, 1, "one"));  // of another length
    link.GetText(text);
    EXPECT_STREQ(text, "one world here");
}

TEST_F(RichEditLink, NotifyBitsAreAddedAndRemoved) {
    CLinkSpellcheckerToRichEdit link(&m_edit);
    m_edit.SetEventMask(ENM_CHANGE);
    link.EnableNotify(ENM_SELCHANGE | ENM_KEYEVENTS);
    EXPECT_EQ(m_edit.GetEventMask(), ENM_CHANGE | ENM_SELCHANGE | ENM_KEYEVENTS);
    // ENM_CHANGE was set on the control directly and not by the link, yet it is removed as well.
    link.DisableNotify(ENM_CHANGE | ENM_KEYEVENTS);
    EXPECT_EQ(m_edit.GetEventMask(), ENM_SELCHANGE);
}

TEST_F(RichEditLink, WithoutAControlWindowNothingIsMarkedOrReplaced) {
    CRichEditCtrl none;
    CLinkSpellcheckerToRichEdit link(&none);
    link.MarkText(0, 3, true);
    EXPECT_FALSE(link.IsMarked(0, 3));
    EXPECT_FALSE(link.Replace(0, 3, "x"));
    // The old content shows that the text is emptied and not just left alone.
    CString text("left over");
    link.GetText(text);
    EXPECT_STREQ(text, "");
}

TEST_F(RichEditLink, CallsFromAnotherThreadAreCarriedOutOnTheControlsThread) {
    m_edit.SetWindowText("a wrold here");
    CLinkSpellcheckerToRichEdit link(&m_edit);
    std::atomic<bool> done{false};
    CString seen;
    bool marked = false;
    std::thread worker([&] {
        link.GetText(seen);
        link.MarkText(2, 7, true);
        marked = link.IsMarked(2, 7);
        done = true;
    });
    // This thread owns the control, so it has to keep handling messages while the worker runs;
    // blocking in join here would leave the worker's calls unanswered. The strings and flags the
    // worker fills are read after the join.
    ASSERT_TRUE(lexbg::WaitFor([&] {
        platform::testing::PumpUntilIdle(20);
        return done.load();
    }));
    worker.join();
    EXPECT_STREQ(seen, "a wrold here");
    EXPECT_TRUE(marked);
    EXPECT_EQ(UnderlineOf(2, 7), CLinkSpellcheckerToRichEdit::MARK_UNDERLINE);
}

TEST_F(RichEditLink, ARightClickPutsTheCaretAtTheClickedCharacter) {
    m_edit.SetWindowText("hello wrold");
    CLinkSpellcheckerToRichEdit link(&m_edit);
    IRichEditCB cb(link, IDC_TEST_THESAURUS, IDS_MENU_THESAURUS, IDC_TEST_SPELLCHECKER, IDS_MENU_SPELLCHECKER,
                   2000, 100);
    // Character 8 is the "o" of "wrold". The click is put a pixel or two inside it, away from the
    // edge it shares with character 7.
    const CPoint at = m_edit.PosFromChar(8);
    MSGFILTER filter = {};
    filter.nmhdr.hwndFrom = m_edit.m_hWnd;
    filter.nmhdr.idFrom = kEditId;
    filter.nmhdr.code = EN_MSGFILTER;
    filter.lParam = MAKELPARAM(at.x + 1, at.y + 2);
    struct {
        UINT msg;
        LONG caret;
    } cases[] = {{WM_LBUTTONDOWN, 0}, {WM_RBUTTONDOWN, 8}};
    for (const auto& c : cases) {
        m_edit.SetSel(0, 0);
        filter.msg = c.msg;
        // Starts at 1 so that the 0 expected below must have been written by the callback.
        LRESULT result = 1;
        cb._OnEnMsgfilterEditor(&filter.nmhdr, &result);
        EXPECT_EQ(result, 0);
        CHARRANGE sel = {};
        m_edit.GetSel(sel);
        EXPECT_EQ(sel.cpMin, c.caret) << c.msg;
        EXPECT_EQ(sel.cpMax, c.caret) << c.msg;
    }
}

}  // namespace
