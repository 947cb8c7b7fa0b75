// Arranging MDI children: WM_MDITILE / TileWindows and WM_MDICASCADE /
// CascadeWindows geometry for 2 to 5 children, minimised children kept as
// icons along the bottom, WM_MDIICONARRANGE.
#include "MdiTestSupport.h"

namespace {

using mdi_test::MdiTest;

// One tile: column `col` of `cols`, row `row` of `rows` of the area.
struct Cell {
    int col, cols, row, rows;
};

struct TileCase {
    int children;
    UINT how;
    std::vector<Cell> cells;  // topmost child first
};

RECT CellRect(const RECT& area, const Cell& c) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    return RECT{area.left + w * c.col / c.cols, area.top + h * c.row / c.rows, area.left + w * (c.col + 1) / c.cols,
                area.top + h * (c.row + 1) / c.rows};
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r) {
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

class MdiArrangeTest : public MdiTest {
protected:
    // The children topmost first.
    std::vector<HWND> MakeChildren(int n) {
        std::vector<HWND> kids;
        for (int i = 0; i < n; ++i) kids.push_back(NewChild(("C" + std::to_string(i)).c_str()));
        std::vector<HWND> z;
        for (HWND h = GetWindow(client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) z.push_back(h);
        return z;
    }
};

TEST_F(MdiArrangeTest, TileGeometry) {
    const TileCase cases[] = {
        // Up to three: columns (vertical) or rows (horizontal) of their own.
        {2, MDITILE_VERTICAL, {{0, 2, 0, 1}, {1, 2, 0, 1}}},
        {3, MDITILE_VERTICAL, {{0, 3, 0, 1}, {1, 3, 0, 1}, {2, 3, 0, 1}}},
        {2, MDITILE_HORIZONTAL, {{0, 1, 0, 2}, {0, 1, 1, 2}}},
        {3, MDITILE_HORIZONTAL, {{0, 1, 0, 3}, {0, 1, 1, 3}, {0, 1, 2, 3}}},
        // Four: two columns (rows) of two, filled column (row) by column.
        {4, MDITILE_VERTICAL, {{0, 2, 0, 2}, {0, 2, 1, 2}, {1, 2, 0, 2}, {1, 2, 1, 2}}},
        {4, MDITILE_HORIZONTAL, {{0, 2, 0, 2}, {1, 2, 0, 2}, {0, 2, 1, 2}, {1, 2, 1, 2}}},
        // Five: two columns, the last with one more.
        {5, MDITILE_VERTICAL, {{0, 2, 0, 2}, {0, 2, 1, 2}, {1, 2, 0, 3}, {1, 2, 1, 3}, {1, 2, 2, 3}}},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE("children=" + std::to_string(c.children) + " how=" + std::to_string(c.how));
        MakeClient(0);
        const std::vector<HWND> z = MakeChildren(c.children);
        ASSERT_EQ(z.size(), c.cells.size());
        EXPECT_TRUE(SendMessageA(client, WM_MDITILE, c.how, 0));
        const RECT area = ClientArea();
        for (std::size_t i = 0; i < z.size(); ++i) {
            const RECT want = CellRect(area, c.cells[i]);
            const RECT got = InClient(z[i]);
            EXPECT_TRUE(Same(got, want)) << i << ": " << Show(got) << " want " << Show(want);
        }
    }
}

TEST_F(MdiArrangeTest, CascadeGeometry) {
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME);
    for (int n : {2, 3, 4}) {
        SCOPED_TRACE(n);
        MakeClient(0);
        const std::vector<HWND> z = MakeChildren(n);
        // Scramble the positions first.
        for (HWND h : z) MoveWindow(h, 50, 40, 120, 90, TRUE);
        EXPECT_TRUE(SendMessageA(client, WM_MDICASCADE, 0, 0));
        const RECT area = ClientArea();
        const int cx = area.right - step * (n - 1), cy = area.bottom - step * (n - 1);
        for (int i = 0; i < n; ++i) {
            // The topmost is in front, at the last place.
            const int k = n - 1 - i;
            const RECT want{k * step, k * step, k * step + cx, k * step + cy};
            const RECT got = InClient(z[static_cast<std::size_t>(i)]);
            EXPECT_TRUE(Same(got, want)) << i << ": " << Show(got) << " want " << Show(want);
        }
        // The z-order stays.
        EXPECT_EQ(GetWindow(client, GW_CHILD), z[0]);
    }
}

TEST_F(MdiArrangeTest, ArrangingSkipsIconsAndDisabledAndRestoresTheMaximised) {
    const std::vector<HWND> z = MakeChildren(4);  // z[0] active
    ShowWindow(z[3], SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(z[3]));
    EnableWindow(z[2], FALSE);
    SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(z[0]), 0);
    ASSERT_TRUE(IsZoomed(z[0]));
    EXPECT_TRUE(SendMessageA(client, WM_MDITILE, MDITILE_HORIZONTAL | MDITILE_SKIPDISABLED, 0));
    EXPECT_FALSE(IsZoomed(z[0]));
    EXPECT_EQ(Text(frame), "Frame");
    // Two rows above the row of icons.
    RECT area = ClientArea();
    area.bottom -= GetSystemMetrics(SM_CYMINSPACING);
    EXPECT_TRUE(Same(InClient(z[0]), CellRect(area, {0, 1, 0, 2}))) << Show(InClient(z[0]));
    EXPECT_TRUE(Same(InClient(z[1]), CellRect(area, {0, 1, 1, 2}))) << Show(InClient(z[1]));
    // The icon sits in the first place along the bottom.
    const RECT icon = InClient(z[3]);
    EXPECT_EQ(icon.left, 0);
    EXPECT_EQ(icon.top, ClientArea().bottom - GetSystemMetrics(SM_CYMINIMIZED));
    // TileWindows itself, given the windows and a rectangle.
    const RECT given{10, 0, 410, 200};
    const HWND two[] = {z[1], z[0]};
    EXPECT_EQ(TileWindows(client, MDITILE_VERTICAL, &given, 2, two), 2);
    EXPECT_TRUE(Same(InClient(z[0]), (RECT{10, 0, 210, 200}))) << Show(InClient(z[0]));
    EXPECT_TRUE(Same(InClient(z[1]), (RECT{210, 0, 410, 200}))) << Show(InClient(z[1]));
    EXPECT_EQ(TileWindows(reinterpret_cast<HWND>(0x7654), 0, nullptr, 0, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MdiArrangeTest, MinimisedChildrenLineUpAlongTheBottom) {
    const std::vector<HWND> z = MakeChildren(3);
    const int cxSpacing = GetSystemMetrics(SM_CXMINSPACING);
    const int bottom = ClientArea().bottom - GetSystemMetrics(SM_CYMINIMIZED);
    SendMessageA(z[0], WM_SYSCOMMAND, SC_MINIMIZE, 0);
    SendMessageA(z[1], WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(IsIconic(z[0]) && IsIconic(z[1]));
    EXPECT_EQ(InClient(z[0]).left, 0);
    EXPECT_EQ(InClient(z[0]).top, bottom);
    EXPECT_EQ(InClient(z[1]).left, cxSpacing);
    EXPECT_EQ(InClient(z[1]).top, bottom);
    // A freed place is taken by the next icon.
    ShowWindow(z[0], SW_RESTORE);
    SendMessageA(z[2], WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(InClient(z[2]).left, 0);
    // Moved away, WM_MDIICONARRANGE brings them back in order.
    SetWindowPos(z[1], nullptr, 300, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(client, WM_MDIICONARRANGE, 0, 0);
    EXPECT_EQ(InClient(z[2]).left, 0);
    EXPECT_EQ(InClient(z[1]).left, cxSpacing);
    EXPECT_EQ(InClient(z[1]).top, bottom);
    EXPECT_EQ(ArrangeIconicWindows(client), static_cast<UINT>(GetSystemMetrics(SM_CYMINSPACING)));
}

TEST_F(MdiArrangeTest, ScrollBarsWhileChildrenReachOutside) {
    MakeClient(WS_HSCROLL | WS_VSCROLL);
    // The style bits follow whether the bars are shown.
    auto shown = [&](int bar) {
        return (GetWindowLongA(client, GWL_STYLE) & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
    };
    HWND a = NewChild("A", 0, 10, 10, 150, 100);
    EXPECT_FALSE(shown(SB_HORZ));
    EXPECT_FALSE(shown(SB_VERT));
    // Moved past the right edge: the horizontal bar covers the union.
    const RECT view = ClientArea();
    MoveWindow(a, view.right + 50, 10, 150, 100, TRUE);
    EXPECT_TRUE(shown(SB_HORZ));
    EXPECT_FALSE(shown(SB_VERT));
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(client, SB_HORZ, &si));
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, view.right + 50 + 150 - 1);
    EXPECT_EQ(si.nPos, 0);
    // Scrolling to the end moves the children: A comes into view at the
    // right edge, B (at the left) goes out on the left.
    HWND b = NewChild("B", 0, 10, 10, 100, 80);
    SendMessageA(client, WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(InClient(a).right, ClientArea().right);
    EXPECT_EQ(InClient(b).left, 10 - (view.right + 50 + 150 - ClientArea().right));
    ASSERT_TRUE(GetScrollInfo(client, SB_HORZ, &si));
    EXPECT_EQ(si.nMin, InClient(b).left);
    EXPECT_EQ(si.nPos, 0);
    // Back to the start: the leftmost child at the left edge.
    SendMessageA(client, WM_HSCROLL, SB_TOP, 0);
    EXPECT_EQ(InClient(b).left, 0);
    EXPECT_EQ(InClient(a).left, view.right + 40);
    // A line at a time.
    SendMessageA(client, WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(InClient(b).left, -GetSystemMetrics(SM_CXVSCROLL));
    // All in view again: no bar.
    MoveWindow(a, 200, 10, 150, 100, TRUE);
    MoveWindow(b, 10, 10, 100, 80, TRUE);
    EXPECT_FALSE(shown(SB_HORZ));
    // A maximised child fills the client: no bars.
    SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_FALSE(shown(SB_HORZ));
    EXPECT_FALSE(shown(SB_VERT));
}

TEST_F(MdiArrangeTest, HidingTheActiveChildActivatesTheNext) {
    const std::vector<HWND> z = MakeChildren(2);
    ShowWindow(z[0], SW_HIDE);
    EXPECT_EQ(Active(), z[1]);
    EXPECT_EQ(WindowMenuItems(), (std::vector<std::string>{"-", "&1 C0|100|x"}));
    ShowWindow(z[0], SW_SHOW);
    EXPECT_EQ(WindowMenuItems().size(), 3u);
}

}  // namespace
