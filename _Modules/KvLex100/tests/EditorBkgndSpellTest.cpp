// The background worker: one pass over the text marks every misspelled
// word, a change starts the pass again at 0, input holds it back, and once
// SpellStop has returned the link is not called again.
#include <platform/testing.h>

#include "CEditorBkgndSpell.h"
#include "LexFakeLink.h"

namespace {

using lexbg::FakeLink;
using lexbg::MarkCall;
using lexbg::WaitFor;

// A worker whose stop waits only as long as a test wants.
class QuickStopSpell : public CEditorBkgndSpell {
public:
    QuickStopSpell(CLinkSpellcheckerToEditor& link, DWORD timeout) : CEditorBkgndSpell(link) {
        m_dwStopTimeout = timeout;
    }
};

class EditorBkgndSpell : public ::testing::Test {
protected:
    void SetUp() override { lexbg::UseAmericanEnglish(); }
};

const char kErrors[] = "This sentance has sevral errrors in it.";

TEST_F(EditorBkgndSpell, MarksEveryMisspelledWordAndClearsTheRest) {
    FakeLink link(kErrors);
    link.SetSel(1, 3);  // a selection, not a caret: every run is judged
    link.MarkText(0, 4, true);  // a stale mark on a correct word
    CEditorBkgndSpell spell(link);
    spell.SpellRun();
    ASSERT_TRUE(WaitFor([&] { return link.Calls().size() >= 15; })) << link.Calls().size();
    spell.SpellStop();
    EXPECT_FALSE(spell.IsRunning());
    EXPECT_EQ(link.MarkedWords(), (std::vector<std::string>{"sentance", "sevral", "errrors"}));
}

TEST_F(EditorBkgndSpell, LeavesTheRunAtTheCaretAlone) {
    FakeLink link("a wrold");
    link.SetSel(7, 7);
    CEditorBkgndSpell spell(link);
    spell.SpellRun();
    ASSERT_TRUE(WaitFor([&] { return link.Calls().size() >= 2; }));
    ::Sleep(150);  // time for another pass, which must not come
    spell.SpellStop();
    const std::vector<MarkCall> expected = {{0, 1, false}, {1, 2, false}};
    EXPECT_EQ(link.Calls(), expected);
}

TEST_F(EditorBkgndSpell, AChangeStartsTheScanAgainAtTheBeginning) {
    FakeLink link("fine words");
    link.SetSel(1, 2);
    CEditorBkgndSpell spell(link);
    spell.SpellRun();
    ASSERT_TRUE(WaitFor([&] { return link.Calls().size() == 3; }));
    ::Sleep(150);
    EXPECT_EQ(link.GetTextCount(), 1);  // no change, no new reading
    link.ClearCalls();
    link.SetText("more wrods here");
    spell._OnEnChangeEditor();
    ASSERT_TRUE(WaitFor([&] { return link.Calls().size() >= 5; }));
    spell.SpellStop();
    EXPECT_EQ(link.GetTextCount(), 2);
    EXPECT_EQ(link.Calls().front(), (MarkCall{0, 4, false}));
    EXPECT_EQ(link.MarkedWords(), std::vector<std::string>{"wrods"});
}

TEST_F(EditorBkgndSpell, InputHoldsTheWorkerBack) {
    FakeLink link("fine");
    link.SetSel(0, 1);
    CEditorBkgndSpell spell(link);
    spell.SpellRun();
    ASSERT_TRUE(WaitFor([&] { return link.Calls().size() == 1; }));
    // A change comes while the user keeps typing: each key holds the
    // worker back 30 ms, so the pass of 14 runs (some 30 ms without
    // input) does not get through in 300 ms.
    std::atomic<bool> typing{true};
    std::thread keys([&] {
        while (typing) {
            spell._OnEnMsgfilterEditor(nullptr, nullptr);
            ::Sleep(1);
        }
    });
    ::Sleep(20);
    link.ClearCalls();
    link.SetText(kErrors);
    spell._OnEnChangeEditor();
    ::Sleep(300);
    const size_t whileTyping = link.Calls().size();
    typing = false;
    keys.join();
    EXPECT_LT(whileTyping, 14u);
    // Once the input ends the pass goes on.
    EXPECT_TRUE(WaitFor([&] { return link.MarkedWords().size() == 3; }));
    spell.SpellStop();
}

TEST_F(EditorBkgndSpell, NoCallOnTheLinkOnceSpellStopHasReturned) {
    const std::string text = std::string(200, 'a') + " " + kErrors;
    FakeLink stopped(text);
    FakeLink destroyed(text);
    {
        CEditorBkgndSpell spell(stopped);
        CEditorBkgndSpell other(destroyed);
        spell.SpellRun();
        other.SpellRun();
        ASSERT_TRUE(WaitFor([&] { return !stopped.Calls().empty() && !destroyed.Calls().empty(); }));
        spell.SpellStop();
        stopped.Close();
    }  // the destructor stops the other
    destroyed.Close();
    ::Sleep(100);
    EXPECT_EQ(stopped.CallsAfterClose(), 0);
    EXPECT_EQ(destroyed.CallsAfterClose(), 0);
}

TEST_F(EditorBkgndSpell, AWorkerThatDoesNotEndInTimeIsLeftWithoutTheLink) {
    FakeLink link(kErrors);
    std::mutex blocked;
    std::unique_lock<std::mutex> hold(blocked);
    std::atomic<bool> inside{false};
    link.OnGetText([&] {
        inside = true;
        std::lock_guard<std::mutex> wait(blocked);  // until the test lets go
    });
    QuickStopSpell spell(link, 300);
    spell.SpellRun();
    ASSERT_TRUE(WaitFor([&] { return inside.load(); }));
    spell.SpellStop();  // gives up after 300 ms
    EXPECT_FALSE(spell.IsRunning());
    link.Close();
    hold.unlock();  // the worker's call returns...
    ::Sleep(200);
    EXPECT_EQ(link.CallsAfterClose(), 0);  // ...and it makes no other
    EXPECT_TRUE(link.Calls().empty());
}

// The rich-edit link calls the editor's thread by sent messages: a worker
// caught in one while that thread stops it must get its answer.
TEST_F(EditorBkgndSpell, StoppingAnswersTheWorkersCallsOnTheStoppingThread) {
    FakeLink link(kErrors);
    static std::atomic<int> answered;
    answered = 0;
    platform::testing::ControlParent::Options options;
    options.className = "LexBkgndStopWindow";
    options.proc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_APP) {
            ++answered;
            return 1;
        }
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    };
    platform::testing::ControlParent window(options);
    ASSERT_NE(window.Handle(), nullptr);
    std::atomic<bool> sending{false};
    link.OnGetText([&] {
        sending = true;
        ::SendMessageA(window.Handle(), WM_APP, 0, 0);
    });
    CEditorBkgndSpell spell(link);  // the full 30 s limit
    spell.SpellRun();
    ASSERT_TRUE(WaitFor([&] { return sending.load(); }));
    const auto start = std::chrono::steady_clock::now();
    spell.SpellStop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(answered, 1);
}

}  // namespace
