// Painting of the list view: the selected row in the highlight colours
// while focused and in the button face when not (LVS_SHOWSELALWAYS),
// full-row selection, grid lines, icons from the image list, custom draw
// colours and stages, and owner-drawn rows.
#include "ListViewTestSupport.h"

namespace {

using listview_test::ListViewTest;
using comctl_test::Picture;
using comctl_test::Recorded;

// Draws a list view into a Picture and compares its pixels with the colours the state should give.
// Each test sets style, selection and focus first and takes the picture last, because a Picture
// shows the control as it was when taken. Tests that depend on focus pump the message queue in
// between. Parents that take part in the drawing do so through Recorded().onNotify or, for owner
// drawing, through a window procedure that keeps its findings in Owner().
class ListViewPaint : public ListViewTest {
protected:
    static RECT Label(HWND h, int i) {
        RECT rc{};
        ListView_GetItemRect(h, i, &rc, LVIR_LABEL);
        return rc;
    }
    // A pixel of the row's margin, left of the text.
    static COLORREF LabelMargin(const Picture& p, const RECT& label) {
        return p.At(label.left + 1, (label.top + label.bottom) / 2);
    }
};

TEST_F(ListViewPaint, SelectedRowIsHighlightedByFocus) {
    struct Case {
        DWORD style;
        bool focused;
        int colour;  // system colour of the selected label, -1: the window colour
    };
    // -1 stands for the window colour because the system colour indexes start at 0. Without
    // LVS_SHOWSELALWAYS an unfocused list shows its selected row like any other.
    const Case cases[] = {
        {0, true, COLOR_HIGHLIGHT},
        {0, false, -1},
        {LVS_SHOWSELALWAYS, false, COLOR_BTNFACE},
        {LVS_SHOWSELALWAYS, true, COLOR_HIGHLIGHT},
    };
    for (const Case& c : cases) {
        HWND h = MakeList(LVS_REPORT | c.style, {"first", "second", "third"});
        // Somewhere else for the focus to go; it lies at x 400, apart from the list.
        HWND other = Make("BUTTON", BS_PUSHBUTTON, "x", 200, RECT{400, 10, 450, 40});
        ListView_SetItemState(h, 1, LVIS_SELECTED, LVIS_SELECTED);
        SetFocus(c.focused ? h : other);
        // Lets the messages that follow the change of focus arrive before the picture is taken.
        platform::testing::PumpUntilIdle();
        Picture p(h);
        const COLORREF want = c.colour < 0 ? GetSysColor(COLOR_WINDOW) : GetSysColor(c.colour);
        EXPECT_EQ(LabelMargin(p, Label(h, 1)), want) << "case " << (&c - cases);
        EXPECT_EQ(LabelMargin(p, Label(h, 0)), GetSysColor(COLOR_WINDOW));
        // The selected label's text is in the highlight text colour.
        if (c.colour == COLOR_HIGHLIGHT) {
            // A small lower bound: it proves that text was drawn in this colour without depending
            // on the font's shapes.
            EXPECT_GT(p.Count(GetSysColor(COLOR_HIGHLIGHTTEXT), Label(h, 1)), 5);
        }
        // Without full-row selection the sub-items are not highlighted.
        RECT sub{};
        ListView_GetSubItemRect(h, 1, 1, LVIR_BOUNDS, &sub);
        EXPECT_EQ(p.Count(GetSysColor(COLOR_HIGHLIGHT), sub), 0);
        DestroyWindow(other);
        DestroyWindow(h);
    }
}

TEST_F(ListViewPaint, FullRowSelectHighlightsTheRowAndDrawsTheFocusAcross) {
    HWND h = MakeList(LVS_REPORT, {"first", "second"});
    ListView_SetExtendedListViewStyle(h, LVS_EX_FULLROWSELECT);
    ListView_SetItemState(h, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetFocus(h);
    platform::testing::PumpUntilIdle();
    Picture p(h);
    RECT sub{};
    ListView_GetSubItemRect(h, 0, 1, LVIR_BOUNDS, &sub);
    // Four pixels in from the right edge, the point is clear of the focus frame, yet in the
    // sub-item and so outside the label.
    EXPECT_EQ(p.At(sub.right - 4, (sub.top + sub.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT));
    RECT second{};
    ListView_GetSubItemRect(h, 1, 1, LVIR_BOUNDS, &second);
    EXPECT_EQ(p.Count(GetSysColor(COLOR_HIGHLIGHT), second), 0);
}

TEST_F(ListViewPaint, GridLinesRunAlongRowsAndColumns) {
    HWND h = MakeList(LVS_REPORT, {"a", "b", "c"});
    // Taken before the style is set, as the comparison for the last check.
    Picture plain(h);
    ListView_SetExtendedListViewStyle(h, LVS_EX_GRIDLINES);
    Picture grid(h);
    RECT row{};
    ListView_GetItemRect(h, 0, &row, LVIR_BOUNDS);
    const COLORREF line = GetSysColor(COLOR_BTNFACE);
    // x 140 is in the second column, which spans 100 to 160, and bottom - 1 is the row's last line
    // of pixels.
    EXPECT_EQ(grid.At(140, row.bottom - 1), line);   // under the first row
    // Column 0 is 100 wide, so its last pixel is x 99. Three pixels into the next row keeps the
    // point off the horizontal line.
    EXPECT_EQ(grid.At(99, row.bottom + 3), line);    // at the first column's edge
    EXPECT_EQ(plain.At(140, row.bottom - 1), GetSysColor(COLOR_WINDOW));
}

TEST_F(ListViewPaint, IconsComeFromTheImageList) {
    HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bitmap);
    RECT all{0, 0, 16, 16};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(mem, &all, red);
    // The bitmap must be out of the device context before the image list reads it. ImageList_Add
    // copies the pixels, so the bitmap can be deleted straight afterwards.
    SelectObject(mem, old);
    ASSERT_EQ(ImageList_Add(small, bitmap, nullptr), 0);
    DeleteObject(red);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);

    HWND h = MakeList(LVS_REPORT, {});
    ListView_SetImageList(h, small, LVSIL_SMALL);  // the list view destroys it with itself
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.pszText = const_cast<char*>("with icon");
    item.iImage = 0;
    ListView_InsertItem(h, &item);
    RECT icon{};
    ASSERT_TRUE(ListView_GetItemRect(h, 0, &icon, LVIR_ICON));
    EXPECT_GE(icon.right - icon.left, 16);
    Picture p(h);
    // Of the icon's 256 pixels at least 224 must be red, which leaves 32 for an edge that is
    // covered or cut off.
    EXPECT_GE(p.Count(RGB(255, 0, 0), icon), 16 * 16 - 32);
    EXPECT_EQ(p.Count(RGB(255, 0, 0), Label(h, 0)), 0);
}

TEST_F(ListViewPaint, CustomDrawStagesAndColours) {
    HWND h = MakeList(LVS_REPORT, {"first", "second"});
    ListView_SetItemText(h, 0, 1, "sub");
    std::vector<std::pair<DWORD, int>> stages;  // stage, item
    // Each return value decides which stages come next: item drawing has to be asked for at
    // CDDS_PREPAINT, sub-items and the post-paint stage at each item. The lambda holds stages by
    // reference, so it must be removed before the test ends.
    Recorded().onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code != NM_CUSTOMDRAW || hdr->hwndFrom != h) return 0;
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
        stages.push_back({cd->nmcd.dwDrawStage, static_cast<int>(cd->nmcd.dwItemSpec)});
        switch (cd->nmcd.dwDrawStage) {
        case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            // Only row 1 is coloured, so the margin of row 0 shows that the colour does not carry
            // over between rows.
            if (cd->nmcd.dwItemSpec == 1) cd->clrTextBk = RGB(0, 200, 0);
            return CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            EXPECT_EQ(cd->iSubItem, 1);
            cd->clrTextBk = RGB(0, 0, 200);
            return CDRF_DODEFAULT;
        default: return CDRF_DODEFAULT;
        }
    };
    Picture p(h);
    // Column 0 is drawn as part of its item, so each row reports one sub-item. There is no
    // CDDS_POSTPAINT for the whole control because the first answer did not ask for it.
    const std::vector<std::pair<DWORD, int>> expected{
        {CDDS_PREPAINT, 0},
        {CDDS_ITEMPREPAINT, 0}, {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 0}, {CDDS_ITEMPOSTPAINT, 0},
        {CDDS_ITEMPREPAINT, 1}, {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 1}, {CDDS_ITEMPOSTPAINT, 1},
    };
    EXPECT_EQ(stages, expected);
    EXPECT_EQ(LabelMargin(p, Label(h, 1)), RGB(0, 200, 0));
    EXPECT_EQ(LabelMargin(p, Label(h, 0)), GetSysColor(COLOR_WINDOW));
    RECT sub{};
    ListView_GetSubItemRect(h, 0, 1, LVIR_BOUNDS, &sub);
    // Near the right top corner of the cell, away from the short text "sub", so the pixel is pure
    // background.
    EXPECT_EQ(p.At(sub.right - 3, sub.top + 2), RGB(0, 0, 200));
    Recorded().onNotify = nullptr;
}

// What OwnerParentProc saw. The structures are copies, so plain values can be checked later, but
// their device context is no longer usable.
struct OwnerRecord {
    std::vector<DRAWITEMSTRUCT> draws;
    int measures = 0;
};
// A window procedure has no place for a test's own data, so the record is static, and a test using
// it must reset it first.
OwnerRecord& Owner() {
    static OwnerRecord r;
    return r;
}
// Answers the two owner-draw messages and passes the rest to the usual parent procedure, so that
// notifications are still handled. The height 30 set here is the row height the test expects.
LRESULT CALLBACK OwnerParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MEASUREITEM) {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (m->CtlType == ODT_LISTVIEW) {
            ++Owner().measures;
            m->itemHeight = 30;
        }
        return TRUE;
    }
    if (msg == WM_DRAWITEM) {
        Owner().draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return CallWindowProcA(comctl_test::ParentProc, hwnd, msg, wParam, lParam);
}

TEST_F(ListViewPaint, OwnerDrawnRowsAskTheParent) {
    // Must be in place before the list is created, since the row height is asked for while
    // MakeList runs.
    SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerParentProc));
    Owner() = OwnerRecord{};
    HWND h = MakeList(LVS_REPORT | LVS_OWNERDRAWFIXED, {"a", "b"});
    EXPECT_GE(Owner().measures, 1);
    RECT r0{}, r1{};
    ListView_GetItemRect(h, 0, &r0, LVIR_BOUNDS);
    ListView_GetItemRect(h, 1, &r1, LVIR_BOUNDS);
    EXPECT_EQ(r0.bottom - r0.top, 30);
    ListView_SetItemState(h, 1, LVIS_SELECTED, LVIS_SELECTED);
    // Forgets earlier drawing, so the picture alone accounts for the two draws, one per row.
    Owner().draws.clear();
    Picture p(h);
    ASSERT_EQ(Owner().draws.size(), 2u);
    const DRAWITEMSTRUCT& d = Owner().draws[1];
    EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_LISTVIEW));
    EXPECT_EQ(d.itemID, 1u);
    // itemData is the item's lParam, 10 for row 1.
    EXPECT_EQ(d.itemData, 10u);
    EXPECT_TRUE(d.itemState & ODS_SELECTED);
    EXPECT_EQ(d.rcItem.top, r1.top);
    EXPECT_EQ(d.hwndItem, h);
    // The list goes first, while the procedure it was created under is still in place; then the
    // parent gets its usual one back.
    DestroyWindow(h);
    SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(comctl_test::ParentProc));
}

TEST_F(ListViewPaint, FocusRectangleShowsOnlyWhileFocused) {
    HWND h = MakeList(LVS_REPORT, {"first", "second"});
    HWND other = Make("BUTTON", BS_PUSHBUTTON, "x", 200, RECT{400, 10, 450, 40});
    // Focused but not selected, so the background stays in the window colour and the frame stands
    // out.
    ListView_SetItemState(h, 1, LVIS_FOCUSED, LVIS_FOCUSED);
    RECT select{};
    ListView_GetItemRect(h, 1, &select, LVIR_SELECTBOUNDS);
    SetFocus(h);
    platform::testing::PumpUntilIdle();
    Picture focused(h);
    // The dotted frame: dots along the top edge of the label.
    const RECT top{select.left, select.top, select.right, select.top + 1};
    // Whatever is not window colour on this line of pixels counts as a dot. On a label 40 wide, a
    // frame with every other pixel set gives 20, above the required 10.
    const int dots = (select.right - select.left) - focused.Count(GetSysColor(COLOR_WINDOW), top);
    EXPECT_GT(dots, (select.right - select.left) / 4);
    SetFocus(other);
    platform::testing::PumpUntilIdle();
    Picture unfocused(h);
    // Without the focus the whole line is window colour again, so no dot is left.
    EXPECT_EQ(unfocused.Count(GetSysColor(COLOR_WINDOW), top), select.right - select.left);
}

TEST_F(ListViewPaint, SelectedLabelIsHighlightedInEveryView) {
    for (DWORD view : {static_cast<DWORD>(LVS_REPORT), static_cast<DWORD>(LVS_LIST), static_cast<DWORD>(LVS_ICON),
                       static_cast<DWORD>(LVS_SMALLICON)}) {
        HWND h = MakeList(view, {"first", "second", "third"});
        ListView_SetItemState(h, 2, LVIS_SELECTED, LVIS_SELECTED);
        SetFocus(h);
        platform::testing::PumpUntilIdle();
        Picture p(h);
        RECT label = Label(h, 2);
        // In report view the highlight covers the text, not the whole column.
        if (view == LVS_REPORT) label.right = label.left + ListView_GetStringWidth(h, "third") + 4;
        const int area = (label.right - label.left) * (label.bottom - label.top);
        ASSERT_GT(area, 0) << "view " << view;
        // Most of the label is the highlight; the text makes up the rest.
        EXPECT_GT(p.Count(GetSysColor(COLOR_HIGHLIGHT), label), area / 2) << "view " << view;
        EXPECT_EQ(p.Count(GetSysColor(COLOR_HIGHLIGHT), Label(h, 0)), 0) << "view " << view;
        DestroyWindow(h);
    }
}

}  // namespace
