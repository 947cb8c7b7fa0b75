// The toolbar's messages and their answers, its buttons' states, texts,
// images and layout (rows, wrapping, its place in the parent).
#include "ToolbarTestSupport.h"

#include <cstring>
#include <string>

namespace {

using comctl_test::Recorded;
using toolbar_test::Button;
using toolbar_test::Separator;
using toolbar_test::ToolbarTest;

// The separator takes index 2, so command 103 is at index 3 and 104 at index 4. These are five
// items in all.
std::vector<TBBUTTON> FourButtons() {
    return {Button(0, 101), Button(1, 102, BTNS_CHECK), Separator(), Button(2, 103, BTNS_CHECKGROUP),
            Button(3, 104, BTNS_CHECKGROUP)};
}

TEST_F(ToolbarTest, MessagesAnswerAsDocumented) {
    HWND tb = MakeToolbar(0, FourButtons());
    // One message per row, with the answer expected of it. `what` is printed when the row fails.
    struct Row {
        const char* what;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    };
    // The rows run from top to bottom on one toolbar, and many read what an earlier one set, so
    // they can't be reordered freely. The sizes follow from the 16x15 image: with the padding of 8
    // and 7 it gives 24x22, and with the least edge of 2 it gives 18x17, so a 20x20 image makes
    // 22x22. The deletions come last because they shift the indices: without index 0, command 103
    // moves from 3 to 2.
    const Row rows[] = {
        {"five buttons with the separator", TB_BUTTONCOUNT, 0, 0, 5},
        {"index of a command", TB_COMMANDTOINDEX, 103, 0, 3},
        {"no such command", TB_COMMANDTOINDEX, 999, 0, -1},
        {"enabled as added", TB_ISBUTTONENABLED, 101, 0, TRUE},
        {"ENABLEBUTTON FALSE", TB_ENABLEBUTTON, 101, FALSE, TRUE},
        {"is disabled", TB_ISBUTTONENABLED, 101, 0, FALSE},
        {"its state", TB_GETSTATE, 101, 0, 0},
        {"no such command's state", TB_GETSTATE, 999, 0, -1},
        {"ENABLEBUTTON of no such command", TB_ENABLEBUTTON, 999, TRUE, FALSE},
        {"CHECKBUTTON", TB_CHECKBUTTON, 102, TRUE, TRUE},
        {"is checked", TB_ISBUTTONCHECKED, 102, 0, TRUE},
        {"state: enabled and checked", TB_GETSTATE, 102, 0, TBSTATE_ENABLED | TBSTATE_CHECKED},
        {"PRESSBUTTON", TB_PRESSBUTTON, 103, TRUE, TRUE},
        {"is pressed", TB_ISBUTTONPRESSED, 103, 0, TRUE},
        {"INDETERMINATE", TB_INDETERMINATE, 104, TRUE, TRUE},
        {"is indeterminate", TB_ISBUTTONINDETERMINATE, 104, 0, TRUE},
        {"SETSTATE", TB_SETSTATE, 104, MAKELONG(TBSTATE_ENABLED | TBSTATE_MARKED, 0), TRUE},
        {"is highlighted", TB_ISBUTTONHIGHLIGHTED, 104, 0, TRUE},
        {"HIDEBUTTON", TB_HIDEBUTTON, 104, TRUE, TRUE},
        {"is hidden", TB_ISBUTTONHIDDEN, 104, 0, TRUE},
        {"default button size 24x22", TB_GETBUTTONSIZE, 0, 0, MAKELONG(24, 22)},
        {"SETPADDING returns the previous padding", TB_SETPADDING, 0, MAKELPARAM(8, 7), MAKELONG(8, 7)},
        {"SETEXTENDEDSTYLE returns the previous style", TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS, 0},
        {"GETEXTENDEDSTYLE", TB_GETEXTENDEDSTYLE, 0, 0, TBSTYLE_EX_DRAWDDARROWS},
        {"a plain toolbar has no hot item", TB_GETHOTITEM, 0, 0, -1},
        {"SETBUTTONSIZE", TB_SETBUTTONSIZE, 0, MAKELPARAM(23, 21), TRUE},
        {"the size set is used", TB_GETBUTTONSIZE, 0, 0, MAKELONG(23, 21)},
        {"SETBUTTONSIZE too small for the image", TB_SETBUTTONSIZE, 0, MAKELPARAM(4, 4), TRUE},
        {"grows to the image and its edge", TB_GETBUTTONSIZE, 0, 0, MAKELONG(18, 17)},
        {"SETBITMAPSIZE", TB_SETBITMAPSIZE, 0, MAKELPARAM(20, 20), TRUE},
        {"the button follows the image", TB_GETBUTTONSIZE, 0, 0, MAKELONG(22, 22)},
        {"SETBITMAPSIZE back", TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 15), TRUE},
        {"the image of a button", TB_GETBITMAP, 103, 0, 2},
        {"CHANGEBITMAP", TB_CHANGEBITMAP, 103, 7, TRUE},
        {"the new image", TB_GETBITMAP, 103, 0, 7},
        {"DELETEBUTTON of no such index", TB_DELETEBUTTON, 9, 0, FALSE},
        {"DELETEBUTTON", TB_DELETEBUTTON, 0, 0, TRUE},
        {"one fewer", TB_BUTTONCOUNT, 0, 0, 4},
        {"the others moved up", TB_COMMANDTOINDEX, 103, 0, 2},
    };
    for (const Row& row : rows) EXPECT_EQ(Send(tb, row.msg, row.wParam, row.lParam), row.answer) << row.what;
    // The delete with index 9 failed and must not notify, which leaves the one that succeeded.
    EXPECT_EQ(Recorded().CountOf(TBN_DELETINGBUTTON), 1u);

    TBBUTTON got{};
    EXPECT_TRUE(Send(tb, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&got)));
    // With command 101 deleted, 102 is now at index 0 and still has its own style and data.
    EXPECT_EQ(got.idCommand, 102);
    EXPECT_EQ(got.fsStyle, BTNS_CHECK);
    EXPECT_EQ(got.dwData, 1020u);
    EXPECT_FALSE(Send(tb, TB_GETBUTTON, 10, reinterpret_cast<LPARAM>(&got)));

    const TBBUTTON inserted = Button(5, 150);
    EXPECT_TRUE(Send(tb, TB_INSERTBUTTON, 1, reinterpret_cast<LPARAM>(&inserted)));
    // Inserted before the item that was at index 1, and found there by its command.
    EXPECT_EQ(Send(tb, TB_COMMANDTOINDEX, 150), 1);
    // The answer is the previous parent, and as the same window is set again, it is parent_ both
    // before and after.
    EXPECT_EQ(reinterpret_cast<HWND>(Send(tb, TB_SETPARENT, reinterpret_cast<WPARAM>(parent_))), parent_);
}

TEST_F(ToolbarTest, StringsAndButtonTexts) {
    HWND tb = MakeToolbar(0, {});
    // The strings follow one another, each ended by a null, and an empty one ends the list. The
    // literal's own terminator supplies that last null. The answer is the index of the first new
    // string: 0 here, and 3 for "Print" after these three.
    EXPECT_EQ(Send(tb, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>("New\0Open\0Save\0")), 0);
    EXPECT_EQ(Send(tb, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Print\0")), 3);
    // The list ends at once, so there is nothing to add and no index to answer.
    EXPECT_EQ(Send(tb, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\0")), -1) << "no string";
    // The two ways to give a text: the first button names string 1, "Open", by its index, and the
    // second passes a pointer to its own text.
    const std::vector<TBBUTTON> buttons = {Button(0, 201, BTNS_BUTTON, TBSTATE_ENABLED, 1),
                                           Button(1, 202, BTNS_BUTTON, TBSTATE_ENABLED,
                                                  reinterpret_cast<INT_PTR>("Own text"))};
    Send(tb, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    char text[64] = {};
    // The answer is the length without the terminator, 4 for "Open".
    EXPECT_EQ(Send(tb, TB_GETBUTTONTEXT, 201, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_STREQ(text, "Open");
    // A null buffer asks for the length only: "Own text" has 8 characters.
    EXPECT_EQ(Send(tb, TB_GETBUTTONTEXT, 202, 0), 8) << "the length alone";
    EXPECT_EQ(Send(tb, TB_GETBUTTONTEXT, 999, 0), -1);
    // The low word is the size of the buffer and the high word the index of the string. "Print" is
    // string 3 and 5 characters long.
    EXPECT_EQ(Send(tb, TB_GETSTRING, MAKEWPARAM(sizeof text, 3), reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, "Print");
    EXPECT_EQ(Send(tb, TB_GETSTRING, MAKEWPARAM(sizeof text, 9), reinterpret_cast<LPARAM>(text)), -1);

    // Texts make the buttons larger than the image alone.
    const LRESULT size = Send(tb, TB_GETBUTTONSIZE);
    // 24x22 is the default size with an image alone. The text goes below the image here, so the
    // height has to grow, while the width need only not shrink.
    EXPECT_GT(HIWORD(size), 22);
    EXPECT_GE(LOWORD(size), 24);
}

TEST_F(ToolbarTest, ButtonInfoEveryMask) {
    HWND tb = MakeToolbar(0, FourButtons());
    char text[32] = "Bold";
    TBBUTTONINFOA set{};
    set.cbSize = sizeof set;
    // The mask says which members the toolbar reads. Each one set below has its flag here.
    set.dwMask = TBIF_COMMAND | TBIF_IMAGE | TBIF_STATE | TBIF_STYLE | TBIF_LPARAM | TBIF_SIZE | TBIF_TEXT;
    set.idCommand = 555;
    set.iImage = 9;
    set.fsState = TBSTATE_ENABLED | TBSTATE_CHECKED;
    set.fsStyle = BTNS_CHECK;
    set.cx = 40;
    set.lParam = 77;
    set.pszText = text;
    // The button is looked up by its old command, 101, and gets the new one in the same call. From
    // here on only 555 finds it.
    EXPECT_TRUE(Send(tb, TB_SETBUTTONINFO, 101, reinterpret_cast<LPARAM>(&set)));
    EXPECT_EQ(Send(tb, TB_COMMANDTOINDEX, 555), 0);

    char back[32] = {};
    TBBUTTONINFOA get{};
    get.cbSize = sizeof get;
    // The same mask asks for each of the members back. For the text the caller has to supply the
    // buffer and its size.
    get.dwMask = set.dwMask;
    get.pszText = back;
    get.cchText = sizeof back;
    EXPECT_EQ(Send(tb, TB_GETBUTTONINFO, 555, reinterpret_cast<LPARAM>(&get)), 0) << "answers the index";
    EXPECT_EQ(get.idCommand, 555);
    EXPECT_EQ(get.iImage, 9);
    EXPECT_EQ(get.fsState, TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_EQ(get.fsStyle, BTNS_CHECK);
    EXPECT_EQ(get.cx, 40);
    EXPECT_EQ(get.lParam, 77u);
    EXPECT_STREQ(back, "Bold");
    EXPECT_EQ(ItemRect(tb, 0).right - ItemRect(tb, 0).left, 40) << "TBIF_SIZE sets the width";

    // With TBIF_BYINDEX the wParam is an index and no longer a command: index 3 is command 103,
    // and the answer is the index again.
    get.dwMask = TBIF_COMMAND | TBIF_BYINDEX;
    EXPECT_EQ(Send(tb, TB_GETBUTTONINFO, 3, reinterpret_cast<LPARAM>(&get)), 3);
    EXPECT_EQ(get.idCommand, 103);
    // The mask still has TBIF_BYINDEX, so 999 is taken as an index, far beyond the five items.
    EXPECT_EQ(Send(tb, TB_GETBUTTONINFO, 999, reinterpret_cast<LPARAM>(&get)), -1);
    get.cbSize = 8;
    EXPECT_EQ(Send(tb, TB_GETBUTTONINFO, 555, reinterpret_cast<LPARAM>(&get)), -1) << "a wrong cbSize";

    // A separator turned into room for a control standing in the bar.
    TBBUTTONINFOA room{};
    room.cbSize = sizeof room;
    room.dwMask = TBIF_SIZE | TBIF_STYLE | TBIF_COMMAND;
    room.idCommand = 600;
    room.fsStyle = BTNS_SEP;
    room.cx = 120;
    // Command 102 is the check button at index 1 until this call, which makes it a separator of
    // command 600. For BTNS_SEP the width comes from cx, so the bar keeps 120 pixels free.
    EXPECT_TRUE(Send(tb, TB_SETBUTTONINFO, 102, reinterpret_cast<LPARAM>(&room)));
    EXPECT_EQ(ItemRect(tb, 1).right - ItemRect(tb, 1).left, 120) << "TBIF_SIZE sets a separator's width too";
    // The items after it are moved along, so the next one starts where the room ends.
    EXPECT_EQ(ItemRect(tb, 2).left, ItemRect(tb, 1).right);
}

TEST_F(ToolbarTest, BitmapsAndImageLists) {
    HWND tb = MakeToolbar(0, {});
    TBADDBITMAP standard{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    EXPECT_EQ(Send(tb, TB_ADDBITMAP, 15, reinterpret_cast<LPARAM>(&standard)), -1)
        << "the built-in standard bitmaps are refused";
    HDC screen = GetDC(nullptr);
    // 32x15 is room for two images of the default 16x15, which is the count passed with it.
    HBITMAP strip = CreateCompatibleBitmap(screen, 32, 15);
    ReleaseDC(nullptr, screen);
    TBADDBITMAP own{nullptr, reinterpret_cast<UINT_PTR>(strip)};
    EXPECT_EQ(Send(tb, TB_ADDBITMAP, 2, reinterpret_cast<LPARAM>(&own)), 0);
    // The same bitmap may be added again and gives new images: the first call took indices 0 and
    // 1, so this one starts at 2 and the list ends up with four.
    EXPECT_EQ(Send(tb, TB_ADDBITMAP, 2, reinterpret_cast<LPARAM>(&own)), 2) << "the index of the first new image";
    auto list = reinterpret_cast<HIMAGELIST>(Send(tb, TB_GETIMAGELIST));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    DeleteObject(strip);

    HIMAGELIST big = ImageList_Create(32, 32, ILC_COLOR24 | ILC_MASK, 1, 1);
    // The answer is the list that was in use before, here the toolbar's own one made by
    // TB_ADDBITMAP.
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(tb, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(big))), list);
    const std::vector<TBBUTTON> one = {Button(0, 1)};
    Send(tb, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(one.data()));
    const RECT rc = ItemRect(tb, 0);
    // Minimums and not exact sizes: the 32x32 image has to fit with some room around it.
    EXPECT_GE(rc.right - rc.left, 32 + 7) << "buttons grow to the image list's images";
    EXPECT_GE(rc.bottom - rc.top, 32 + 6);
    // There was no hot image list before, so the previous one is null.
    EXPECT_EQ(Send(tb, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(tb, TB_GETHOTIMAGELIST)), big);
    // One list serves as both the normal and the hot images. It is taken out of both places before
    // the test destroys it, once.
    Send(tb, TB_SETIMAGELIST, 0, 0);
    Send(tb, TB_SETHOTIMAGELIST, 0, 0);
    ImageList_Destroy(big);
}

TEST_F(ToolbarTest, ButtonsAreLaidOutInRows) {
    // The rectangles kept here are from before the changes below. They don't follow the bar when
    // items wrap or hide.
    HWND tb = MakeToolbar(CCS_NODIVIDER, {Button(0, 1), Separator(), Button(1, 2), Button(2, 3)});
    const RECT b0 = ItemRect(tb, 0), sep = ItemRect(tb, 1), b2 = ItemRect(tb, 2);
    EXPECT_EQ(b0.left, 0);
    EXPECT_EQ(b0.right - b0.left, 24);
    EXPECT_EQ(sep.left, b0.right);
    EXPECT_EQ(sep.right - sep.left, 8) << "a separator's default width";
    EXPECT_EQ(b2.left, sep.right);
    EXPECT_EQ(Send(tb, TB_GETROWS), 1);

    // A wrap state ends a row.
    Send(tb, TB_SETSTATE, 2, MAKELONG(TBSTATE_ENABLED | TBSTATE_WRAP, 0));
    // Command 2 is at index 2 and now ends its row, so index 3 starts the second one, at the left
    // edge and directly under the first.
    EXPECT_EQ(Send(tb, TB_GETROWS), 2);
    const RECT below = ItemRect(tb, 3);
    EXPECT_EQ(below.left, 0);
    EXPECT_EQ(below.top, b0.bottom);

    // A hidden button takes no room, and has no rectangle.
    Send(tb, TB_HIDEBUTTON, 1, TRUE);
    RECT none{};
    // Sent directly, because ItemRect expects success and would fail the test. The separator at
    // index 1 then moves up to the left edge.
    EXPECT_FALSE(Send(tb, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&none)));
    EXPECT_EQ(ItemRect(tb, 1).left, 0);

    POINT on = Centre(ItemRect(tb, 2));
    // The answer is an index, and hidden items still count in it: the button keeps index 2
    // although it is the second one to be seen.
    EXPECT_EQ(Send(tb, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&on)), 2);
    POINT away{600, 2};
    // Only the sign is checked: a negative answer means that the point is on no button.
    EXPECT_LT(Send(tb, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&away)), 0);

    SIZE size{};
    EXPECT_TRUE(Send(tb, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size)));
    // The widest row is the first, with the separator of 8 and a button of 24, so it ends at 32.
    // Two rows of 22 make the height of 44.
    EXPECT_EQ(size.cx, ItemRect(tb, 2).right);
    EXPECT_EQ(size.cy, 44);

    Send(tb, TB_SETINDENT, 10);
    EXPECT_EQ(ItemRect(tb, 1).left, 10) << "the first visible one starts at the indent";
    // The indent of 10 and the separator's 8 put the button at 18.
    EXPECT_EQ(ItemRect(tb, 2).left, 18);
}

TEST_F(ToolbarTest, PlacesItselfAtTheTopAndWrapsWhenWrapable) {
    std::vector<TBBUTTON> many;
    // The commands run from 10 to 29, so a button's command is its index plus 10, which is used
    // further down.
    for (int i = 0; i < 20; ++i) many.push_back(Button(i, 10 + i));
    HWND tb = MakeToolbar(TBSTYLE_WRAPABLE, many);
    Send(tb, TB_AUTOSIZE);
    RECT pc{}, wr{}, cr{};
    GetClientRect(parent_, &pc);
    GetWindowRect(tb, &wr);
    GetClientRect(tb, &cr);
    // The window rectangle is in screen coordinates. Its two corners are mapped as two points, so
    // that it can be compared with the parent's client area.
    MapWindowPoints(HWND_DESKTOP, parent_, reinterpret_cast<POINT*>(&wr), 2);
    EXPECT_EQ(wr.left, 0);
    EXPECT_EQ(wr.top, 0);
    EXPECT_EQ(wr.right, pc.right) << "the parent's width";
    EXPECT_EQ(Send(tb, TB_GETROWS), 1) << "twenty buttons fit in one row";
    // The client area is the one row of 22. The divider's two pixels are outside it and show only
    // in the window's height.
    EXPECT_EQ(cr.bottom, 22);
    EXPECT_EQ(wr.bottom - wr.top, 22 + 2) << "and the divider above the client area";

    // A narrower parent: the buttons wrap and the toolbar grows.
    SetWindowPos(parent_, nullptr, 0, 0, 250, 300, SWP_NOMOVE | SWP_NOZORDER);
    // The 250 is the width of the whole window, and its frame may take some of that, so the client
    // width is read again and not assumed.
    GetClientRect(parent_, &pc);
    // Sent by hand, so that the toolbar fits itself to the parent's new width now.
    SendMessageA(tb, WM_SIZE, 0, 0);
    const int perRow = pc.right / 24;
    // Rounds up, so that a last row which is not full still counts. With a client width of 240
    // there are 10 per row and (20 + 9) / 10 = 2 rows; with 234 there are 9 and (20 + 8) / 9 = 3.
    const int rows = (20 + perRow - 1) / perRow;
    EXPECT_EQ(Send(tb, TB_GETROWS), rows);
    GetClientRect(tb, &cr);
    EXPECT_EQ(cr.bottom, rows * 22);
    // With 10 per row this is command 19, the button at index 9.
    EXPECT_TRUE(Send(tb, TB_GETSTATE, 10 + perRow - 1) & TBSTATE_WRAP) << "the last of the first row wraps";

    // TB_SETROWS arranges in the rows asked.
    HWND fixed = Make(TOOLBARCLASSNAMEA, CCS_NORESIZE | CCS_NOPARENTALIGN, "", 301, {0, 100, 600, 200});
    // Only the first twelve of the twenty are added.
    Send(fixed, TB_ADDBUTTONS, 12, reinterpret_cast<LPARAM>(many.data()));
    RECT bounds{};
    // The low word is the number of rows, and the high word says whether more rows than that are
    // allowed. Twelve buttons in three rows are four to a row, so the bounds are 4 x 24 = 96 wide
    // and 3 x 22 = 66 high.
    Send(fixed, TB_SETROWS, MAKEWPARAM(3, FALSE), reinterpret_cast<LPARAM>(&bounds));
    EXPECT_EQ(Send(fixed, TB_GETROWS), 3);
    EXPECT_EQ(bounds.right, 4 * 24);
    EXPECT_EQ(bounds.bottom, 3 * 22);
}

TEST_F(ToolbarTest, BottomAndNoResize) {
    HWND bottom = MakeToolbar(CCS_BOTTOM, {Button(0, 1)});
    Send(bottom, TB_AUTOSIZE);
    RECT pc{}, wr{};
    GetClientRect(parent_, &pc);
    GetWindowRect(bottom, &wr);
    MapWindowPoints(HWND_DESKTOP, parent_, reinterpret_cast<POINT*>(&wr), 2);
    // Only the lower edge is compared, as the toolbar chooses its height itself.
    EXPECT_EQ(wr.bottom, pc.bottom);

    // The rectangle is given by its edges, so 230 is the right edge and not a width. TB_AUTOSIZE
    // must neither move this toolbar nor stretch it to the parent's width.
    HWND kept = Make(TOOLBARCLASSNAMEA, CCS_NORESIZE, "", 302, {30, 40, 230, 100});
    Send(kept, TB_AUTOSIZE);
    GetWindowRect(kept, &wr);
    MapWindowPoints(HWND_DESKTOP, parent_, reinterpret_cast<POINT*>(&wr), 2);
    EXPECT_EQ(wr.left, 30);
    EXPECT_EQ(wr.top, 40);
    EXPECT_EQ(wr.right, 230);
}

}  // namespace

namespace {

using comctl_test::Recorded;
using toolbar_test::Button;
using toolbar_test::ToolbarTest;

// Texts beside the images (TBSTYLE_LIST), only for BTNS_SHOWTEXT buttons
// with TBSTYLE_EX_MIXEDBUTTONS, sized to their own text with BTNS_AUTOSIZE,
// and none at all with TB_SETMAXTEXTROWS 0.
TEST_F(ToolbarTest, TextPlacementAndButtonWidths) {
    // Made empty, because the buttons refer to their texts by index and the strings have to be
    // added first.
    HWND tb = MakeToolbar(TBSTYLE_LIST | CCS_NODIVIDER, {});
    Send(tb, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>("A\0A much longer text\0"));
    // Buttons 0 and 2 both have the text "A", and button 1 has the long one. Only the last is
    // without BTNS_AUTOSIZE, so the common width is worked out from its "A" alone and the long
    // text does not count.
    const std::vector<TBBUTTON> buttons = {Button(0, 1, BTNS_AUTOSIZE, TBSTATE_ENABLED, 0),
                                           Button(0, 2, BTNS_AUTOSIZE | BTNS_SHOWTEXT, TBSTATE_ENABLED, 1),
                                           Button(0, 3, BTNS_BUTTON, TBSTATE_ENABLED, 0)};
    Send(tb, TB_ADDBUTTONS, 3, reinterpret_cast<LPARAM>(buttons.data()));
    auto width = [&](int i) {
        const RECT r = ItemRect(tb, i);
        return r.right - r.left;
    };
    EXPECT_LT(width(0), width(1)) << "autosized to their own texts";
    // 16 + 8 is the image and its padding, the width of a button without text. Anything above that
    // is room for the text.
    EXPECT_GT(width(0), 16 + 8) << "a list button's text is beside its image";
    EXPECT_EQ(ItemRect(tb, 0).bottom, 22) << "beside, not below: the height stays";
    EXPECT_EQ(width(2), width(0)) << "the others share the width of the widest text among them";

    Send(tb, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS);
    // Button 0 lacks BTNS_SHOWTEXT and falls back to 24, while button 1 has it and keeps its text.
    EXPECT_EQ(width(0), 16 + 8) << "mixed: no text without BTNS_SHOWTEXT";
    EXPECT_GT(width(1), 16 + 8);

    // The mixed style is taken off again first, so that it is the zero text rows, and not that
    // style, which remove the texts.
    Send(tb, TB_SETEXTENDEDSTYLE, 0, 0);
    Send(tb, TB_SETMAXTEXTROWS, 0);
    EXPECT_EQ(width(1), 16 + 8) << "no text rows: images only";
    EXPECT_EQ(Send(tb, TB_GETTEXTROWS), 0);

    // The low word is the least width and the high word the greatest. Without text button 2 would
    // be 24 wide, so the minimum lifts it to 50.
    Send(tb, TB_SETBUTTONWIDTH, 0, MAKELPARAM(50, 60));
    EXPECT_EQ(width(2), 50) << "TB_SETBUTTONWIDTH's minimum";
}

}  // namespace

namespace {

using toolbar_test::Button;
using toolbar_test::ToolbarTest;

TEST_F(ToolbarTest, CreateToolbarExMakesTheWholeToolbar) {
    HDC screen = GetDC(nullptr);
    // 60x20 holds three images of 20x20, the count passed to CreateToolbarEx below. The second
    // button uses the last of them, index 2.
    HBITMAP strip = CreateCompatibleBitmap(screen, 60, 20);
    ReleaseDC(nullptr, screen);
    const TBBUTTON buttons[2] = {Button(0, 11), Button(2, 12)};
    // The null instance makes the next argument a bitmap handle. The two zeros leave the button
    // size to the toolbar, which works it out from the 20x20 image and the padding: 20 + 8 = 28 by
    // 20 + 7 = 27.
    HWND tb = CreateToolbarEx(parent_, WS_CHILD | WS_VISIBLE, 400, 3, nullptr, reinterpret_cast<UINT_PTR>(strip),
                              buttons, 2, 0, 0, 20, 20, sizeof(TBBUTTON));
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(GetDlgCtrlID(tb), 400);
    EXPECT_EQ(Send(tb, TB_BUTTONCOUNT), 2);
    EXPECT_EQ(ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(Send(tb, TB_GETIMAGELIST))), 3);
    EXPECT_EQ(Send(tb, TB_GETBUTTONSIZE), MAKELONG(28, 27)) << "the bitmap size and the padding";
    RECT wr{};
    GetWindowRect(tb, &wr);
    MapWindowPoints(HWND_DESKTOP, parent_, reinterpret_cast<POINT*>(&wr), 2);
    EXPECT_EQ(wr.top, 0) << "placed at the top of the parent";
    const TBADDBITMAP refused{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    // The toolbar refuses the built-in bitmaps, as TB_ADDBITMAP does with -1. The caller gets null
    // here and not a toolbar without its images.
    EXPECT_EQ(CreateToolbarEx(parent_, WS_CHILD, 401, 15, refused.hInst, refused.nID, buttons, 2, 0, 0, 16, 15,
                              sizeof(TBBUTTON)),
              nullptr)
        << "a bitmap the toolbar cannot load fails the creation";
    // The bitmap stays the test's own and is deleted after its last use.
    DeleteObject(strip);
}

}  // namespace
