// The control's events as a container's sink map receives them: the focus
// events between two controls, the file-drop events with the container
// changing the number of files, and a notification record passed whole.
#include "tests/control/ControlTestSupport.h"

#include <cstring>

using namespace qlt_control_test;
using platform::testing::PumpUntilIdle;

namespace {

constexpr DISPID kDispId = 109;
constexpr DISPID kDispRequestResize = 124;

// A shell drop of the files at the client point, in the standard block:
// the DROPFILES header, then the names, each ended by a zero, and a final
// zero.
HDROP DropOf(const std::vector<std::string>& names, POINT pt) {
    // The header takes 20 bytes. Its last two fields stay zero, which marks the point as client
    // coordinates and the names as single-byte text.
    std::vector<BYTE> block(20, 0);
    const DWORD offset = 20;
    std::memcpy(block.data(), &offset, 4);
    std::memcpy(block.data() + 4, &pt.x, 4);
    std::memcpy(block.data() + 8, &pt.y, 4);
    // Three names of ten characters make 20 + 3 * 11 + 1 = 54 bytes; an empty list leaves 21, the
    // header and the final zero.
    for (const std::string& name : names) {
        block.insert(block.end(), name.begin(), name.end());
        block.push_back(0);
    }
    block.push_back(0);
    // Moveable memory yields a handle and not an address, so the block has to be locked before the
    // copy.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, block.size());
    std::memcpy(::GlobalLock(memory), block.data(), block.size());
    ::GlobalUnlock(memory);
    // Nothing is freed here: by the convention of WM_DROPFILES, the window that receives the
    // handle releases it with DragFinish.
    return static_cast<HDROP>(memory);
}

}  // namespace

using EventsTest = QuilletControlTest;

TEST_F(EventsTest, FocusMovingBetweenTwoControlsFiresLossThenGainWithTheOtherWindow) {
    CHostDialog& host = Host();
    // Only the second control gets an ID, which lets the checks below tell whose ID an event
    // carries.
    host.m_ctl2.SetProperty(kDispId, VT_I4, 7L);
    host.m_ctl1.SetFocus();
    PumpUntilIdle(200);
    // Creation and the first SetFocus may already have recorded events. Without this clear,
    // indexes 0 and 1 would not surely be the loss and the gain of the move below.
    host.m_focus.clear();

    host.m_ctl2.SetFocus();
    PumpUntilIdle(200);
    ASSERT_EQ(host.m_focus.size(), 2u);
    const FocusEvent& lost = host.m_focus[0];
    EXPECT_EQ(lost.control, static_cast<UINT>(IDC_QLT1));
    EXPECT_FALSE(lost.receive);
    // The event carries the window handle as a 64-bit integer, so the expected handle is widened
    // the same way before comparing.
    EXPECT_EQ(lost.other, static_cast<LONGLONG>(reinterpret_cast<INT_PTR>(host.m_ctl2.m_hWnd)));
    // Zero shows that the loss does not report the ID of the control gaining the focus, which is
    // 7.
    EXPECT_EQ(lost.id, 0);
    EXPECT_TRUE(lost.lastWasQuillet) << "the focus goes to a live control";
    const FocusEvent& gained = host.m_focus[1];
    EXPECT_TRUE(gained.lastWasQuillet) << "the focus comes from a live control";
    EXPECT_EQ(gained.control, static_cast<UINT>(IDC_QLT2));
    EXPECT_TRUE(gained.receive);
    EXPECT_EQ(gained.other, static_cast<LONGLONG>(reinterpret_cast<INT_PTR>(host.m_ctl1.m_hWnd)));
    EXPECT_EQ(gained.id, 7) << "the control's ID";
}

TEST_F(EventsTest, DroppedFilesFireTheStartOnceAndEveryFileWithTheLimit) {
    CHostDialog& host = Host();
    ::SendMessageA(host.m_ctl1.m_hWnd, WM_DROPFILES,
                   reinterpret_cast<WPARAM>(DropOf({"/tmp/a.txt", "/tmp/b.txt", "/tmp/c.txt"}, {12, 34})), 0);
    // One start event and one event for each of the three files. The host leaves m_dropLimit at -1
    // here, so its handler does not change the number offered.
    ASSERT_EQ(host.m_drops.size(), 4u);
    EXPECT_EQ(host.m_drops[0].name, "");
    EXPECT_EQ(host.m_drops[0].number, 3) << "FNumber";
    EXPECT_EQ(host.m_drops[0].x, 12);
    EXPECT_EQ(host.m_drops[0].y, 34);
    const char* names[] = {"/tmp/a.txt", "/tmp/b.txt", "/tmp/c.txt"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host.m_drops[1 + i].name, names[i]);
        EXPECT_EQ(host.m_drops[1 + i].number, 3) << "FIndex is the limit";
        EXPECT_EQ(host.m_drops[1 + i].x, 12);
    }
}

TEST_F(EventsTest, AContainerThatSetsFNumberToOneGetsOnlyTheFirstFile) {
    CHostDialog& host = Host();
    // OnDropFileStart writes this through the event's pointer after recording the number offered,
    // so the control sees the new limit when the handler returns.
    host.m_dropLimit = 1;
    ::SendMessageA(host.m_ctl1.m_hWnd, WM_DROPFILES,
                   reinterpret_cast<WPARAM>(DropOf({"/tmp/a.txt", "/tmp/b.txt", "/tmp/c.txt"}, {1, 2})), 0);
    // The start event and a single file: the limit of 1 cuts off the second and third names.
    ASSERT_EQ(host.m_drops.size(), 2u);
    EXPECT_EQ(host.m_drops[1].name, "/tmp/a.txt");
    EXPECT_EQ(host.m_drops[1].number, 1);

    // No files: no event at all.
    host.m_drops.clear();
    ::SendMessageA(host.m_ctl1.m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({}, {1, 2})), 0);
    EXPECT_TRUE(host.m_drops.empty());
}

TEST_F(EventsTest, ARequestResizeRecordReachesTheContainerByItsWholeAddress) {
    CHostDialog& host = Host();
    // The ID is expected back twice, as the event's wParam and as the id inside the record.
    host.m_ctl1.SetProperty(kDispId, VT_I4, 5L);
    host.m_ctl1.InvokeHelper(kDispRequestResize, DISPATCH_METHOD, VT_EMPTY, nullptr,
                             reinterpret_cast<const BYTE*>(VTS_NONE));
    // OnNotify copies the fields while the event is running, so these checks do not depend on how
    // long the record lives. It reads them through the 64-bit lParam; an address cut to 32 bits
    // could not be relied on to reach the record.
    ASSERT_EQ(host.m_notices.size(), 1u);
    EXPECT_EQ(host.m_notices[0].wParam, 5);
    EXPECT_EQ(host.m_notices[0].window, host.m_ctl1.m_hWnd);
    EXPECT_EQ(host.m_notices[0].id, 5);
    EXPECT_EQ(host.m_notices[0].code, kQltRequestResizeCode);
}

TEST_F(EventsTest, TypingReportsTheChangesThroughQltChange) {
    CHostDialog& host = Host();
    host.m_ctl1.SetFocus();
    PumpUntilIdle(200);
    host.m_changes.clear();
    // Sent straight to the window, the character skips the host's message loop and its key
    // routing, so only the control's own handling is tested.
    host.m_ctl1.SendMessage(WM_CHAR, 'a', 1);
    PumpUntilIdle(200);
    // One keystroke may be reported in several steps, so the test asks for at least one report and
    // not for an exact count.
    ASSERT_FALSE(host.m_changes.empty()) << "the engine's change reached the sink";
    for (LONG kind : host.m_changes) EXPECT_NE(kind, 0) << "each report names what changed";
    char text[8] = {};
    host.m_ctl1.SendMessage(WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "a");
}

TEST_F(EventsTest, TheFocusTakesTheSelectionFromTheOtherLiveControls) {
    CHostDialog& host = Host();
    ::SendMessageA(host.m_ctl1.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("hello world"));
    host.m_ctl1.SetFocus();
    PumpUntilIdle(200);
    ::SendMessageA(host.m_ctl1.m_hWnd, EM_SETSEL, 0, 5);
    // The variable is reused below and still holds 5 by then, so a second read that wrote nothing
    // would fail the check for 0.
    LONG length = 0;
    host.m_ctl1.GetProperty(kDispSelLength, VT_I4, &length);
    ASSERT_EQ(length, 5);

    // Nothing sends the first control another selection message; only the focus change can bring
    // its length from 5 to 0.
    host.m_ctl2.SetFocus();
    PumpUntilIdle(200);
    host.m_ctl1.GetProperty(kDispSelLength, VT_I4, &length);
    EXPECT_EQ(length, 0);
}
