/*
 * Checks how the engine tells its host about errors, changed states and resize requests, and how
 * it finds a control, a registered class or a top-level window from what it is given. The cases on
 * a control mostly attach a recording event sink or a fake dispatch object, call a function and
 * compare its result with what arrived. The change tests share a fixture that runs one reporting
 * pass and returns the reported kinds in order. The pending error kind, the notifying flag, the
 * live-control list and the diagnostic observer are process-wide, so tests set them up before
 * relying on them.
 */
#include "model/Notify.h"
#include "model/Diagnostics.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"
#include "tests/QltTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Kinds 14 and -1 lie just outside the table on either side and must fall back to the entry of
// kind 0, so a bad kind gives a usable row.
TEST(NotifyErrorTest, TheErrorTableHoldsEveryCodeAndText) {
    struct Row {
        int32_t kind, code;
        const char* text;
    } rows[] = {
        {0, 0, "NOERROR"},
        {1, 15000, "User Defined Error"},
        {2, 15001, "NOT ENOUGH MEMORY"},
        {3, 15002, "NOT ENOUGH GDI MEMORY"},
        {4, 15003, "CAN'T CREATE DEVICE CONTEXT"},
        {5, 15101, "TOO MANY PARAGRAPHS"},
        {6, 15102, "TOO MANY CHARACTERS"},
        {7, 15103, "TOO MANY LINES"},
        {8, 15104, "TOO MANY WORDS"},
        {9, 15105, "TOO MANY FONTS"},
        {10, 15201, "TOO LARGE FONT"},
        {11, 15301, "QLT PARSE ERROR"},
        {12, 15302, "UNSUPPORTED RTF FEATURE"},
        {13, 15303, "Incorrect File Name"},
        {14, 0, "NOERROR"},
        {-1, 0, "NOERROR"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ErrorTableEntry(row.kind).code, row.code) << row.kind;
        EXPECT_STREQ(ErrorTableEntry(row.kind).text, row.text) << row.kind;
    }
}

TEST(NotifyErrorTest, AFailedAllocationIsReportedAfterTheMessage) {
    RecordingEvents events;
    CQLT32Ctrl control;
    control.SetEvents(&events);
    // The pending kind is a global that an earlier test may have left set.
    ClearErrorKind();
    int value = 0;
    EXPECT_EQ(CheckAlloc(&value), 1);
    EXPECT_EQ(g_errorKind, 0);
    EXPECT_EQ(ReportErrorKind(&control, nullptr), 0);
    EXPECT_TRUE(events.errors.empty());

    // A null pointer is what counts as a failed allocation: the check returns 0 and leaves
    // kErrNoGdiMemory pending, while a good pointer returns 1 and leaves the kind alone.
    EXPECT_EQ(CheckAlloc(nullptr), 0);
    EXPECT_EQ(g_errorKind, kErrNoGdiMemory);
    // The result is 0 with or without a pending error, so only the recorded event shows that
    // something was reported.
    EXPECT_EQ(ReportErrorKind(&control, nullptr), 0);
    ASSERT_EQ(events.errors.size(), 1u);
    EXPECT_EQ(events.errors[0].first, 15002);
    EXPECT_EQ(events.errors[0].second, "NOT ENOUGH GDI MEMORY");
    ClearErrorKind();
    EXPECT_EQ(g_errorKind, 0);
    EXPECT_EQ(NullHostCallback(&control, 15002, "x"), 0);
}

// The observer is a plain function pointer and cannot carry state, so the texts are collected at
// namespace scope.
std::vector<std::string> g_notifyTraces;
void NotifyTraceObserver(const char* text) { g_notifyTraces.emplace_back(text); }

TEST(NotifyErrorTest, TracesComposeTheirTextsAndChangeNothing) {
    g_notifyTraces.clear();
    DiagnosticObserver previous = SetDiagnosticObserver(NotifyTraceObserver);
    g_errorKind = 0;
    TraceError("one", nullptr, "three");
    TraceErrorNumbers("numbers", 12, -3);
    SetDiagnosticObserver(previous);
    // The null middle part is left out entirely, and the remaining parts each get a leading line
    // break. The numbers follow their text, separated by single blanks.
    EXPECT_EQ(g_notifyTraces, (std::vector<std::string>{"\r\none\r\nthree", "numbers 12 -3"}));
    EXPECT_EQ(g_errorKind, 0);
}

TEST(NotifyHostTest, GuardedFirersReportADestroyedControl) {
    RecordingEvents events;
    CQLT32Ctrl control;
    control.SetEvents(&events);
    AddLiveControl(&control);
    EXPECT_EQ(FireQLTChangeGuarded(&control, nullptr, 5, 1, 2), 0);
    ASSERT_EQ(events.changes.size(), 1u);
    EXPECT_EQ(events.changes[0].kind, 5);
    EXPECT_EQ(events.changes[0].newValue, 1);
    EXPECT_EQ(events.changes[0].oldValue, 2);
    // Plays a host that destroys the control inside its event handler. The object itself stays
    // alive on the stack; only the live list and the destruction note say that it is gone.
    events.onChange = [&](int32_t&, int32_t&, int32_t&) {
        RemoveLiveControl(&control);
        NoteWindowDestroyed();
    };
    // A result of 1 tells the caller that the control went away during the event and must not be
    // touched again.
    EXPECT_EQ(FireQLTChangeGuarded(&control, nullptr, 5, 0, 0), 1);
    // The control is already off the live list here, yet the scroll firers return 0, so a control
    // that was missing before the call is not reported as destroyed by it.
    EXPECT_EQ(FireQLTVScrollClickGuarded(&control, 3), 0);
    EXPECT_EQ(FireQLTHScrollClickGuarded(&control, 3), 0);
}

// A control whose container gives it an extended control.
class SitedControl : public CQLT32Ctrl {
public:
    FakeDispatch* extended = nullptr;
    IDispatch* GetExtendedControl() override {
        // The caller receives a counted reference and has to release it; the test compares the
        // site's count with 1 to prove that this happens.
        if (extended) extended->AddRef();
        return extended;
    }
};

TEST(NotifyHostTest, DataChangedGoesThroughTheExtendedControl) {
    SitedControl control;
    RecordingEvents events;
    control.SetEvents(&events);
    EXPECT_EQ(SetDataChangedOfControl(&control, VARIANT_TRUE), 0);  // no site
    EXPECT_EQ(GetDataChangedOfControl(&control), 0);

    FakeDispatch site;
    site.SetBool(u"DataChanged", false);
    control.extended = &site;
    EXPECT_EQ(GetDataChangedOfControl(&control), 0);
    EXPECT_EQ(SetDataChangedOfControl(&control, VARIANT_TRUE), 1);
    EXPECT_EQ(GetDataChangedOfControl(&control), 1);
    EXPECT_EQ(site.refs, 1u);  // every reference given back
    // A failed put must be reported as 0 and leave the stored value alone, which is why the next
    // read still gives 1.
    site.putResult = E_FAIL;
    EXPECT_EQ(SetDataChangedOfControl(&control, VARIANT_FALSE), 0);
    EXPECT_EQ(GetDataChangedOfControl(&control), 1);
    EXPECT_TRUE(events.notifies.empty());

    // A document grown since its last resize request asks for a resize
    // first, when the event mask wants it and no region is being printed.
    site.putResult = S_OK;
    // The handle is a made-up non-null value, never a real window, and is taken off again at the
    // end of the test.
    control.SetWindow(reinterpret_cast<HWND>(1));
    TEXT* doc = EnsureControlDocument(&control);
    // A height of 900 against a reported 70 makes the document count as grown.
    doc->docHeight = 900;
    doc->reportedHeight = 70;
    // The mask bit is already set here, so the missing request can only be due to the region
    // print.
    control.m_regionPrint = 1;
    control.m_eventMask = 0x40000;
    SetDataChangedOfControl(&control, VARIANT_TRUE);
    EXPECT_TRUE(events.notifies.empty());
    control.m_regionPrint = 0;
    SetDataChangedOfControl(&control, VARIANT_TRUE);
    ASSERT_EQ(events.notifies.size(), 1u);
    EXPECT_EQ(events.notifies[0].code, 0x701);
    EXPECT_EQ(events.notifies[0].height, 900);
    SetDataChangedOfControl(&control, VARIANT_TRUE);  // reported: no second request
    EXPECT_EQ(events.notifies.size(), 1u);
    DestroyControlDocument(&control);
    control.SetWindow(nullptr);
}

TEST(NotifyHostTest, TheControlIsFoundBehindTheHostsDispatchPointer) {
    CQLT32Ctrl control;
    AddLiveControl(&control);
    FakeDispatch host;
    // The host answers QltStruct with a number that identifies the control; resolving means asking
    // for that number and finding the control that has it.
    host.SetI4(u"QltStruct", ControlStructValue(&control));
    EXPECT_EQ(ResolveControlFromDispatch(&host), &control);
    EXPECT_EQ(host.refs, 1u);
    ASSERT_FALSE(host.calls.empty());
    // The value has to be requested as a method call, not as a property read.
    EXPECT_EQ(host.calls.back().second, DISPATCH_METHOD);

    FakeDispatch stranger;
    stranger.SetI4(u"QltStruct", ControlStructValue(&control) + 8);  // no control has it
    EXPECT_EQ(ResolveControlFromDispatch(&stranger), nullptr);
    FakeDispatch wrongType;
    // A value of the wrong variant type is refused rather than converted to a number.
    wrongType.SetBool(u"QltStruct", true);
    EXPECT_EQ(ResolveControlFromDispatch(&wrongType), nullptr);
    FakeDispatch nameless;
    EXPECT_EQ(ResolveControlFromDispatch(&nameless), nullptr);
    EXPECT_EQ(ResolveControlFromDispatch(nullptr), nullptr);
    // A control off the live list (in design mode) is found as well.
    RemoveLiveControl(&control);
    EXPECT_EQ(ResolveControlFromDispatch(&host), &control);
}

TEST(NotifyHostTest, TheClassOfAnExtensionComesFromTheClassesRoot) {
    char pattern[] = "/tmp/qltregXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    const char* oldDir = std::getenv("CVDESK_REGISTRY_DIR");
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    std::string saved = oldDir ? oldDir : "";
    setenv("CVDESK_REGISTRY_DIR", dir.c_str(), 1);
    const char* oldMachine = std::getenv("CVDESK_MACHINE_REGISTRY_DIR");
    std::string savedMachine = oldMachine ? oldMachine : "";
    // The machine-wide registry directory is set to an empty value for the test and restored
    // afterwards.
    setenv("CVDESK_MACHINE_REGISTRY_DIR", "", 1);

    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, ".qlt", REG_SZ, "Qlt.Document", 12), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, ".empty", REG_SZ, "", 0), ERROR_SUCCESS);
    struct Row {
        const char* extension;
        // The extension comes without its dot and in either case: both "qlt" and "QLT" find the
        // key ".qlt". An empty value, an unknown extension and an empty extension all give an
        // empty string.
        const char* expected;
    } rows[] = {{"qlt", "Qlt.Document"}, {"QLT", "Qlt.Document"}, {"empty", ""}, {"none", ""}, {"", ""}};
    for (const Row& row : rows) {
        char* name = GetClassFromExtension(row.extension);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, row.expected) << row.extension;
        // The result is never null in these cases and belongs to the caller, who releases it with
        // free; the BSTR variant below needs SysFreeString instead.
        std::free(name);
    }
    char* none = GetClassFromExtension(nullptr);
    EXPECT_STREQ(none, "");
    std::free(none);
    BSTR wide = GetClassFromExtensionBSTR("Qlt");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(wide), u"Qlt.Document");
    SysFreeString(wide);

    // A variable that was not set before is removed instead of being set to an empty value, since
    // the saved copy cannot tell the two apart.
    if (oldDir) setenv("CVDESK_REGISTRY_DIR", saved.c_str(), 1); else unsetenv("CVDESK_REGISTRY_DIR");
    if (oldMachine) setenv("CVDESK_MACHINE_REGISTRY_DIR", savedMachine.c_str(), 1);
    else unsetenv("CVDESK_MACHINE_REGISTRY_DIR");
    std::string cmd = "rm -rf " + dir;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

TEST(NotifyHostTest, TheTopLevelWindowIsTheOneWithoutParent) {
    HWND top = CreateWindowExA(0, "STATIC", "top", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    HWND child = CreateWindowExA(0, "STATIC", "child", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    HWND grandchild =
        CreateWindowExA(0, "STATIC", "grandchild", WS_CHILD, 0, 0, 5, 5, child, nullptr, nullptr, nullptr);
    // The search climbs from grandchild to child to top and stops at the window that has no
    // parent; a top window is its own answer.
    EXPECT_EQ(GetTopLevelWindow(grandchild), top);
    EXPECT_EQ(GetTopLevelWindow(top), top);
    EXPECT_EQ(GetTopLevelWindow(nullptr), nullptr);
    // Destroying the top window takes its child windows with it.
    DestroyWindow(top);
}

// A control with its document, its last-notified record and a recording
// event sink, every watched state enabled.
class NotifyChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        control_.SetEvents(&events_);
        AddLiveControl(&control_);
        doc_ = EnsureControlDocument(&control_);
        ASSERT_NE(doc_, nullptr);
        FreeNotifyRecord(doc_->lastNotified);  // the one the engine made at construction
        // A fresh record gives every test the same starting state for comparison.
        doc_->lastNotified = AllocNotifyRecord();
        control_.GetControlData()->changeEventMask = kAllStates;
        g_notifying = 0;
    }
    // The record is freed and its pointer cleared before the document goes, so the document's
    // destruction finds no freed record. The window is detached from the control before it is
    // destroyed.
    void TearDown() override {
        FreeNotifyRecord(doc_->lastNotified);
        doc_->lastNotified = nullptr;
        DestroyControlDocument(&control_);
        RemoveLiveControl(&control_);
        control_.SetWindow(nullptr);
        if (window_) DestroyWindow(window_);
    }
    // Runs one pass with a context of its own and returns the kinds in the order they were fired.
    // The values stay in events_.changes until the next call clears them.
    std::vector<int32_t> Notify(int force) {
        events_.changes.clear();
        TEXTCTX ctx(&control_);
        ctx.NotifyChanges(force);
        std::vector<int32_t> kinds;
        for (const auto& change : events_.changes) kinds.push_back(change.kind);
        return kinds;
    }
    // Eighteen bits, one for each kind from 1 to 18; kind n has bit n - 1, so kind 4 is 0x8.
    static constexpr int32_t kAllStates = 0x3FFFF;
    RecordingEvents events_;
    CQLT32Ctrl control_;
    TEXT* doc_ = nullptr;
    HWND window_ = nullptr;
};

TEST_F(NotifyChangesTest, ForcedStatesAreReportedOnceEachInTheirOrder) {
    ForceAllNotifications(doc_->lastNotified);
    // The engine's firing order is fixed but not numeric, and hosts may see it, so the whole
    // sequence is compared.
    const std::vector<int32_t> all = {9, 11, 10, 1, 2, 3, 4, 5, 6, 16, 14, 15, 7, 8, 12, 13, 17, 18};
    EXPECT_EQ(Notify(1), all);
    // Reporting a state clears its forced bit, which is why the second pass stays silent.
    EXPECT_EQ(doc_->lastNotified[kNotifyForced] & kAllStates, 0);
    EXPECT_TRUE(Notify(1).empty());  // nothing changed since
    EXPECT_EQ(g_notifying, 0);
}

TEST_F(NotifyChangesTest, EachChangedStateIsReportedWithItsValues) {
    // The first pass brings the record up to date, so that only the changes made below are
    // reported.
    Notify(1);
    doc_->cursorLine = 4;
    doc_->newColour = 3;
    doc_->cursorHTag = 7;
    control_.GetControlData()->vPosition = 900;
    // The kinds come in the engine's order, not in that of the assignments: the line was set first
    // but arrives third.
    EXPECT_EQ(Notify(1), (std::vector<int32_t>{1, 4, 15, 13}));
    const auto& c = events_.changes;
    EXPECT_EQ(c[0].newValue, 7);
    EXPECT_EQ(c[1].newValue, 3);
    EXPECT_EQ(c[1].oldValue, 0);
    EXPECT_EQ(c[2].newValue, 4);
    EXPECT_EQ(c[3].newValue, 0);  // the scroll position's event carries no values
    EXPECT_EQ(c[3].oldValue, 0);
    doc_->cursorLine = 2;
    EXPECT_EQ(Notify(1), std::vector<int32_t>{15});
    EXPECT_EQ(events_.changes[0].newValue, 2);
    // The old value is the 4 reported by the previous pass, so a report also updates the record.
    EXPECT_EQ(events_.changes[0].oldValue, 4);
}

TEST_F(NotifyChangesTest, TheMaskChoosesAndUnwatchedChangesWait) {
    Notify(1);
    control_.GetControlData()->changeEventMask = 0x8;  // colour only
    doc_->newColour = 5;
    doc_->cursorLine = 6;
    EXPECT_EQ(Notify(1), std::vector<int32_t>{4});
    control_.GetControlData()->changeEventMask = kAllStates;
    // A change masked out earlier was not written to the record and is therefore reported as soon
    // as its bit is set.
    EXPECT_EQ(Notify(1), std::vector<int32_t>{15});
}

TEST_F(NotifyChangesTest, AHiddenWindowWaitsUnlessForced) {
    Notify(1);
    doc_->cursorLine = 3;
    EXPECT_TRUE(Notify(0).empty());  // no window
    window_ = CreateWindowExA(0, "STATIC", "q", WS_POPUP, 30, 40, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    control_.SetWindow(window_);
    EXPECT_TRUE(Notify(0).empty());  // not visible
    ShowWindow(window_, SW_SHOWNA);
    // The baseline was taken without a window, so its left edge (30, kind 7) and top edge (40,
    // kind 8) count as changed too.
    EXPECT_EQ(Notify(0), (std::vector<int32_t>{15, 7, 8}));  // the line and the window's place
    EXPECT_EQ(events_.changes[1].newValue, 30);
    EXPECT_EQ(events_.changes[2].newValue, 40);
}

TEST_F(NotifyChangesTest, NothingIsReportedWhileBusyAndNothingAfterTheControlWentAway) {
    ForceAllNotifications(doc_->lastNotified);
    // The flag blocks a nested pass while another one is notifying; streamBusy below does the same
    // while a stream runs. Neither refused pass uses up the forced states, as the last pass still
    // begins with kind 9.
    g_notifying = 1;
    EXPECT_TRUE(Notify(1).empty());
    g_notifying = 0;
    doc_->streamBusy = 1;
    EXPECT_TRUE(Notify(1).empty());
    doc_->streamBusy = 0;

    events_.onChange = [&](int32_t&, int32_t&, int32_t&) {
        RemoveLiveControl(&control_);
        NoteWindowDestroyed();
    };
    // Of the eighteen forced states only the first arrives, because the pass stops once the
    // handler has removed the control. The flag must still fall back to 0, or later passes would
    // stay blocked.
    EXPECT_EQ(Notify(1), std::vector<int32_t>{9});
    EXPECT_EQ(g_notifying, 0);
}

}  // namespace
