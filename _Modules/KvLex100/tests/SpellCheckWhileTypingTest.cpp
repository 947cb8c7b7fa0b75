// The line worker: each line is sent to the editor's window with the
// registered message and an event the window sets; the worker stops at the
// end of the text or wraps round, and Stop ends it even while the worker
// waits for the stopping thread to answer.
#include <platform/testing.h>

#include <afxwin.h>

#include "CRichEditCtrlProxy.h"
#include "CSpellCheckWhileTyping.h"
#include "LexFakeLink.h"

namespace {

using lexbg::WaitFor;

// The lines the window was given, and whether it answers.
std::vector<int> g_lines;
bool g_answer = true;

LRESULT CALLBACK CheckLineWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CSpellCheckWhileTyping::GetMsgCheckLine()) {
        g_lines.push_back(static_cast<int>(wParam));
        if (g_answer) ::SetEvent(reinterpret_cast<HANDLE>(lParam));
        return 0;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

// An editor of `lines` lines of ten characters, whose window is on the
// test's thread.
class FakeProxy : public CRichEditCtrlProxy {
public:
    FakeProxy(HWND hwnd, int lines) : CRichEditCtrlProxy(static_cast<CWnd*>(nullptr)), m_lines(lines) {
        m_wnd.Attach(hwnd);
    }
    ~FakeProxy() override { m_wnd.Detach(); }

    CWnd* GetWnd() override { return &m_wnd; }
    int LineFromChar(int nChar) override { return nChar / 10; }
    int LineIndex(int nLine) override { return nLine < m_lines ? nLine * 10 : -1; }
    LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        return ::SendMessageA(m_wnd.m_hWnd, message, wParam, lParam);
    }
    int GetLineCount() override { return m_lines; }
    int LineLength(int) override { return 10; }
    int GetLine(int, CString& text) override {
        text = "0123456789";
        return 10;
    }
    int GetTextLength() override { return m_lines * 10; }
    void GetSel(CHARRANGE& range) override { range = {0, 0}; }
    void SetSel(const CHARRANGE&) override {}
    CString GetSelText() override { return CString(); }
    void ReplaceSel(const char*, BOOL) override {}
    WORD GetSelectionType() override { return SEL_EMPTY; }
    DWORD GetSelectionCharFormat(CHARFORMAT2&) override { return 0; }
    BOOL SetSelectionCharFormat(CHARFORMAT2&) override { return FALSE; }
    DWORD GetEventMask() override { return 0; }
    DWORD SetEventMask(DWORD) override { return 0; }
    void HideSelection(BOOL) override {}
    int GetFirstVisibleLine() override { return 0; }
    BOOL GetModify() override { return FALSE; }
    void SetModify(BOOL) override {}

private:
    CWnd m_wnd;
    int m_lines;
};

class SpellCheckWhileTyping : public ::testing::Test {
protected:
    void SetUp() override {
        g_lines.clear();
        g_answer = true;
        platform::testing::ControlParent::Options options;
        options.className = "LexCheckLineWindow";
        options.proc = CheckLineWindow;
        m_window = std::make_unique<platform::testing::ControlParent>(options);
        ASSERT_NE(m_window->Handle(), nullptr);
        m_proxy = std::make_unique<FakeProxy>(m_window->Handle(), 5);
    }
    void TearDown() override {
        m_checker.Detach();
        m_proxy.reset();
        m_window.reset();
    }

    // Answers the worker's lines until it ends by itself.
    bool PumpUntilEnded() {
        return WaitFor([&] {
            platform::testing::PumpUntilIdle(20);
            return g_lines.size() >= 5 && m_checker.GetCurrentPos() == 40;
        });
    }

    std::unique_ptr<platform::testing::ControlParent> m_window;
    std::unique_ptr<FakeProxy> m_proxy;
    CSpellCheckWhileTyping m_checker;
};

TEST_F(SpellCheckWhileTyping, TheMessageIsRegisteredUnderItsName) {
    EXPECT_EQ(CSpellCheckWhileTyping::GetMsgCheckLine(), ::RegisterWindowMessageA("WM_CHECKLINE_20050616"));
    EXPECT_GE(CSpellCheckWhileTyping::GetMsgCheckLine(), 0xC000u);
}

TEST_F(SpellCheckWhileTyping, SendsEveryLineInTurnAndStopsAtTheEnd) {
    EXPECT_EQ(m_checker.Attach(m_proxy.get()), nullptr);
    EXPECT_EQ(static_cast<CRichEditCtrlProxy*>(m_checker), m_proxy.get());
    m_checker.Run(true, false, true);
    EXPECT_TRUE(m_checker.IsRunning());
    ASSERT_TRUE(PumpUntilEnded());
    m_checker.Stop();
    EXPECT_EQ(g_lines, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(m_checker.IsRunning());
}

TEST_F(SpellCheckWhileTyping, RunAtPosStartsAtTheLineOfThePosition) {
    m_checker.Attach(m_proxy.get());
    m_checker.RunAtPos(27);
    ASSERT_TRUE(WaitFor([&] {
        platform::testing::PumpUntilIdle(20);
        return g_lines.size() >= 3;
    }));
    m_checker.Stop();
    EXPECT_EQ(g_lines, (std::vector<int>{2, 3, 4}));
}

TEST_F(SpellCheckWhileTyping, WithoutStopAtEndItWrapsRound) {
    m_checker.Attach(m_proxy.get());
    m_checker.Run(false, false, true);
    ASSERT_TRUE(WaitFor([&] {
        platform::testing::PumpUntilIdle(20);
        return g_lines.size() >= 7;
    }));
    m_checker.Stop();
    EXPECT_EQ(std::vector<int>(g_lines.begin(), g_lines.begin() + 7), (std::vector<int>{0, 1, 2, 3, 4, 0, 1}));
}

TEST_F(SpellCheckWhileTyping, StopEndsAWorkerWaitingForTheStoppingThread) {
    m_checker.Attach(m_proxy.get());
    m_checker.Run(true, false, true);
    // The worker's first line is sent to this thread, which answers it
    // only while it stops the worker.
    ::Sleep(50);
    m_checker.Stop();
    EXPECT_FALSE(m_checker.IsRunning());
    EXPECT_EQ(g_lines.size(), 1u);
    // A window that never answers: only the stop request ends the wait.
    g_answer = false;
    g_lines.clear();
    m_checker.Run(true, false, true);
    ASSERT_TRUE(WaitFor([&] {
        platform::testing::PumpUntilIdle(20);
        return !g_lines.empty();
    }));
    m_checker.Stop();
    EXPECT_EQ(g_lines.size(), 1u);
}

TEST_F(SpellCheckWhileTyping, APausedWorkerSendsNothing) {
    m_checker.Attach(m_proxy.get());
    m_checker.Run(true, false, true);
    m_checker.Pause(true);  // the first line may be under way already
    platform::testing::PumpUntilIdle(100);
    const size_t before = g_lines.size();
    ::Sleep(100);
    platform::testing::PumpUntilIdle(100);
    EXPECT_EQ(g_lines.size(), before);
    EXPECT_LE(before, 2u);
    m_checker.Pause(false);
    ASSERT_TRUE(PumpUntilEnded());
    m_checker.Stop();
}

TEST_F(SpellCheckWhileTyping, ADisabledCheckerDoesNotRun) {
    m_checker.Attach(m_proxy.get());
    m_checker.Enable(false);
    m_checker.Run(true, false, true);
    m_checker.RunAtPos(0);
    EXPECT_FALSE(m_checker.IsRunning());
    m_checker.Enable(true);
    m_checker.Run(true, false, true);
    EXPECT_TRUE(m_checker.IsRunning());
    m_checker.Enable(false);  // stops it
    EXPECT_FALSE(m_checker.IsRunning());
    // Attaching another proxy stops the worker and answers the previous one.
    EXPECT_EQ(m_checker.Detach(), m_proxy.get());
}

}  // namespace
