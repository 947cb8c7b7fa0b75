// The toolbar's tooltip: made with TBSTYLE_TOOLTIPS, its tools are the
// buttons by command id, and its text requests reach the parent.
#include "ToolbarTestSupport.h"

#include <cstring>
#include <thread>

namespace {

using comctl_test::Recorded;
using toolbar_test::Button;
using toolbar_test::Separator;
using toolbar_test::ToolbarTest;

TEST_F(ToolbarTest, TooltipsStyleMakesATooltipWithTheButtonsAsTools) {
    // Created directly, because MakeToolbar clears the record at its end and the
    // NM_TOOLTIPSCREATED sent during creation would be lost.
    HWND tb = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, 0, 0, 0, 0, parent_,
                              reinterpret_cast<HMENU>(300), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(tb, nullptr);
    const auto tip = reinterpret_cast<HWND>(Send(tb, TB_GETTOOLTIPS));
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(Recorded().CountOf(NM_TOOLTIPSCREATED), 1u);
    EXPECT_EQ(Recorded().With(NM_TOOLTIPSCREATED)[0].As<NMTOOLTIPSCREATED>().hwndToolTips, tip);
    const std::vector<TBBUTTON> buttons = {Button(-2, 101), Separator(), Button(-2, 102)};
    Send(tb, TB_ADDBUTTONS, 3, reinterpret_cast<LPARAM>(buttons.data()));
    // The separator gets no tool, so three items make two.
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2) << "one tool per button";
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    // A tool is found by its window and its id together. The id is the command, 102, while the
    // rectangle below is asked for by index, 2.
    ti.hwnd = tb;
    ti.uId = 102;
    ASSERT_TRUE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti)));
    RECT rc{};
    Send(tb, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rc));
    EXPECT_TRUE(EqualRect(&ti.rect, &rc)) << "the tool is the button's rectangle";
    // No text is stored in the tool, so the tooltip has to ask for it, which is the path the next
    // tests follow.
    EXPECT_EQ(ti.lpszText, LPSTR_TEXTCALLBACKA);
    Send(tb, TB_DELETEBUTTON, 0);
    // Index 0 was command 101, and its tool goes with it.
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    DestroyWindow(tb);
    EXPECT_FALSE(IsWindow(tip)) << "the toolbar's own tooltip goes with it";
}

// The tooltip's TTN_GETDISPINFO: TBN_GETINFOTIP first; without an answer
// there the request goes on to the parent.
TEST_F(ToolbarTest, TipTextIsAskedFromTheParent) {
    HWND tb = MakeToolbar(TBSTYLE_TOOLTIPS, {Button(-2, 101), Button(-2, 102)});
    const auto tip = reinterpret_cast<HWND>(Send(tb, TB_GETTOOLTIPS));
    ASSERT_NE(tip, nullptr);
    Recorded().onNotify = [](NMHDR* hdr) -> LRESULT {
        if (hdr->code == TBN_GETINFOTIPA) {
            auto* info = reinterpret_cast<NMTBGETINFOTIPA*>(hdr);
            // Only command 102 gets an answer here. For 101 the text is left as it came, which
            // sends the toolbar on to the second request.
            if (info->iItem == 102) std::strncpy(info->pszText, "Save the letter", info->cchTextMax);
        }
        if (hdr->code == TTN_GETDISPINFOA) std::strcpy(reinterpret_cast<NMTTDISPINFOA*>(hdr)->szText, "Open");
        return 0;
    };
    // Plays the tooltip's part: it sends the toolbar the request with the tooltip as sender and
    // the command id as idFrom, without waiting for a real tip to appear.
    auto ask = [&](UINT id) {
        NMTTDISPINFOA di{};
        di.hdr.hwndFrom = tip;
        di.hdr.idFrom = id;
        di.hdr.code = TTN_GETDISPINFOA;
        SendMessageA(tb, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&di));
        // The text may come back through lpszText or in szText, so the pointer is tried first. It
        // is copied into a string before di goes out of scope.
        return std::string(di.lpszText ? di.lpszText : di.szText);
    };
    EXPECT_EQ(ask(102), "Save the letter");
    EXPECT_EQ(Recorded().Codes(), (std::vector<UINT>{TBN_GETINFOTIPA})) << "answered there, not forwarded";
    // Without this the TBN_GETINFOTIPA of the first question would stand at the front of the next
    // list.
    Recorded().Clear();
    EXPECT_EQ(ask(101), "Open");
    EXPECT_EQ(Recorded().Codes(), (std::vector<UINT>{TBN_GETINFOTIPA, TTN_GETDISPINFOA}));
    EXPECT_EQ(Recorded().With(TTN_GETDISPINFOA)[0].from, tip) << "forwarded as the tooltip sent it";
    EXPECT_EQ(Recorded().With(TTN_GETDISPINFOA)[0].id, 101u);
}

// The whole way: resting the mouse on a button makes the tooltip ask.
TEST_F(ToolbarTest, HoveringAButtonAsksForItsTip) {
    HWND tb = MakeToolbar(TBSTYLE_TOOLTIPS, {Button(-2, 101), Button(-2, 102)});
    RECT rc{};
    Send(tb, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
    platform::testing::MoveMouse(tb, Centre(rc));
    // The pointer rests there for the tooltip's initial delay.
    for (int i = 0; i < 60 && Recorded().CountOf(TTN_GETDISPINFOA) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        platform::testing::PumpUntilIdle(100);
    }
    ASSERT_GE(Recorded().CountOf(TTN_GETDISPINFOA), 1u);
    // The mouse was put on index 1, which is command 102.
    EXPECT_EQ(Recorded().With(TTN_GETDISPINFOA)[0].id, 102u);
}

}  // namespace
