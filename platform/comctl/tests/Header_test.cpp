// The header control: items and their order, layout, hit testing, the
// change notifications, resizing by dragging a divider, clicks, owner draw
// and the sort arrow.
#include "ControlTestSupport.h"

#include <cstdio>
#include <string>

namespace {

using comctl_test::ControlTest;
using comctl_test::Picture;
using comctl_test::Recorded;

class Header : public ControlTest {
protected:
    HWND MakeHeader(DWORD style, std::initializer_list<std::pair<const char*, int>> items) {
        HWND h = Make(WC_HEADERA, style, "", 100, RECT{0, 0, 400, 24});
        int i = 0;
        for (const auto& [text, width] : items) {
            HDITEMA item{};
            item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
            item.pszText = const_cast<char*>(text);
            item.cxy = width;
            item.fmt = HDF_LEFT | HDF_STRING;
            EXPECT_EQ(Header_InsertItem(h, i, &item), i);
            ++i;
        }
        platform::testing::PumpUntilIdle();
        Recorded().Clear();
        return h;
    }
    static int Width(HWND h, int i) {
        HDITEMA item{};
        item.mask = HDI_WIDTH;
        Header_GetItem(h, i, &item);
        return item.cxy;
    }
    static std::string Text(HWND h, int i) {
        char buffer[64] = {};
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = buffer;
        item.cchTextMax = sizeof(buffer);
        Header_GetItem(h, i, &item);
        return buffer;
    }
    static std::vector<int> Order(HWND h) {
        std::vector<int> order(static_cast<size_t>(Header_GetItemCount(h)));
        Header_GetOrderArray(h, static_cast<int>(order.size()), order.data());
        return order;
    }
};

TEST_F(Header, InsertPlacesItemsByIndexAndOrder) {
    HWND h = MakeHeader(HDS_BUTTONS, {{"A", 50}, {"B", 60}});
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.pszText = const_cast<char*>("Z");
    item.cxy = 30;
    // An index past the end appends.
    EXPECT_EQ(Header_InsertItem(h, 99, &item), 2);
    // An item inserted at index 0 moves the others' indexes on.
    item.pszText = const_cast<char*>("F");
    EXPECT_EQ(Header_InsertItem(h, 0, &item), 0);
    EXPECT_EQ(Text(h, 0), "F");
    EXPECT_EQ(Text(h, 1), "A");
    EXPECT_EQ(Order(h), (std::vector<int>{0, 1, 2, 3}));
    // HDI_ORDER places the new item at that position of the order.
    item.mask |= HDI_ORDER;
    item.iOrder = 0;
    item.pszText = const_cast<char*>("O");
    EXPECT_EQ(Header_InsertItem(h, 4, &item), 4);
    EXPECT_EQ(Order(h), (std::vector<int>{4, 0, 1, 2, 3}));
    EXPECT_EQ(Header_OrderToIndex(h, 0), 4);
    RECT rc{};
    ASSERT_TRUE(Header_GetItemRect(h, 4, &rc));
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.right, 30);
    ASSERT_TRUE(Header_GetItemRect(h, 0, &rc));
    EXPECT_EQ(rc.left, 30);

    EXPECT_TRUE(Header_DeleteItem(h, 4));
    EXPECT_EQ(Order(h), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(Header_DeleteItem(h, 7));
    EXPECT_EQ(Header_InsertItem(h, -1, &item), -1);
    EXPECT_EQ(Header_GetItemCount(h), 4);
}

TEST_F(Header, GetAndSetItemFollowTheMask) {
    HWND h = MakeHeader(HDS_BUTTONS, {{"Name", 80}});
    HDITEMA set{};
    set.mask = HDI_FORMAT | HDI_LPARAM | HDI_IMAGE;
    set.fmt = HDF_RIGHT | HDF_STRING | HDF_SORTUP;
    set.lParam = 77;
    set.iImage = 3;
    ASSERT_TRUE(Header_SetItem(h, 0, &set));
    HDITEMA got{};
    got.mask = HDI_FORMAT | HDI_LPARAM | HDI_IMAGE | HDI_WIDTH | HDI_ORDER;
    ASSERT_TRUE(Header_GetItem(h, 0, &got));
    EXPECT_EQ(got.fmt, HDF_RIGHT | HDF_STRING | HDF_SORTUP);
    EXPECT_EQ(got.lParam, 77);
    EXPECT_EQ(got.iImage, 3);
    EXPECT_EQ(got.cxy, 80);  // untouched by a mask without HDI_WIDTH
    EXPECT_EQ(got.iOrder, 0);
    EXPECT_EQ(Text(h, 0), "Name");
    // A short buffer gets as much as fits, terminated.
    char small[3] = {'x', 'x', 'x'};
    HDITEMA text{};
    text.mask = HDI_TEXT;
    text.pszText = small;
    text.cchTextMax = sizeof(small);
    ASSERT_TRUE(Header_GetItem(h, 0, &text));
    EXPECT_STREQ(small, "Na");
    EXPECT_FALSE(Header_GetItem(h, 1, &got));
    EXPECT_FALSE(Header_SetItem(h, 1, &set));
}

TEST_F(Header, SetItemTellsChangingThenChangedAndMayBeRefused) {
    HWND h = MakeHeader(HDS_BUTTONS, {{"A", 50}});
    HDITEMA set{};
    set.mask = HDI_WIDTH;
    set.cxy = 90;
    ASSERT_TRUE(Header_SetItem(h, 0, &set));
    EXPECT_EQ(Recorded().Codes(), (std::vector<UINT>{HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA}));
    EXPECT_EQ(Width(h, 0), 90);
    Recorded().Clear();
    Recorded().onNotify = [](NMHDR* hdr) -> LRESULT { return hdr->code == HDN_ITEMCHANGINGA ? TRUE : 0; };
    set.cxy = 10;
    EXPECT_FALSE(Header_SetItem(h, 0, &set));
    EXPECT_EQ(Width(h, 0), 90);
    EXPECT_EQ(Recorded().Codes(), (std::vector<UINT>{HDN_ITEMCHANGINGA}));
}

TEST_F(Header, OrderArrayMustBeAPermutationOfEveryItem) {
    HWND h = MakeHeader(HDS_BUTTONS, {{"A", 50}, {"B", 60}, {"C", 70}});
    int good[] = {2, 0, 1};
    int repeated[] = {0, 0, 1};
    EXPECT_FALSE(Header_SetOrderArray(h, 2, good));  // the count must be every item
    EXPECT_FALSE(Header_SetOrderArray(h, 3, repeated));
    ASSERT_TRUE(Header_SetOrderArray(h, 3, good));
    EXPECT_EQ(Order(h), (std::vector<int>{2, 0, 1}));
    RECT rc{};
    Header_GetItemRect(h, 0, &rc);
    EXPECT_EQ(rc.left, 70);
    EXPECT_EQ(rc.right, 120);
}

TEST_F(Header, LayoutTakesTheTopOfTheRectangleUnlessHidden) {
    HWND h = MakeHeader(HDS_BUTTONS, {{"A", 50}});
    RECT rc{5, 10, 305, 200};
    WINDOWPOS wp{};
    HDLAYOUT layout{&rc, &wp};
    ASSERT_TRUE(Header_Layout(h, &layout));
    EXPECT_EQ(wp.x, 5);
    EXPECT_EQ(wp.y, 10);
    EXPECT_EQ(wp.cx, 300);
    EXPECT_GT(wp.cy, 10);
    EXPECT_EQ(rc.top, 10 + wp.cy);
    SetWindowLongA(h, GWL_STYLE, GetWindowLongA(h, GWL_STYLE) | HDS_HIDDEN);
    RECT rc2{0, 0, 100, 100};
    HDLAYOUT hidden{&rc2, &wp};
    ASSERT_TRUE(Header_Layout(h, &hidden));
    EXPECT_EQ(wp.cy, 0);
    EXPECT_EQ(rc2.top, 0);
}

TEST_F(Header, HitTestFindsItemsDividersAndOutside) {
    HWND h = MakeHeader(HDS_BUTTONS, {{"A", 50}, {"B", 0}, {"C", 60}});
    struct Case {
        POINT pt;
        UINT flags;
        int item;
    };
    const Case cases[] = {
        {{20, 10}, HHT_ONHEADER, 0},
        {{48, 10}, HHT_ONDIVIDER, 0},    // left of the divider after A
        {{52, 10}, HHT_ONDIVOPEN, 1},    // right of it: the hidden B opens
        {{80, 10}, HHT_ONHEADER, 2},
        {{110, 10}, HHT_ONDIVIDER, 2},
        {{300, 10}, HHT_NOWHERE, -1},
        {{20, -5}, HHT_ABOVE, -1},
        {{20, 40}, HHT_BELOW, -1},
        {{-3, 10}, HHT_TOLEFT, -1},
        {{500, 10}, HHT_TORIGHT, -1},
    };
    for (const Case& c : cases) {
        HDHITTESTINFO info{};
        info.pt = c.pt;
        const int got = static_cast<int>(SendMessageA(h, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(got, c.item) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(info.iItem, c.item);
        EXPECT_EQ(info.flags, c.flags) << c.pt.x << "," << c.pt.y;
    }
}

// The notifications of a window, without the painting's custom draw.
std::vector<UINT> CodesBut(UINT skip) {
    std::vector<UINT> out;
    for (UINT c : Recorded().Codes())
        if (c != skip) out.push_back(c);
    return out;
}

TEST_F(Header, DraggingADividerTracksAndResizes) {
    // Without HDS_FULLDRAG the width changes once the drag ends; with it,
    // after every step of the drag.
    for (DWORD drag : {0UL, static_cast<unsigned long>(HDS_FULLDRAG)}) {
        HWND h = MakeHeader(HDS_BUTTONS | drag, {{"A", 50}, {"B", 60}});
        platform::testing::Drag(h, POINT{49, 10}, POINT{89, 10});
        EXPECT_EQ(Width(h, 0), 90) << "style " << drag;
        std::vector<UINT> codes = CodesBut(NM_CUSTOMDRAW);
        ASSERT_GE(codes.size(), 4u);
        EXPECT_EQ(codes.front(), HDN_BEGINTRACKA);
        EXPECT_GE(Recorded().CountOf(HDN_TRACKA), 1u);
        ASSERT_EQ(Recorded().CountOf(HDN_ENDTRACKA), 1u);
        const auto end = Recorded().With(HDN_ENDTRACKA)[0].As<NMHEADERA>();
        EXPECT_EQ(end.iItem, 0);
        if (!drag) {
            const std::vector<UINT> tail(codes.end() - 3, codes.end());
            EXPECT_EQ(tail, (std::vector<UINT>{HDN_ENDTRACKA, HDN_ITEMCHANGINGA, HDN_ITEMCHANGEDA}));
            EXPECT_EQ(Recorded().CountOf(HDN_ITEMCHANGEDA), 1u);
        } else {
            EXPECT_EQ(codes.back(), HDN_ENDTRACKA);
            EXPECT_EQ(codes[1], HDN_TRACKA);
            EXPECT_EQ(codes[2], HDN_ITEMCHANGINGA);
            EXPECT_EQ(codes[3], HDN_ITEMCHANGEDA);
        }
        EXPECT_EQ(Recorded().CountOf(HDN_ITEMCLICKA), 0u);
        DestroyWindow(h);
    }
}

TEST_F(Header, RefusedBeginTrackLeavesTheWidth) {
    HWND h = MakeHeader(HDS_BUTTONS, {{"A", 50}, {"B", 60}});
    Recorded().onNotify = [](NMHDR* hdr) -> LRESULT { return hdr->code == HDN_BEGINTRACKA ? TRUE : 0; };
    platform::testing::Drag(h, POINT{49, 10}, POINT{89, 10});
    EXPECT_EQ(Width(h, 0), 50);
    EXPECT_EQ(Recorded().CountOf(HDN_BEGINTRACKA), 1u);
    EXPECT_EQ(Recorded().CountOf(HDN_TRACKA), 0u);
    EXPECT_EQ(Recorded().CountOf(HDN_ENDTRACKA), 0u);
}

TEST_F(Header, ClicksAndDoubleClicksOnButtons) {
    HWND h = MakeHeader(HDS_BUTTONS, {{"A", 50}, {"B", 60}});
    platform::testing::Click(h, POINT{80, 10});
    ASSERT_EQ(Recorded().CountOf(HDN_ITEMCLICKA), 1u);
    const auto click = Recorded().With(HDN_ITEMCLICKA)[0].As<NMHEADERA>();
    EXPECT_EQ(click.iItem, 1);
    EXPECT_EQ(click.iButton, 0);
    Recorded().Clear();
    platform::testing::DoubleClick(h, POINT{49, 10});
    ASSERT_EQ(Recorded().CountOf(HDN_DIVIDERDBLCLICKA), 1u);
    EXPECT_EQ(Recorded().With(HDN_DIVIDERDBLCLICKA)[0].As<NMHEADERA>().iItem, 0);
    // Without HDS_BUTTONS the items do not click.
    DestroyWindow(h);
    HWND flat = MakeHeader(0, {{"A", 50}});
    platform::testing::Click(flat, POINT{20, 10});
    EXPECT_EQ(Recorded().CountOf(HDN_ITEMCLICKA), 0u);
}

struct DrawRecord {
    std::vector<DRAWITEMSTRUCT> items;
};
DrawRecord& Draws() {
    static DrawRecord r;
    return r;
}
LRESULT CALLBACK DrawParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DRAWITEM) {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        Draws().items.push_back(*d);
        FillRect(d->hDC, &d->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return TRUE;
    }
    return CallWindowProcA(comctl_test::ParentProc, hwnd, msg, wParam, lParam);
}

TEST_F(Header, OwnerDrawnItemsAskTheParent) {
    HWND h = MakeHeader(HDS_BUTTONS, {{"A", 50}, {"B", 60}});
    SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DrawParentProc));
    HDITEMA set{};
    set.mask = HDI_FORMAT | HDI_LPARAM;
    set.fmt = HDF_OWNERDRAW;
    set.lParam = 42;
    Header_SetItem(h, 1, &set);
    Draws().items.clear();
    Picture picture(h);
    ASSERT_EQ(Draws().items.size(), 1u);
    const DRAWITEMSTRUCT& d = Draws().items[0];
    EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_HEADER));
    EXPECT_EQ(d.itemID, 1u);
    EXPECT_EQ(d.itemData, 42u);
    EXPECT_EQ(d.hwndItem, h);
    EXPECT_EQ(d.rcItem.left, 50);
    EXPECT_EQ(d.rcItem.right, 110);
    EXPECT_EQ(picture.At(80, 10), RGB(0, 0, 0));
    EXPECT_NE(picture.At(20, 10), RGB(0, 0, 0));
    SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(comctl_test::ParentProc));
}

TEST_F(Header, PaintsRaisedButtonsAndTheSortArrow) {
    HWND h = MakeHeader(HDS_BUTTONS, {{"", 100}, {"", 100}});
    HDITEMA set{};
    set.mask = HDI_FORMAT;
    set.fmt = HDF_STRING | HDF_SORTUP;
    Header_SetItem(h, 1, &set);
    Picture picture(h);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // The unsorted item has face colour inside and no arrow.
    EXPECT_EQ(picture.At(50, 12), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(picture.Count(shadow, RECT{60, 4, 96, 20}), 0);
    // The raised edge: light top-left (its inner line the highlight),
    // dark bottom-right.
    EXPECT_EQ(picture.At(50, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(picture.At(50, picture.Height() - 1), GetSysColor(COLOR_3DDKSHADOW));
    // The arrow is a small triangle at the right of the sorted item,
    // pointing up: wider at its bottom than at its top.
    const RECT arrow = picture.Bounds(shadow, RECT{160, 3, 198, 21});
    ASSERT_LT(arrow.left, arrow.right);
    EXPECT_GE(arrow.right - arrow.left, 6);
    const int cy = arrow.bottom - 1, ty = arrow.top;
    EXPECT_GT(picture.Count(shadow, RECT{arrow.left, cy, arrow.right, cy + 1}),
              picture.Count(shadow, RECT{arrow.left, ty, arrow.right, ty + 1}));
    set.fmt = HDF_STRING | HDF_SORTDOWN;
    Header_SetItem(h, 1, &set);
    Picture down(h);
    const RECT arrow2 = down.Bounds(shadow, RECT{160, 3, 198, 21});
    ASSERT_LT(arrow2.left, arrow2.right);
    EXPECT_LT(down.Count(shadow, RECT{arrow2.left, arrow2.bottom - 1, arrow2.right, arrow2.bottom}),
              down.Count(shadow, RECT{arrow2.left, arrow2.top, arrow2.right, arrow2.top + 1}));
}

TEST_F(Header, CallbackTextIsAskedForWhenPainted) {
    HWND h = MakeHeader(HDS_BUTTONS, {{"A", 80}});
    HDITEMA set{};
    set.mask = HDI_TEXT | HDI_LPARAM;
    set.pszText = LPSTR_TEXTCALLBACKA;
    set.lParam = 9;
    Header_SetItem(h, 0, &set);
    HDITEMA got{};
    got.mask = HDI_TEXT;
    Header_GetItem(h, 0, &got);
    EXPECT_EQ(got.pszText, LPSTR_TEXTCALLBACKA);
    Recorded().onNotify = [](NMHDR* hdr) -> LRESULT {
        if (hdr->code != HDN_GETDISPINFOA) return 0;
        auto* di = reinterpret_cast<NMHDDISPINFOA*>(hdr);
        std::snprintf(di->pszText, static_cast<size_t>(di->cchTextMax), "WWWW");
        return 0;
    };
    Picture picture(h);
    const auto asks = Recorded().With(HDN_GETDISPINFOA);
    ASSERT_EQ(asks.size(), 1u);
    const auto ask = asks[0].As<NMHDDISPINFOA>();
    EXPECT_EQ(ask.iItem, 0);
    EXPECT_EQ(ask.lParam, 9);
    EXPECT_TRUE(ask.mask & HDI_TEXT);
    EXPECT_GT(picture.Count(GetSysColor(COLOR_BTNTEXT), RECT{2, 2, 78, 20}), 0);  // the text shows
    Recorded().onNotify = nullptr;
}

}  // namespace
