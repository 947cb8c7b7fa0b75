// The pool of hidden editors: loans by kind, the order editors come back
// in, what a loan resets, the editors' windows, loans refused off the
// user-interface thread, and the pool purged at process exit.
#include "PoolTestSupport.h"

#include "RTFEngine.h"
#include "RichQlt.h"
#include "RichTextEditorQlt.h"
#include "resource.h"

#include <platform/registry_testing.h>
#include <platform/test_paths.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using FLAGS = IRichTextEditor::FLAGS;

constexpr FLAGS kMulti = IRichTextEditor::FLAGS_NONE;
constexpr FLAGS kSingle = IRichTextEditor::FLAGS_SINGLELINE;
constexpr FLAGS kNeedsControl = IRichTextEditor::FLAGS_NEEDS_CONTROL;
constexpr FLAGS kPlainSelType = IRichTextEditor::FLAGS_PLAIN_SELTYPE;

CRichEditAllocator& Pool() { return CRichEditAllocator::Get(); }

// The pool's protected window test, reached from a test.
struct PoolProbe : CRichEditAllocator {
    using CRichEditAllocator::WindowStillEngaged;
};

class IdleFocusTarget final : public IRichTextEditor::CEventTarget {
public:
    void IRichTextEditor_OnSetFocus(IRichTextEditor*) override {}
};

}  // namespace

TEST_F(PoolTest, LoansOfOneKindGetTheirOwnEditorsAndFreedOnesComeBackOldestFirst) {
    IRichTextEditor* first = Pool().Allocate(kMulti);
    IRichTextEditor* second = Pool().Allocate(kMulti);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);

    Pool().Free(second);
    Pool().Free(first);
    EXPECT_EQ(Pool().Allocate(kMulti), first);
    EXPECT_EQ(Pool().Allocate(kMulti), second);
    // Both are on loan again, so a third loan makes a third editor.
    IRichTextEditor* third = Pool().Allocate(kMulti);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
}

TEST_F(PoolTest, AFreedEditorServesExactlyTheLoansOfItsKind) {
    // The bit that asks for the control object is no kind: it is taken off
    // before matching, and no editor carries it.
    struct Row {
        FLAGS made, asked;
        bool same;
    };
    const Row rows[] = {
        {kMulti, kNeedsControl, true},
        {kNeedsControl, kMulti, true},
        {kMulti, kSingle, false},
        {kSingle, kMulti, false},
        {kMulti, kPlainSelType, false},
        {kPlainSelType, static_cast<FLAGS>(kPlainSelType | kNeedsControl), true},
        {kSingle, static_cast<FLAGS>(kSingle | kNeedsControl), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "made 0x" << std::hex << row.made << ", asked 0x" << row.asked);
        IRichTextEditor* made = Pool().Allocate(row.made);
        EXPECT_EQ(made->GetFlags(), row.made & ~kNeedsControl);
        Pool().Free(made);
        IRichTextEditor* lent = Pool().Allocate(row.asked);
        EXPECT_EQ(lent == made, row.same);
        EXPECT_EQ(lent->GetFlags(), row.asked & ~kNeedsControl);
        Pool().Free(lent);
    }
}

TEST_F(PoolTest, FreeingAForeignEditorOrAFreeOneChangesNothing) {
    IRichTextEditor* lent = Pool().Allocate(kMulti);
    CRichTextEditor_QLT foreign(kMulti);
    Pool().Free(&foreign);
    // Still on loan: the next loan is another editor.
    IRichTextEditor* other = Pool().Allocate(kMulti);
    EXPECT_NE(other, lent);

    Pool().Free(lent);
    Pool().Free(lent);
    // Free once, lent once.
    EXPECT_EQ(Pool().Allocate(kMulti), lent);
    EXPECT_NE(Pool().Allocate(kMulti), lent);
}

TEST_F(PoolTest, ALoanStartsFromAFreshEditorWhateverTheLastBorrowerLeft) {
    IRichTextEditor* editor = Pool().Allocate(kMulti);
    IdleFocusTarget target;
    editor->SetRTF("{\\rtf1\\ansi\\b left behind\\b0\\par}");
    editor->SetEventTarget(&target);
    editor->EnableRealTimeSpellCheck(TRUE);
    Pool().Free(editor);

    ASSERT_EQ(Pool().Allocate(kMulti), editor);
    EXPECT_EQ(editor->GetTextLength(), 0);
    EXPECT_EQ(editor->GetASCII(), "");
    EXPECT_EQ(editor->GetEventTarget(), nullptr);
    EXPECT_FALSE(editor->EnableRealTimeSpellCheck(FALSE));
}

// The conversions of two loans in a row, in a process that has read no RTF
// before (the test runs in a child process of its own), as
// "<kind>: <first> | <second>" lines on the standard error.  The first RTF
// read of a process would lay the text out at the reader's own width.
static void ReportTwoLoansInARow() {
    const char* rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 Team \\b lead\\b0 in a project of "
                      "eleven people who wrote the first release of the order system in nine months\\par}";
    auto convert = [&](FLAGS flags) {
        CRTFEngine engine(flags);
        engine.Get().SetRTF(rtf);
        CString result = engine.Get().GetRTF();
        result.Replace("\n", " ");
        result.AppendFormat(" / %d lines", engine.Get().GetRichQlt()->GetLineCount());
        return result;
    };
    for (FLAGS flags : {kMulti, kSingle}) {
        const CString first = convert(flags);
        const CString second = convert(flags);
        std::fprintf(stderr, "%s: %s\n", flags == kSingle ? "single" : "multi",
                     first == second ? "same" : (const char*)(first + " | " + second));
    }
}

TEST_F(PoolTest, TwoLoansInARowGiveWhatOneGives) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ReportTwoLoansInARow();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "multi: same\nsingle: same");
    GTEST_FLAG_SET(death_test_style, style);
    // And the width is the one a fresh multi-line editor has.
    CRTFEngine engine(kMulti);
    engine.Get().SetRTF("{\\rtf1\\ansi wide\\par}");
    EXPECT_NE(engine.Get().GetRTF().Find("\\paperw10800 "), -1);
}

TEST_F(PoolTest, EditorsAreHiddenChildrenOfTheMainWindow) {
    IRichTextEditor* editor = Pool().Allocate(kMulti);
    ASSERT_TRUE(::IsWindow(editor->GetSafeHwnd()));
    EXPECT_EQ(editor->GetParent(), &parent_);
    EXPECT_FALSE(editor->IsWindowVisible());
    EXPECT_EQ(editor->GetStyle() & (WS_CHILD | WS_TABSTOP | WS_VISIBLE), DWORD(WS_CHILD | WS_TABSTOP));
    EXPECT_TRUE(editor->GetExStyle() & WS_EX_CONTROLPARENT);
    EXPECT_EQ(editor->GetDlgCtrlID(), 1);
    CRect rect;
    editor->GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(100, 100));
    EXPECT_TRUE(::IsWindow(editor->GetRichQlt()->GetSafeHwnd()));
}

TEST_F(PoolTest, WithoutAMainWindowEditorsAreHiddenTopLevelWindowsThatStillConvert) {
    app_->m_pMainWnd = nullptr;
    IRichTextEditor* editor = Pool().Allocate(kMulti);
    ASSERT_TRUE(::IsWindow(editor->GetSafeHwnd()));
    EXPECT_EQ(editor->GetParent(), nullptr);
    EXPECT_FALSE(editor->GetStyle() & WS_CHILD);
    EXPECT_FALSE(editor->IsWindowVisible());
    Pool().Free(editor);
    EXPECT_EQ(CRTFEngine::RTFToASCII("{\\rtf1\\ansi no main window\\par}"), "no main window\r\n");
}

TEST_F(PoolTest, AnEditorWhoseWindowWasDestroyedIsMadeAgainWhenLent) {
    IRichTextEditor* editor = Pool().Allocate(kMulti);
    editor->DestroyWindow();
    Pool().Free(editor);
    IRichTextEditor* lent = Pool().Allocate(kMulti);
    ASSERT_TRUE(::IsWindow(lent->GetSafeHwnd()));
    lent->SetRTF("{\\rtf1\\ansi again\\par}");
    EXPECT_EQ(lent->GetASCII(), "again\r\n");
}

TEST_F(PoolTest, ALoanWhoseControlCannotBeMadeIsRefusedAndLeavesNothingBehind) {
    // A registry in which the control is not found.
    const std::filesystem::path empty = dir_ / "no-control";
    std::filesystem::create_directories(empty);
    ::setenv("CVDESK_MACHINE_REGISTRY_DIR", empty.c_str(), 1);
    PlatformRegistryReset();
    bool refused = false;
    try {
        Pool().Allocate(kMulti);
    } catch (CResourceException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);

    ::setenv("CVDESK_MACHINE_REGISTRY_DIR", platform::testing::BuildPath("CVDESK_BUILD_REGISTRY"), 1);
    PlatformRegistryReset();
    EXPECT_EQ(CRTFEngine::RTFToASCII("{\\rtf1\\ansi found again\\par}"), "found again\r\n");
}

TEST_F(PoolTest, ALoanOnAnotherThreadIsRefused) {
    IRichTextEditor* mine = Pool().Allocate(kMulti);
    Pool().Free(mine);

    std::string message;
    bool refused = false, lent = false;
    std::thread worker([&] {
        try {
            IRichTextEditor* editor = Pool().Allocate(kMulti);
            lent = editor != nullptr;
        } catch (CException* e) {
            refused = e->IsKindOf(RUNTIME_CLASS(CNotSupportedException));
            char text[256] = {};
            e->GetErrorMessage(text, sizeof text);
            message = text;
            e->Delete();
        }
    });
    worker.join();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(lent);
    EXPECT_EQ(message, "The rich-text editors can be used only on the user-interface thread.");
    // The refused loan took nothing: the free editor is still there.
    EXPECT_EQ(Pool().Allocate(kMulti), mine);
}

TEST_F(PoolTest, WindowStillEngagedLooksAtTheWindowAndEveryWindowBelowIt) {
    CWnd outer, inner, leaf;
    ASSERT_TRUE(outer.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent_, 7));
    ASSERT_TRUE(inner.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), &outer, 8));
    ASSERT_TRUE(leaf.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 30, 30), &inner, 9));
    parent_.SetFocus();
    ::ReleaseCapture();
    EXPECT_FALSE(PoolProbe::WindowStillEngaged(&outer));
    EXPECT_FALSE(PoolProbe::WindowStillEngaged(nullptr));

    leaf.SetFocus();
    EXPECT_TRUE(PoolProbe::WindowStillEngaged(&outer));
    parent_.SetFocus();

    leaf.SetCapture();
    EXPECT_TRUE(PoolProbe::WindowStillEngaged(&outer));
    EXPECT_TRUE(PoolProbe::WindowStillEngaged(&leaf));
    ::ReleaseCapture();
    EXPECT_FALSE(PoolProbe::WindowStillEngaged(&inner));
    // The active window is the test window itself.
    EXPECT_TRUE(PoolProbe::WindowStillEngaged(&parent_));
    outer.DestroyWindow();
}

// The pool of a process that ends with editors in it, lent and free,
// destroys them all on the way out.  The check runs in an exit handler
// registered before the pool is first used, so that it runs after the
// pool's own destruction; under the leak checker the child also fails when
// anything of the editors was left behind.
namespace {

std::vector<HWND> g_exitWindows;

void ReportEditorsAtExit() {
    int alive = 0;
    for (HWND hWnd : g_exitWindows)
        if (::IsWindow(hWnd)) ++alive;
    std::fprintf(stderr, "editors at exit: %zu made, %d alive\n", g_exitWindows.size(), alive);
}

}  // namespace

TEST_F(PoolTest, ThePoolIsPurgedAtExit) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(ReportEditorsAtExit);
            CRTFEngine kept(kMulti);
            IRichTextEditor* single = CRichEditAllocator::Get().Allocate(kSingle);
            { CRTFEngine freed(kPlainSelType); g_exitWindows.push_back(freed.Get().GetSafeHwnd()); }
            g_exitWindows.push_back(kept.Get().GetSafeHwnd());
            g_exitWindows.push_back(single->GetSafeHwnd());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "editors at exit: 3 made, 0 alive");
    GTEST_FLAG_SET(death_test_style, style);
}
