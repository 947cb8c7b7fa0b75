// The engine's control procedure driven through MCTRCtlProc on real
// windows: the results it answers, the key path (message filter, KeyPress,
// busy documents, the error event), the mouse filter, help requests, and
// the engine state that creation, initialisation and destruction leave.
#include "WindowProcFixture.h"

#include "formats/ExtObj.h"
#include "layout/TextOut.h"
#include "model/HeadFoot.h"
#include "model/Notify.h"
#include "shell/EngineState.h"

#include <climits>
#include <cstring>

namespace {

using WindowProcTest = WindowProcFixture;

// Shift held as the keyboard gives it, for the duration of the object.
struct ShiftHeld {
    ShiftHeld() { platform::testing::KeyDown(VK_SHIFT); }
    // The release also runs when a failed ASSERT leaves the scope early, so Shift does not stay
    // down for the next test.
    ~ShiftHeld() { platform::testing::KeyUp(VK_SHIFT); }
};

TEST_F(WindowProcTest, ResultsOfTheMessagesAnsweredAtOnce) {
    RelayedControlWindow& w = Make();
    struct Case {
        UINT message;
        WPARAM wParam;
        int32_t result;
    } cases[] = {
        {WM_GETDLGCODE, 0, 135},  // arrows, Tab, all keys, characters
        {QLTM_WANTTAB, 9, 1},     // Tab with Shift up
        {QLTM_WANTTAB, 'A', 0},   // not Tab
        {WM_SETTEXT, 0, 0},
        {WM_GETTEXT, 10, 0},
        {WM_GETTEXTLENGTH, 0, 0},
        // A number no group owns answers 0 at the engine level, so both
        // messages answer 0.
        {QLTM_GETPROPERTY, 9999, 0},
        {QLTM_SETPROPERTY, 9999, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(w.Send(c.message, c.wParam), c.result) << c.message;
    // A nonzero engine result answers 1: ClearAll (19) refused while a
    // stream runs.
    int32_t value = 0;
    // The flag is set by hand in place of a real stream. The same property number answers 0 once
    // it is cleared, which ties the refusal to the flag and not to the number.
    w.Doc()->streamBusy = 1;
    EXPECT_EQ(w.Send(QLTM_GETPROPERTY, 19, reinterpret_cast<LPARAM>(&value)), 1);
    w.Doc()->streamBusy = 0;
    EXPECT_EQ(w.Send(QLTM_GETPROPERTY, 19, reinterpret_cast<LPARAM>(&value)), 0);
    {
        ShiftHeld shift;
        // The message carries just the key code 9, so the answer has to come from the keyboard's
        // Shift state.
        EXPECT_EQ(w.Send(QLTM_WANTTAB, 9), 0) << "Shift+Tab is left to the dialog";
    }
    // TabEnabled 0 (the settings block's Tab-key flag): no Tab wanted.
    w.Data()->tabKeyEnabled = 0;
    // The full answer 135 is 1 + 2 + 4 + 128; without DLGC_WANTTAB, which is 2, it is 133.
    EXPECT_EQ(w.Send(WM_GETDLGCODE), 133);
    EXPECT_EQ(w.Send(QLTM_WANTTAB, 9), 0);
}

TEST_F(WindowProcTest, KeyPressSeesTheFilteredCharacterAndShiftTabIsDropped) {
    RelayedControlWindow& w = Make();
    // This mask bit lets key messages through to the filter; without it onFilter would not run and
    // 'a' would stay 'a'.
    w.control->m_eventMask = 0x10000;
    w.control->m_controlId = 7;
    events_.onFilter = [](UINT&, WPARAM& wParam, LPARAM&) {
        if (wParam == 'a') wParam = 'b';
    };
    // The -1 is a marker: a character that reaches the keyboard handler turns it into 0, and one
    // dropped on the way leaves it at -1. It is set again before each send below.
    w.Data()->selMode = -1;
    w.Send(WM_CHAR, 'a', 1);
    ASSERT_EQ(events_.filtered.size(), 1u);
    EXPECT_EQ(events_.filtered[0].id, 7);
    EXPECT_EQ(events_.filtered[0].message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(events_.filtered[0].lParam, 1);
    ASSERT_EQ(events_.keyPresses.size(), 1u);
    EXPECT_EQ(events_.keyPresses[0], 'b') << "the host's wParam is what the control goes on with";
    // The key was handled: the empty selection cleared the selection cache.
    EXPECT_EQ(w.Data()->selMode, 0);

    // The host turns a character into Tab while Shift is held: dropped
    // before the keyboard handler.
    events_.onKeyPress = [](int16_t& key) { key = 9; };
    {
        ShiftHeld shift;
        w.Data()->selMode = -1;
        // The filter set above is still installed but leaves 'x' alone, so the Tab comes from
        // KeyPress. That puts the Shift+Tab check after the event.
        w.Send(WM_CHAR, 'x', 1);
        EXPECT_EQ(w.Data()->selMode, -1) << "dropped";
    }
    w.Data()->selMode = -1;
    w.Send(WM_CHAR, 'x', 1);
    EXPECT_EQ(w.Data()->selMode, 0) << "Tab without Shift goes on";
    // A host that answers 0 takes the character back.
    events_.onKeyPress = [](int16_t& key) { key = 0; };
    w.Data()->selMode = -1;
    w.Send(WM_CHAR, 'x', 1);
    EXPECT_EQ(w.Data()->selMode, -1) << "dropped";
}

TEST_F(WindowProcTest, TheFilterCanTurnTheMessageIntoAnother) {
    RelayedControlWindow& w = Make();
    w.control->m_eventMask = 0x10000;
    events_.onFilter = [](UINT& message, WPARAM&, LPARAM&) {
        if (message == WM_CHAR) message = WM_KEYDOWN;
    };
    w.Send(WM_CHAR, 'a', 1);
    // One record, not two: the message is not filtered again after the filter has changed it.
    EXPECT_EQ(events_.filtered.size(), 1u);
    EXPECT_TRUE(events_.keyPresses.empty()) << "a key-down fires no KeyPress";
}

TEST_F(WindowProcTest, FilterRecordsGoOutOnlyForTheMessagesTheMaskNames) {
    RelayedControlWindow& w = Make();
    struct Case {
        // The two bits work independently: 0x10000 admits key messages and 0x20000 mouse messages,
        // so 0x30000 gives one record of each kind.
        int32_t mask;
        size_t keyRecords, mouseRecords;
    } cases[] = {{0, 0, 0}, {0x10000, 1, 0}, {0x20000, 0, 1}, {0x30000, 1, 1}};
    for (const Case& c : cases) {
        w.control->m_eventMask = c.mask;
        events_.filtered.clear();
        w.Send(WM_KEYDOWN, 'A', 0);
        EXPECT_EQ(events_.filtered.size(), c.keyRecords) << c.mask;
        // Cleared between the two sends so that the key record is not counted as a mouse record.
        events_.filtered.clear();
        w.Send(WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));
        EXPECT_EQ(events_.filtered.size(), c.mouseRecords) << c.mask;
        if (c.mouseRecords) {
            // The position arrives still packed, x 5 in the low word and y 6 in the high word,
            // 0x00060005.
            EXPECT_EQ(events_.filtered[0].lParam, MAKELPARAM(5, 6));
        }
    }
}

TEST_F(WindowProcTest, KeysAreDroppedWhileAStreamRuns) {
    RelayedControlWindow& w = Make();
    w.Doc()->streamBusy = 1;
    w.Send(WM_CHAR, 'a', 1);
    EXPECT_TRUE(events_.keyPresses.empty());
    w.Doc()->streamBusy = 0;
    w.Send(WM_CHAR, 'a', 1);
    // A count of 1 also shows that the character sent while busy was discarded and not kept for
    // later.
    EXPECT_EQ(events_.keyPresses.size(), 1u);
}

// The engine's error kind set while a message is handled (here by the
// host's filter, standing in for an engine limit hit on the way).
TEST_F(WindowProcTest, AnErrorKindFiresTheErrorEventOnKeyMessagesOnly) {
    RelayedControlWindow& w = Make();
    // Both bits are on so that the filter, and with it the error kind, is triggered by the key
    // message and by the mouse message alike.
    w.control->m_eventMask = 0x30000;
    events_.onFilter = [](UINT&, WPARAM&, LPARAM&) { g_errorKind = kErrTooManyParagraphs; };
    // The error reaches the host through the event alone; the message itself still answers 0.
    EXPECT_EQ(w.Send(WM_KEYDOWN, 'A', 0), 0);
    ASSERT_EQ(events_.errors.size(), 1u);
    EXPECT_EQ(events_.errors[0].first, 15101);
    EXPECT_EQ(events_.errors[0].second, "TOO MANY PARAGRAPHS");
    // A mouse message (like a property call) leaves it unreported.
    events_.errors.clear();
    EXPECT_EQ(w.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3)), 0);
    EXPECT_TRUE(events_.errors.empty());
    // The next call starts without the old kind.
    events_.onFilter = nullptr;
    // The mouse message above set the kind without reporting it. With the filter gone, an event
    // here could come only from that leftover, so this checks that the kind is cleared on entry.
    w.Send(WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(events_.errors.empty());
}

TEST_F(WindowProcTest, AHostThatDestroysTheControlInTheErrorEventStopsTheKeyPath) {
    RelayedControlWindow& w = Make();
    // A second run-mode control gives the live list an entry that must survive the removal of the
    // first.
    RelayedControlWindow& other = Make(2, {40, 200, 240, 260});
    w.control->m_eventMask = 0x10000;
    events_.onFilter = [](UINT&, WPARAM&, LPARAM&) { g_errorKind = kErrNoMemory; };
    // The callback nulls the members of w, so the call and the lookup below work from these
    // copies.
    CQLT32Ctrl* control = w.control;
    HWND window = w.hwnd;
    events_.onError = [&](int32_t) {
        // The window is destroyed before the control is deleted, because the relay passes
        // WM_DESTROY to the control. Nulling both members then keeps the wrapper's destructor from
        // destroying and deleting them a second time.
        DestroyWindow(window);
        delete control;
        w.control = nullptr;
        w.hwnd = nullptr;
    };
    // The control no longer exists when the event returns, so the key path has to leave without
    // using it again.
    EXPECT_EQ(MCTRCtlProc(control, window, WM_KEYDOWN, 'A', 0), 0);
    EXPECT_EQ(FindLiveControl(control), -1);
    // FindLiveControl answers a position in the list, or -1 when the control is not there.
    // Position 0 means that no entry of the deleted control is left in front of this one.
    EXPECT_EQ(FindLiveControl(other.control), 0) << "the other control lives on";
}

TEST_F(WindowProcTest, HelpIsOpenedInDesignModeOnly) {
    struct Case {
        WPARAM request;
        UINT command;
        ULONG_PTR context;
    } cases[] = {{0x0501, HELP_CONTEXT, 1005}, {0x0302, HELP_CONTEXT, 2003}, {0x0003, HELP_CONTENTS, 0}};
    for (const Case& c : cases) {
        UINT command = 0;
        // Starts at a value that no case expects, so a context left unwritten shows up, also in
        // the case that expects 0.
        ULONG_PTR context = 99;
        TEXTCTX::HelpTopic(c.request, &command, &context);
        EXPECT_EQ(command, c.command) << c.request;
        EXPECT_EQ(context, c.context) << c.request;
    }
    // The help file is not shipped: the request reaches the help call,
    // which reports it missing; in run mode there is no call at all.
    RelayedControlWindow& design = Make(1);
    SetLastError(0);
    design.Send(QLTM_HELP, 0x0501);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    RelayedControlWindow& run = Make(2, {40, 200, 240, 260});
    // The design-mode call left its error behind. Cleared here, the value stays 0 only if run mode
    // makes no failing help call.
    SetLastError(0);
    run.Send(QLTM_HELP, 0x0501);
    EXPECT_EQ(GetLastError(), 0u);
}

TEST_F(WindowProcTest, CreationAndInitialisationLeaveTheStartingValues) {
    RelayedControlWindow& w = Make();
    TEXT* doc = w.Doc();
    CONTROLDATA* data = w.Data();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->colourTable, nullptr);
    // Equal contents at a different address: a document can change its colours without touching
    // the fixed table.
    EXPECT_EQ(std::memcmp(doc->colourTable, kFixedColourTable, sizeof kFixedColourTable), 0);
    EXPECT_NE(doc->colourTable, kFixedColourTable) << "a private copy";
    EXPECT_EQ(doc->tagReadSelect, 1);
    EXPECT_EQ(doc->limitFontColors, 1);
    EXPECT_NE(doc->lastNotified, nullptr);
    EXPECT_EQ(doc->bulletIndent, 360);
    EXPECT_EQ(doc->colourControl, 2);
    EXPECT_EQ(doc->pageHeight, INT_MAX);
    EXPECT_EQ(doc->objectCode, 64);
    EXPECT_EQ(w.control->m_selFType, 4);
    EXPECT_EQ(w.control->m_F2ON, -1);
    EXPECT_EQ(w.control->m_F3ON, -1);
    EXPECT_EQ(data->tabKeyEnabled, -1);
    EXPECT_EQ(data->changeEventMask, 3);
    EXPECT_EQ(data->showHidden, 1);
    ASSERT_NE(data->staging, nullptr);
    // The document reset of initialisation.
    EXPECT_EQ(doc->editScaleNum, 3);
    EXPECT_EQ(doc->editScaleDen, 4);
    // An empty document has one paragraph of no characters, not zero paragraphs.
    EXPECT_EQ(doc->parCount, 1);
    EXPECT_EQ(ParAt(doc, 0)->charCount, 0);
    ASSERT_NE(doc->headFoot, nullptr);
    EXPECT_EQ(doc->fontTable, &g_fontTable);
    // SetUp emptied the shared table, so the records counted here were added while this control
    // was set up.
    EXPECT_GT(g_fontTable.count, 0);
    EXPECT_EQ(data->dpLeftIndent, 15);
    EXPECT_EQ(data->formatPaste, -1);
    EXPECT_EQ(doc->window, w.hwnd);
    EXPECT_FALSE(w.control->IsModified());
    // Scroll bars hidden; a run-mode control is live and the timer runs.
    EXPECT_EQ(GetWindowLongA(w.hwnd, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
    EXPECT_EQ(data->vBarShown, 0);
    // The first live control takes position 0. The timer check after it relies on SetUp having
    // stopped any earlier timer.
    EXPECT_EQ(FindLiveControl(w.control), 0);
    EXPECT_NE(g_liveTimer, 0u);
    // A design-mode control never enters the list.
    RelayedControlWindow& design = Make(1, {40, 200, 240, 260});
    EXPECT_EQ(FindLiveControl(design.control), -1);
}

TEST_F(WindowProcTest, DestructionReleasesTheEngineStateAndTheLastControlStopsTheTimer) {
    RelayedControlWindow& w = Make();
    ASSERT_NE(g_liveTimer, 0u);
    // Set by hand as if a modal loop were running, so that the 0 below shows destruction resetting
    // it.
    g_modalLoopRunning = 1;
    DestroyWindow(w.hwnd);
    // DestroyWindow ends the engine state but not the control object, which w still owns. Its
    // control data therefore stays readable, with doc and staging null.
    EXPECT_EQ(w.Data()->doc, nullptr);
    EXPECT_EQ(w.Data()->staging, nullptr);
    EXPECT_EQ(FindLiveControl(w.control), -1);
    EXPECT_EQ(g_modalLoopRunning, 0);
    EXPECT_EQ(g_liveTimer, 0u) << "no live control is left to restart it";
    // A later call of a design-mode control does not start it either; the
    // next control initialised does.
    RelayedControlWindow& design = Make(1);
    design.Send(QLTM_REFRESH, 0);
    EXPECT_EQ(g_liveTimer, 0u);
    Make(2, {40, 200, 240, 260});
    EXPECT_NE(g_liveTimer, 0u);
}

TEST_F(WindowProcTest, ResetDocumentStartsAgainFromOneEmptyParagraph) {
    RelayedControlWindow& w = Make();
    TEXTCTX ctx(w.control, w.hwnd);
    ctx.InsertString("Hello", 15, 0, nullptr, 0);
    // The split falls behind the fifth and last character, so the second paragraph starts out
    // empty.
    ctx.SplitParagraph(0, 5);
    ASSERT_EQ(w.Doc()->parCount, 2);
    // Scroll position, horizontal origin and header get values other than their starting ones, so
    // that the reset has something to undo in each.
    w.Doc()->vScroll = 300;
    w.Data()->hOrigin = 45;
    w.Doc()->headFoot->SetHeader(0, "{\\rtf1 h}");
    ctx.ResetDocument(0);
    EXPECT_EQ(w.Doc()->parCount, 1);
    EXPECT_EQ(ParAt(w.Doc(), 0)->charCount, 0);
    EXPECT_EQ(w.Doc()->vScroll, 0);
    EXPECT_EQ(w.Data()->hOrigin, 0);
    EXPECT_EQ(w.Doc()->headFoot->Header(0), nullptr);
    // The insertion and the split must not remain undoable, since the text they refer to is gone.
    EXPECT_EQ(w.Doc()->undo.head, nullptr);
    EXPECT_TRUE(TextPosEqual(w.Doc()->cursor, TEXTPOS{0, 0, nullptr}));
}

TEST_F(WindowProcTest, FocusOnAProtectedTextSelectsItAll) {
    RelayedControlWindow& w = Make();
    {
        TEXTCTX ctx(w.control, w.hwnd);
        // Builds two paragraphs, "Hello" and "World", so that selecting everything means from
        // paragraph 0, character 0 to paragraph 1, character 5.
        ctx.InsertString("Hello", 15, 0, nullptr, 0);
        ctx.SplitParagraph(0, 5);
        ctx.SetCursor(1, 0, 0);
        ctx.InsertString("World", 15, 0, nullptr, 0);
        ctx.SetCursor(0, 2, 0);
    }
    struct Case {
        int32_t level;
        TEXTPOS start, end;
    } cases[] = {{0, {0, 2, nullptr}, {0, 2, nullptr}}, {1, {0, 0, nullptr}, {1, 5, nullptr}},
                 {-1, {0, 0, nullptr}, {1, 5, nullptr}}};
    for (const Case& c : cases) {
        {
            TEXTCTX ctx(w.control, w.hwnd);
            // Puts the cursor back each round, because a protected case leaves the whole text
            // selected.
            ctx.SetCursor(0, 2, 0);
        }
        w.Doc()->writeProtect = c.level;
        w.Send(WM_SETFOCUS);
        EXPECT_TRUE(TextPosEqual(w.Doc()->selStart, c.start)) << c.level;
        EXPECT_TRUE(TextPosEqual(w.Doc()->selEnd, c.end)) << c.level;
        EXPECT_EQ(w.control->m_hasFocus, 1);
        w.Send(WM_KILLFOCUS);
        EXPECT_EQ(w.control->m_hasFocus, 0);
    }
}

TEST_F(WindowProcTest, SizeRecordsTheClientArea) {
    RelayedControlWindow& w = Make();
    // WM_SIZE reaches the control through the relay before this call returns, so no pumping is
    // needed.
    SetWindowPos(w.hwnd, nullptr, 0, 0, 300, 120, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    // The expected size is read back from the window and not taken from the 300 by 120 asked for,
    // since a client area can be smaller than its window.
    GetClientRect(w.hwnd, &client);
    EXPECT_EQ(w.Data()->clientWidth, client.right);
    EXPECT_EQ(w.Data()->clientHeight, client.bottom);
    EXPECT_EQ(w.Doc()->clientWidth, client.right);
    EXPECT_EQ(w.Doc()->clientHeight, client.bottom);
    EXPECT_EQ(w.control->m_resized, 1);
}

TEST_F(WindowProcTest, InsertingAnObjectPutsOneObjectCharacterAtTheCursor) {
    RelayedControlWindow& w = Make();
    {
        TEXTCTX ctx(w.control, w.hwnd);
        ctx.InsertString("ab", 15, 0, nullptr, 0);
        // The cursor stands between 'a' and 'b', which tells an insertion at the cursor from one
        // at either end.
        ctx.SetCursor(0, 1, 0);
    }
    EXPECT_EQ(w.Send(QLTM_INSERTOBJECT, 0, 0), 0) << "a null object is ignored";
    ASSERT_EQ(ParAt(w.Doc(), 0)->charCount, 2);
    auto* object = new EXTOBJ();
    w.Send(QLTM_INSERTOBJECT, 0, reinterpret_cast<LPARAM>(object));
    const TEXTPAR* par = ParAt(w.Doc(), 0);
    // Two characters and the object make three: 'b' moves from index 1 to 2, and the cursor goes
    // from 1 to 2, just behind the object.
    ASSERT_EQ(par->charCount, 3);
    EXPECT_EQ(par->text[0], 'a');
    EXPECT_EQ(par->text[2], 'b');
    EXPECT_EQ(w.Doc()->cursor.chr, 2);
}

}  // namespace

namespace {

using WindowProcLoopTest = WindowProcFixture;

TEST_F(WindowProcLoopTest, TheDragLoopFollowsTheMouseUntilTheButtonIsReleased) {
    RelayedControlWindow& w = Make();
    // The loop gives up when the focus is elsewhere, so the window needs it before the loop
    // starts.
    SetFocus(w.hwnd);
    w.Data()->mouseDrag = 1;
    // The whole drag is queued beforehand, because the send below does not return until the loop
    // has ended.
    PostMessageA(w.hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 12));
    // The x of -5 lies left of the client area. It travels as the 16-bit value 0xFFFB, and
    // GET_X_LPARAM restores the sign.
    PostMessageA(w.hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-5, 40));
    PostMessageA(w.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(-5, 40));
    PostMessageA(w.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(90, 90));  // after the release: not the loop's
    w.Send(QLTM_DRAGLOOP);
    EXPECT_EQ(w.Data()->mouseDrag, 0);
    EXPECT_EQ(GET_X_LPARAM(g_lastDragPoint), -5);
    EXPECT_EQ(GET_Y_LPARAM(g_lastDragPoint), 40);
    MSG left{};
    // Finding the move proves that the loop stopped at the button release. PM_REMOVE takes it out,
    // so the second part starts without it.
    EXPECT_TRUE(PeekMessageA(&left, w.hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    // Without the drag flag there is no loop.
    PostMessageA(w.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    w.Send(QLTM_DRAGLOOP);
    EXPECT_TRUE(PeekMessageA(&left, w.hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
}

TEST_F(WindowProcLoopTest, TheDragLoopEndsWhenTheFocusIsElsewhere) {
    RelayedControlWindow& w = Make();
    RelayedControlWindow& other = Make(2, {40, 200, 240, 260});
    SetFocus(other.hwnd);
    w.Data()->mouseDrag = 1;
    PostMessageA(w.hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, 4));
    // No button release is queued, so the missing focus is what has to end this loop.
    w.Send(QLTM_DRAGLOOP);
    EXPECT_EQ(w.Data()->mouseDrag, 0);
}

TEST_F(WindowProcLoopTest, TheDragLoopStopsTouchingAControlWhoseWindowWentAway) {
    RelayedControlWindow& w = Make();
    SetFocus(w.hwnd);
    w.Data()->mouseDrag = 1;
    PostMessageA(w.hwnd, WM_CLOSE, 0, 0);  // the default handling destroys the window
    w.Send(QLTM_DRAGLOOP);
    EXPECT_FALSE(IsWindow(w.hwnd));
    // The control object outlives its window here, so its data can still be read. The drag flag
    // stays at 1, whereas an ordinary end of the loop sets it to 0.
    EXPECT_EQ(w.Data()->doc, nullptr);
    EXPECT_EQ(w.Data()->mouseDrag, 1) << "left alone once the control was gone";
}

TEST_F(WindowProcLoopTest, TheModalLoopDispatchesUntilTheFocusGoesAndRunsOnceAtATime) {
    RelayedControlWindow& w = Make();
    SetFocus(w.hwnd);
    // The order in the queue matters: 'q' is dispatched, the focus message ends the loop, and 'r'
    // stays behind for the checks below.
    PostMessageA(w.hwnd, WM_CHAR, 'q', 1);
    PostMessageA(w.hwnd, WM_KILLFOCUS, 0, 0);
    PostMessageA(w.hwnd, WM_CHAR, 'r', 1);  // after the loop
    w.Send(QLTM_MODALLOOP);
    ASSERT_EQ(events_.keyPresses.size(), 1u);
    EXPECT_EQ(events_.keyPresses[0], 'q');
    EXPECT_EQ(g_modalLoopRunning, 0);
    // While one loop runs another does not start.
    g_modalLoopRunning = 1;
    w.Send(QLTM_MODALLOOP);
    // The 'r' is still waiting, so a second loop would have raised the count to 2.
    EXPECT_EQ(events_.keyPresses.size(), 1u);
    g_modalLoopRunning = 0;
    platform::testing::PumpUntilIdle(200);
    // The ordinary pump now delivers 'r', which shows that it was left in the queue and not lost.
    EXPECT_EQ(events_.keyPresses.size(), 2u);
}

struct ReleaseRecordingObject : EXTOBJ {
    int* releases;
    explicit ReleaseRecordingObject(int* count) : releases(count) {}
    // Counts the call without passing it to the base class, so the object can live on the test's
    // stack.
    void Release() override { ++*releases; }
};

TEST_F(WindowProcLoopTest, TheDeferredReleaseRunsOnTheObjectGiven) {
    RelayedControlWindow& w = Make();
    int releases = 0;
    ReleaseRecordingObject object(&releases);
    EXPECT_EQ(w.Send(QLTM_RELEASEOBJECT, 0, reinterpret_cast<LPARAM>(&object)), 0);
    EXPECT_EQ(releases, 1);
    // A null object is passed over, and the count stays at 1.
    w.Send(QLTM_RELEASEOBJECT, 0, 0);
    EXPECT_EQ(releases, 1);
}

TEST_F(WindowProcLoopTest, RefreshShowsTheScrollBarsAsRecordedUnlessBusy) {
    RelayedControlWindow& w = Make();
    // Shows the bar directly through Windows, while the control still records it as hidden. A
    // refresh that runs must therefore take it away again.
    ShowScrollBar(w.hwnd, SB_VERT, TRUE);
    w.Doc()->streamBusy = 1;
    w.Send(QLTM_REFRESH, 0);
    EXPECT_NE(GetWindowLongA(w.hwnd, GWL_STYLE) & WS_VSCROLL, 0) << "busy: nothing happens";
    w.Doc()->streamBusy = 0;
    w.Send(QLTM_REFRESH, 0);
    EXPECT_EQ(GetWindowLongA(w.hwnd, GWL_STYLE) & WS_VSCROLL, 0);
    // 1 also starts the timer when none runs.
    StopLiveTimer();
    w.Send(QLTM_REFRESH, 1);
    EXPECT_NE(g_liveTimer, 0u);
}

TEST_F(WindowProcLoopTest, TheCursorFollowsMousePointerInRunModeOverTheClientArea) {
    RelayedControlWindow& w = Make();
    struct Case {
        int16_t pointer;
        LPCSTR cursor;
    } cases[] = {{0, IDC_ARROW}, {1, IDC_ARROW}, {2, IDC_CROSS},     {3, IDC_IBEAM},    {4, IDC_ARROW},
                 {5, IDC_SIZEALL}, {6, IDC_SIZENESW}, {7, IDC_SIZENS}, {8, IDC_SIZENWSE}, {9, IDC_SIZEWE},
                 {10, IDC_UPARROW}, {11, IDC_WAIT}, {40, IDC_ARROW}};
    for (const Case& c : cases) {
        w.control->m_mousePointer = c.pointer;
        // Emptied before each case; otherwise an arrow left from one case could satisfy the next
        // one that expects an arrow.
        SetCursor(nullptr);
        w.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(w.hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // LoadCursorA answers the same shared handle each time for a system cursor, so comparing
        // handles is enough.
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, c.cursor)) << c.pointer;
    }
    // Outside the client area, or in design mode, the engine leaves it.
    SetCursor(nullptr);
    // The hit-test code sits in the low word of lParam. The pointer value is still 40, which set
    // an arrow over the client area, so a null cursor shows that the code decides.
    w.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(w.hwnd), MAKELPARAM(HTCAPTION, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), nullptr);
    w.control->SetRunMode(1);
    w.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(w.hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), nullptr);
}

}  // namespace
