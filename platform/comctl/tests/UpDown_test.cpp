// The up-down control: its messages and answers, and with a buddy edit the
// steps of the arrows and keys (UDN_DELTAPOS first, refusable, then
// SB_THUMBPOSITION and SB_ENDSCROLL), wrapping, the range, base 16, the
// thousands separators, and the arrows painted pushed while held.
#include "ControlTestSupport.h"

#include <string>
#include <thread>

namespace {

using comctl_test::ControlTest;
using comctl_test::Picture;
using comctl_test::Recorded;

// Drives an up-down control with messages, clicks and keys, and checks its answers, the text of
// its buddy edit and the notifications recorded on the way. Tests with a buddy call MakePair
// first, since Text, Arrow and the checks use the two handles it stores; tests that need another
// shape or style make their own control. A range such as 0 to 10 is set before stepping, so that
// up adds. Recorded() gathers from one step to the next, so a test clears it before it looks at
// what a later click sent.
class UpDownTest : public ControlTest {
protected:
    LRESULT Send(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(h, msg, w, l); }
    // An edit and an up-down beside it that takes it as its buddy.
    void MakePair(DWORD style) {
        // The edit has to exist before the up-down is made, because UDS_AUTOBUDDY takes the
        // previous window as the buddy.
        edit_ = Make("Edit", WS_BORDER, "", 20, {50, 50, 150, 74});
        // Only the width of 16 matters in this rectangle: an aligned up-down takes its place and
        // height from the buddy.
        updown_ = Make(UPDOWN_CLASSA, UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | style, "", 21, {0, 0, 16, 0});
    }
    std::string Text() {
        char buffer[64] = {};
        GetWindowTextA(edit_, buffer, sizeof buffer);
        return buffer;
    }
    POINT Arrow(bool up) {
        RECT rc{};
        GetClientRect(updown_, &rc);
        // The middle of either half of a vertical control: in a client area of 16 by 24 the up
        // arrow is hit at (8, 6) and the down arrow at (8, 18).
        return POINT{rc.right / 2, up ? rc.bottom / 4 : rc.bottom * 3 / 4};
    }
    std::vector<WORD> Codes() {
        std::vector<WORD> codes;
        for (const auto& s : Recorded().scrolls) codes.push_back(s.code);
        return codes;
    }
    HWND edit_ = nullptr;
    HWND updown_ = nullptr;
};

TEST_F(UpDownTest, MessagesAnswerAsDocumented) {
    HWND ud = Make(UPDOWN_CLASSA, 0, "", 21, {10, 10, 26, 40});
    struct Row {
        const char* what;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    };
    // The rows run in order on one control and build on each other: the 20 set by UDM_SETPOS is
    // the previous position that UDM_SETPOS32 answers, and its 90 is then read back as 50, the
    // maximum set above. A new or moved row changes what the later ones must expect.
    const Row rows[] = {
        {"default range: maximum 0 in the low word, minimum 100 in the high", UDM_GETRANGE, 0, 0, MAKELONG(0, 100)},
        {"SETRANGE takes the maximum in the low word", UDM_SETRANGE, 0, MAKELPARAM(50, 10), 0},
        {"and GETRANGE gives it back so", UDM_GETRANGE, 0, 0, MAKELONG(50, 10)},
        {"SETPOS returns the previous position (clamped into the range)", UDM_SETPOS, 0, MAKELPARAM(20, 0), 0},
        {"without UDS_SETBUDDYINT GETPOS flags an error with the position", UDM_GETPOS, 0, 0, MAKELONG(20, 1)},
        {"SETPOS32 beyond the range clamps and returns the previous", UDM_SETPOS32, 0, 90, 20},
        {"the position", UDM_GETPOS32, 0, 0, 50},
        {"SETBASE returns the previous base", UDM_SETBASE, 16, 0, 10},
        {"GETBASE", UDM_GETBASE, 0, 0, 16},
        {"only bases 10 and 16", UDM_SETBASE, 8, 0, 0},
        {"default acceleration table has three steps", UDM_GETACCEL, 0, 0, 3},
        {"no buddy yet", UDM_GETBUDDY, 0, 0, 0},
    };
    for (const Row& row : rows) EXPECT_EQ(Send(ud, row.msg, row.wParam, row.lParam), row.answer) << row.what;

    // UDM_SETRANGE32 takes the low end first, the reverse of the word order in UDM_SETRANGE. 70000
    // does not fit in 16 bits, so a range kept in words would fail here.
    Send(ud, UDM_SETRANGE32, static_cast<WPARAM>(-5000), 70000);
    int low = 0, high = 0;
    Send(ud, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, -5000);
    EXPECT_EQ(high, 70000);
    const UDACCEL accel[2] = {{0, 2}, {1, 10}};
    EXPECT_TRUE(Send(ud, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accel)));
    UDACCEL back[4] = {};
    // There is room for four entries but two were set, so the answer is the number in the table
    // and not the size of the buffer.
    EXPECT_EQ(Send(ud, UDM_GETACCEL, 4, reinterpret_cast<LPARAM>(back)), 2);
    EXPECT_EQ(back[1].nInc, 10u);
    // Starts as FALSE, so that a TRUE can only have been written by the control.
    BOOL error = FALSE;
    Send(ud, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error));
    EXPECT_TRUE(error) << "no buddy to read";
}

TEST_F(UpDownTest, AlignsBesideItsBuddyAndShowsThePosition) {
    MakePair(0);
    EXPECT_EQ(reinterpret_cast<HWND>(Send(updown_, UDM_GETBUDDY)), edit_) << "UDS_AUTOBUDDY takes the previous window";
    RECT er{}, ur{};
    GetWindowRect(edit_, &er);
    GetWindowRect(updown_, &ur);
    // GetWindowRect answers in screen coordinates. Mapping the two corners as two points brings
    // them into the parent's client area, where MakePair's numbers such as 150 apply.
    MapWindowPoints(HWND_DESKTOP, parent_, reinterpret_cast<POINT*>(&er), 2);
    MapWindowPoints(HWND_DESKTOP, parent_, reinterpret_cast<POINT*>(&ur), 2);
    EXPECT_EQ(ur.right, 150) << "at the buddy's old right edge";
    // The shared edge is compared with itself and not with a number, so the test does not fix how
    // wide the arrows are.
    EXPECT_EQ(er.right, ur.left) << "the buddy gave up the width";
    EXPECT_EQ(ur.top, er.top);
    EXPECT_EQ(ur.bottom, er.bottom);
    EXPECT_EQ(Text(), "0");

    // The range is widened first; in the default one, between 0 and 100, the 12345 would be
    // clamped.
    Send(updown_, UDM_SETRANGE32, 0, 100000);
    Send(updown_, UDM_SETPOS32, 0, 12345);
    EXPECT_EQ(Text(), "12,345") << "thousands separators";
    Send(updown_, UDM_SETPOS32, 0, 999);
    EXPECT_EQ(Text(), "999");
    Send(updown_, UDM_SETBASE, 16);
    // 255 is FF in base 16, shown with the prefix and filled up to four digits.
    Send(updown_, UDM_SETPOS32, 0, 255);
    EXPECT_EQ(Text(), "0x00FF");
}

TEST_F(UpDownTest, NoThousandsSeparators) {
    MakePair(UDS_NOTHOUSANDS);
    Send(updown_, UDM_SETRANGE32, 0, 100000);
    Send(updown_, UDM_SETPOS32, 0, 12345);
    EXPECT_EQ(Text(), "12345");
}

TEST_F(UpDownTest, ArrowClickAsksThenMovesThenEnds) {
    MakePair(0);
    Send(updown_, UDM_SETRANGE32, 0, 10);
    Send(updown_, UDM_SETPOS32, 0, 4);
    // No real count comes near 99, so the check for 0 below also fails if the notification never
    // arrives.
    size_t scrollsBeforeAsk = 99;
    Recorded().onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code == UDN_DELTAPOS) scrollsBeforeAsk = Recorded().scrolls.size();
        return 0;
    };
    platform::testing::Click(updown_, Arrow(true));
    // An ASSERT and not an EXPECT, because the next line takes the first record and there must be
    // one.
    ASSERT_EQ(Recorded().CountOf(UDN_DELTAPOS), 1u);
    const NMUPDOWN asked = Recorded().With(UDN_DELTAPOS)[0].As<NMUPDOWN>();
    // iPos is the position before the step: 4 with a delta of 1 gives the 5 that the scroll
    // message carries.
    EXPECT_EQ(asked.iPos, 4);
    EXPECT_EQ(asked.iDelta, 1);
    EXPECT_EQ(scrollsBeforeAsk, 0u) << "UDN_DELTAPOS comes before the scroll messages";
    ASSERT_EQ(Codes(), (std::vector<WORD>{SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_EQ(Recorded().scrolls[0].msg, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(Recorded().scrolls[0].pos, 5);
    EXPECT_EQ(Recorded().scrolls[0].from, updown_);
    EXPECT_EQ(Text(), "5");

    // Without this, the first record found below would still be the one of the up click.
    Recorded().Clear();
    platform::testing::Click(updown_, Arrow(false));
    EXPECT_EQ(Recorded().With(UDN_DELTAPOS)[0].As<NMUPDOWN>().iDelta, -1);
    EXPECT_EQ(Send(updown_, UDM_GETPOS32), 4);
}

TEST_F(UpDownTest, RefusedDeltaChangesNothing) {
    MakePair(0);
    Send(updown_, UDM_SETRANGE32, 0, 10);
    Send(updown_, UDM_SETPOS32, 0, 3);
    // A nonzero answer to UDN_DELTAPOS refuses the step; the other notifications get 0.
    Recorded().onNotify = [](NMHDR* hdr) -> LRESULT { return hdr->code == UDN_DELTAPOS ? TRUE : 0; };
    platform::testing::Click(updown_, Arrow(true));
    EXPECT_EQ(Recorded().CountOf(UDN_DELTAPOS), 1u);
    // No SB_THUMBPOSITION, since the position did not move, but letting go of the arrow still ends
    // the scroll.
    EXPECT_EQ(Codes(), (std::vector<WORD>{SB_ENDSCROLL}));
    EXPECT_EQ(Send(updown_, UDM_GETPOS32), 3);
    EXPECT_EQ(Text(), "3");
}

TEST_F(UpDownTest, RangeEndsWrapOrStop) {
    struct Row {
        DWORD style;
        int from;
        bool up;
        int to;
    };
    // With UDS_WRAP a step up from 5 lands on 0 and a step down from 0 on 5; without it the
    // position stays at the end it was on.
    for (const Row row : {Row{UDS_WRAP, 5, true, 0}, Row{UDS_WRAP, 0, false, 5}, Row{0, 5, true, 5},
                          Row{0, 0, false, 0}}) {
        MakePair(row.style);
        Send(updown_, UDM_SETRANGE32, 0, 5);
        Send(updown_, UDM_SETPOS32, 0, row.from);
        platform::testing::Click(updown_, Arrow(row.up));
        EXPECT_EQ(Send(updown_, UDM_GETPOS32), row.to) << "style " << row.style << " from " << row.from;
        EXPECT_EQ(Text(), std::to_string(row.to));
        // Each row makes a new pair with the same control IDs, so the old windows go first and
        // cannot be taken for the new ones.
        DestroyWindow(updown_);
        DestroyWindow(edit_);
        Recorded().Clear();
    }
}

TEST_F(UpDownTest, TheBuddysTextIsReadBeforeAStep) {
    MakePair(0);
    Send(updown_, UDM_SETRANGE32, 0, 1000);
    // The text is changed behind the control's back, so a 42 from UDM_GETPOS shows that the buddy
    // is read; the high word 0 means no error.
    SetWindowTextA(edit_, "42");
    EXPECT_EQ(Send(updown_, UDM_GETPOS), MAKELONG(42, 0));
    platform::testing::Click(updown_, Arrow(true));
    EXPECT_EQ(Send(updown_, UDM_GETPOS32), 43);

    // The separator is accepted and the text read as 1200, which is above the maximum of 1000, so
    // the high word reports an error.
    SetWindowTextA(edit_, "1,200");
    EXPECT_EQ(HIWORD(Send(updown_, UDM_GETPOS)), 1) << "out of the range";
    SetWindowTextA(edit_, "abc");
    BOOL error = FALSE;
    EXPECT_EQ(Send(updown_, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 43) << "keeps the last position";
    EXPECT_TRUE(error);

    Send(updown_, UDM_SETBASE, 16);
    SetWindowTextA(edit_, "0x1A");
    // 0x1A is 26, so one step up gives 27, written back as 0x001B.
    platform::testing::Click(updown_, Arrow(true));
    EXPECT_EQ(Send(updown_, UDM_GETPOS32), 27);
    EXPECT_EQ(Text(), "0x001B");
}

TEST_F(UpDownTest, ArrowKeysInTheBuddyStep) {
    MakePair(UDS_ARROWKEYS);
    Send(updown_, UDM_SETRANGE32, 0, 10);
    SetFocus(edit_);
    platform::testing::PumpUntilIdle();
    // Whatever creation and the focus change recorded is dropped, so that the three notifications
    // counted below belong to the three keys.
    Recorded().Clear();
    platform::testing::PressKey(VK_UP);
    platform::testing::PressKey(VK_UP);
    platform::testing::PressKey(VK_DOWN);
    // From 0, two steps up and one down: 0 + 1 + 1 - 1 = 1.
    EXPECT_EQ(Send(updown_, UDM_GETPOS32), 1);
    EXPECT_EQ(Text(), "1");
    EXPECT_EQ(Recorded().CountOf(UDN_DELTAPOS), 3u);
    EXPECT_EQ(Codes().back(), SB_ENDSCROLL);
}

TEST_F(UpDownTest, HorizontalSendsHScroll) {
    HWND ud = Make(UPDOWN_CLASSA, UDS_HORZ, "", 21, {10, 10, 40, 26});
    SendMessageA(ud, UDM_SETRANGE32, 0, 10);
    // The control is 30 wide, so x = 25 lies in its right half.
    platform::testing::Click(ud, POINT{25, 8});
    ASSERT_FALSE(Recorded().scrolls.empty());
    EXPECT_EQ(Recorded().scrolls[0].msg, static_cast<UINT>(WM_HSCROLL));
    EXPECT_EQ(SendMessageA(ud, UDM_GETPOS32, 0, 0), 1) << "the right arrow counts up";
}

TEST_F(UpDownTest, HeldArrowLooksPushed) {
    HWND ud = Make(UPDOWN_CLASSA, 0, "", 21, {10, 10, 26, 50});
    SendMessageA(ud, UDM_SETRANGE32, 0, 10);
    // The window is 16 by 40, so each arrow has 20 rows: the up arrow 0 to 19, the down arrow 20
    // to 39.
    const RECT top{0, 0, 16, 20};
    Picture before(ud);
    // The button message is sent without its release, so the arrow stays held while the second
    // picture is taken.
    SendMessageA(ud, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 5));
    Picture held(ud);
    EXPECT_FALSE(held.SameAs(before, top)) << "the up arrow is drawn pushed";
    EXPECT_TRUE(held.SameAs(before, RECT{0, 20, 16, 40})) << "the other arrow is not";
    SendMessageA(ud, WM_LBUTTONUP, 0, MAKELPARAM(8, 5));
    EXPECT_TRUE(Picture(ud).SameAs(before, top));
}

}  // namespace

namespace {

class UpDownHoldTest : public comctl_test::ControlTest {};

// Holding an arrow repeats the step with the acceleration table's increment.
TEST_F(UpDownHoldTest, HoldingAnArrowRepeats) {
    HWND ud = Make(UPDOWN_CLASSA, 0, "", 21, {10, 10, 26, 50});
    SendMessageA(ud, UDM_SETRANGE32, 0, 1000);
    // One entry that starts at 0 seconds keeps the increment at 3 however long the arrow is held,
    // which the check for multiples of 3 relies on.
    const UDACCEL accel[1] = {{0, 3}};
    SendMessageA(ud, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(accel));
    platform::testing::MoveMouse(ud, POINT{8, 5});
    SendMessageA(ud, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 5));
    // At least 16 * 50 = 800 ms of holding. The messages are pumped between the short sleeps,
    // because repeats driven by a timer only run when their messages are dispatched.
    for (int i = 0; i < 16; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        platform::testing::PumpUntilIdle(100);
    }
    SendMessageA(ud, WM_LBUTTONUP, 0, MAKELPARAM(8, 5));
    const LRESULT pos = SendMessageA(ud, UDM_GETPOS32, 0, 0);
    // 9 is three steps of 3: the one on pressing and at least two repeats. The exact number
    // depends on timing, so only a lower bound is checked.
    EXPECT_GE(pos, 9) << "the first step and repeats";
    EXPECT_EQ(pos % 3, 0) << "in steps of the increment";
    EXPECT_EQ(comctl_test::Recorded().scrolls.back().code, SB_ENDSCROLL);
}

TEST_F(UpDownHoldTest, AlignLeftTakesTheBuddysLeftEdge) {
    HWND edit = Make("Edit", WS_BORDER, "", 20, {50, 50, 150, 74});
    HWND ud = Make(UPDOWN_CLASSA, UDS_AUTOBUDDY | UDS_ALIGNLEFT, "", 21, {0, 0, 16, 0});
    RECT er{}, ur{};
    GetWindowRect(edit, &er);
    GetWindowRect(ud, &ur);
    MapWindowPoints(HWND_DESKTOP, parent_, reinterpret_cast<POINT*>(&er), 2);
    MapWindowPoints(HWND_DESKTOP, parent_, reinterpret_cast<POINT*>(&ur), 2);
    EXPECT_EQ(ur.left, 50);
    // The buddy's left edge moves in to make room while its right edge stays at 150.
    EXPECT_EQ(er.left, ur.right);
    EXPECT_EQ(er.right, 150);
}

}  // namespace
