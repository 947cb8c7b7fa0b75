// The toolbar's painting: raised and pushed buttons, the flat look and its
// etched separators, disabled images embossed, and custom draw.
#include "ToolbarTestSupport.h"

namespace {

using comctl_test::Picture;
using comctl_test::Recorded;
using toolbar_test::Button;
using toolbar_test::Separator;
using toolbar_test::ToolbarTest;

// An edge has an outer and an inner line in different shades, so either shade of its side is
// accepted. The colours are asked for at each call and follow the system's colour scheme.
bool IsLight(COLORREF c) { return c == GetSysColor(COLOR_3DLIGHT) || c == GetSysColor(COLOR_3DHILIGHT); }
bool IsDark(COLORREF c) { return c == GetSysColor(COLOR_3DSHADOW) || c == GetSysColor(COLOR_3DDKSHADOW); }

// An image list of one 16x15 image: a black square on the light grey the
// toolbar bitmaps use as their background.
HIMAGELIST BlackSquareImages() {
    // ILC_MASK is needed for ImageList_AddMasked below to have a mask in which to mark the
    // background as transparent.
    HIMAGELIST list = ImageList_Create(16, 15, ILC_COLOR24 | ILC_MASK, 1, 1);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // Made to suit the screen and not the memory DC: a new memory DC holds a monochrome bitmap,
    // and a bitmap compatible with it would be monochrome too.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 15);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    // Right and bottom are exclusive, so the square is 8 wide and 7 high, 56 pixels. The tests
    // below count on that size.
    RECT all{0, 0, 16, 15}, square{4, 4, 12, 11};
    HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
    FillRect(mem, &all, grey);
    FillRect(mem, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DeleteObject(grey);
    // The bitmap has to be out of the DC before the image list reads it, and the DC must not be
    // deleted with it still selected.
    SelectObject(mem, old);
    DeleteDC(mem);
    // The grey pixels become transparent and only the square is drawn. The list takes a copy of
    // the picture, so the bitmap can be deleted, while the list itself is the caller's to destroy.
    ImageList_AddMasked(list, bmp, RGB(192, 192, 192));
    DeleteObject(bmp);
    return list;
}

TEST_F(ToolbarTest, ACheckedButtonLooksPushed) {
    // Image -2 is I_IMAGENONE, so only the edges and the face are there to be looked at. The
    // second button starts out checked through its state, without a click.
    HWND tb = MakeToolbar(0, {Button(-2, 1, BTNS_CHECK), Button(-2, 2, BTNS_CHECK, TBSTATE_ENABLED | TBSTATE_CHECKED)});
    const RECT up = ItemRect(tb, 0), down = ItemRect(tb, 1);
    Picture p(tb);
    // Halfway down the button the samples stay clear of the corners, where light and dark edges
    // meet.
    const int y = (up.top + up.bottom) / 2;
    EXPECT_TRUE(IsLight(p.At(up.left, y))) << "raised: light on the left";
    EXPECT_TRUE(IsDark(p.At(up.right - 1, y))) << "and dark on the right";
    EXPECT_TRUE(IsDark(p.At(down.left, y))) << "pushed: dark on the left";
    EXPECT_TRUE(IsLight(p.At(down.right - 1, y))) << "and light on the right";
    // Three pixels in from each side leaves the edges out, so highlight pixels counted here belong
    // to the face. The dither mixes highlight and face colour, hence a minimum for both.
    const RECT inside{down.left + 3, down.top + 3, down.right - 3, down.bottom - 3};
    EXPECT_GT(p.Count(GetSysColor(COLOR_3DHILIGHT), inside), 20) << "the dithered face of a checked button";
    EXPECT_GT(p.Count(GetSysColor(COLOR_3DFACE), inside), 20);
    const RECT face{up.left + 3, up.top + 3, up.right - 3, up.bottom - 3};
    EXPECT_EQ(p.Count(GetSysColor(COLOR_3DHILIGHT), face), 0) << "an unchecked face is plain";
}

TEST_F(ToolbarTest, FlatButtonsShowEdgesOnlyWhenHotAndSeparatorsEtched) {
    HWND tb = MakeToolbar(TBSTYLE_FLAT, {Button(-2, 1), Separator(), Button(-2, 2)});
    const RECT b0 = ItemRect(tb, 0), sep = ItemRect(tb, 1);
    const int y = (b0.top + b0.bottom) / 2;
    Picture plain(tb);
    EXPECT_EQ(plain.At(b0.left, y), GetSysColor(COLOR_3DFACE)) << "no edge when not hot";
    // The etched line is two columns wide around the centre. For a separator from 24 to 32, cx is
    // 28: the shadow is at 27 and the highlight at 28.
    const int cx = (sep.left + sep.right) / 2;
    EXPECT_EQ(plain.At(cx - 1, y), GetSysColor(COLOR_3DSHADOW)) << "an etched line";
    EXPECT_EQ(plain.At(cx, y), GetSysColor(COLOR_3DHILIGHT));
    // Makes the button at index 0 hot without the mouse. The first picture was taken before this,
    // so a second one is needed.
    Send(tb, TB_SETHOTITEM, 0);
    Picture hot(tb);
    EXPECT_TRUE(IsLight(hot.At(b0.left, y))) << "raised while hot";
}

TEST_F(ToolbarTest, DisabledImagesAreEmbossed) {
    // The bar starts empty so that the image list is in place before the buttons are added.
    HWND tb = MakeToolbar(0, {});
    HIMAGELIST images = BlackSquareImages();
    Send(tb, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    const std::vector<TBBUTTON> buttons = {Button(0, 1), Button(0, 2, BTNS_BUTTON, 0)};
    Send(tb, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons.data()));
    Picture p(tb);
    const RECT on = ItemRect(tb, 0), off = ItemRect(tb, 1);
    // A minimum of 56 pixels, the size of the square, because the button's edges may add black of
    // their own.
    EXPECT_GE(p.Count(RGB(0, 0, 0), on), 8 * 7) << "the enabled image";
    // The inset leaves out the button's raised edge, whose shadow and highlight would spoil the
    // counts below.
    const RECT inside{off.left + 2, off.top + 2, off.right - 2, off.bottom - 2};
    EXPECT_EQ(p.Count(RGB(0, 0, 0), inside), 0) << "no black in the disabled image";
    EXPECT_GE(p.Count(GetSysColor(COLOR_3DSHADOW), inside), 8 * 7) << "its shape in the shadow colour";
    // The highlight copy lies one pixel to the right and down, under the shadow copy. Of its 56
    // pixels, 7 x 6 = 42 are covered, which leaves 14: 8 below and 7 at the right, with the corner
    // counted once.
    EXPECT_EQ(p.Count(GetSysColor(COLOR_3DHILIGHT), inside), 8 + 7 - 1) << "etched in the highlight below and right";
    // The list is taken off the toolbar before it is destroyed, so that the bar does not keep a
    // dead handle.
    Send(tb, TB_SETIMAGELIST, 0, 0);
    ImageList_Destroy(images);
}

TEST_F(ToolbarTest, CustomDrawStagesAndAnswers) {
    HWND tb = MakeToolbar(
        0, {Button(-2, 1), Separator(), Button(-2, 2, BTNS_CHECK, TBSTATE_ENABLED | TBSTATE_CHECKED)});
    DWORD itemAnswer = CDRF_DODEFAULT;
    Recorded().onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMTBCUSTOMDRAW*>(hdr);
        // Without CDRF_NOTIFYITEMDRAW in this answer the item stages would not be sent, and
        // without CDRF_NOTIFYPOSTPAINT the last stage would be missing.
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            // The colour is written in each pass, whatever itemAnswer is. That way the pictures
            // differ only by the answer, which decides whether the toolbar uses it.
            cd->clrBtnFace = RGB(0, 200, 0);
            return itemAnswer;
        }
        return CDRF_DODEFAULT;
    };
    Picture first(tb);
    std::vector<DWORD> stages;
    for (const auto& n : Recorded().With(NM_CUSTOMDRAW)) stages.push_back(n.As<NMTBCUSTOMDRAW>().nmcd.dwDrawStage);
    EXPECT_EQ(stages, (std::vector<DWORD>{CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT, CDDS_POSTPAINT}))
        << "items are asked for the buttons, not the separator";
    // Entry 0 is the bar's prepaint, 1 the first button and 2 the checked button. Its face colour
    // is expected to be the system's, as the toolbar sent it, although the handler writes green
    // into the structure.
    const NMTBCUSTOMDRAW checked = Recorded().With(NM_CUSTOMDRAW)[2].As<NMTBCUSTOMDRAW>();
    EXPECT_EQ(checked.nmcd.dwItemSpec, 2u);
    EXPECT_TRUE(checked.nmcd.uItemState & CDIS_CHECKED);
    // Ten times the command, as Button sets it: command 2 gives 20.
    EXPECT_EQ(checked.nmcd.lItemlParam, 20);
    EXPECT_EQ(checked.clrBtnFace, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(checked.clrText, GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(checked.nStringBkMode, TRANSPARENT);
    EXPECT_NE(checked.hbrMonoDither, nullptr);
    const RECT b0 = ItemRect(tb, 0);
    const RECT b2 = ItemRect(tb, 2);
    EXPECT_TRUE(EqualRect(&checked.nmcd.rc, &b2));
    EXPECT_EQ(first.Count(RGB(0, 200, 0)), 0) << "the colours are used only with TBCDRF_USECDCOLORS";

    itemAnswer = TBCDRF_USECDCOLORS;
    EXPECT_GT(Picture(tb).Count(RGB(0, 200, 0), b0), 100);

    itemAnswer = CDRF_SKIPDEFAULT;
    Picture skipped(tb);
    const int y = (b0.top + b0.bottom) / 2;
    // The handler draws nothing itself, so where the raised edge would be there is only the bar's
    // background.
    EXPECT_EQ(skipped.At(b0.left, y), GetSysColor(COLOR_BTNFACE)) << "the parent drew the item: no edges";
}

}  // namespace

namespace {

using comctl_test::Picture;
using toolbar_test::Button;
using toolbar_test::ToolbarTest;

// A strip of `count` 16x15 images, each a square of `color` on light grey.
HBITMAP Strip(int count, COLORREF color) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // One bitmap holds the images side by side, each 16 wide, so two images need a width of 32.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 16 * count, 15);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, 16 * count, 15};
    HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192)), ink = CreateSolidBrush(color);
    FillRect(mem, &all, grey);
    for (int i = 0; i < count; ++i) {
        // Each square sits 4 pixels into its own cell: for image 1 it runs from x = 20 to 28 in
        // the cell from 16 to 32.
        RECT square{16 * i + 4, 4, 16 * i + 12, 11};
        FillRect(mem, &square, ink);
    }
    DeleteObject(grey);
    DeleteObject(ink);
    SelectObject(mem, old);
    DeleteDC(mem);
    // The caller owns the bitmap and has to delete it.
    return bmp;
}

TEST_F(ToolbarTest, ReplaceBitmapSwapsTheImagesInPlace) {
    HWND tb = MakeToolbar(0, {});
    HBITMAP red = Strip(2, RGB(255, 0, 0)), blue = Strip(2, RGB(0, 0, 255));
    // With a null instance the second member is a bitmap handle and not a resource id.
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(red)};
    ASSERT_EQ(Send(tb, TB_ADDBITMAP, 2, reinterpret_cast<LPARAM>(&add)), 0);
    const std::vector<TBBUTTON> buttons = {Button(0, 1), Button(1, 2)};
    Send(tb, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons.data()));
    EXPECT_GE(Picture(tb).Count(RGB(255, 0, 0), ItemRect(tb, 1)), 8 * 7);

    // The bitmap to replace is named by the handle it was added with. Red therefore has to exist
    // until the second attempt below has been made, and both bitmaps are deleted only at the end.
    TBREPLACEBITMAP swap{nullptr, reinterpret_cast<UINT_PTR>(red), nullptr, reinterpret_cast<UINT_PTR>(blue), 2};
    EXPECT_TRUE(Send(tb, TB_REPLACEBITMAP, 0, reinterpret_cast<LPARAM>(&swap)));
    Picture p(tb);
    EXPECT_EQ(p.Count(RGB(255, 0, 0)), 0);
    EXPECT_GE(p.Count(RGB(0, 0, 255), ItemRect(tb, 1)), 8 * 7);
    // Still two images and not four: the blue ones took the places of the red ones, so the
    // buttons' image indices stay right.
    EXPECT_EQ(ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(Send(tb, TB_GETIMAGELIST))), 2);
    EXPECT_FALSE(Send(tb, TB_REPLACEBITMAP, 0, reinterpret_cast<LPARAM>(&swap))) << "the old bitmap is no longer there";
    DeleteObject(red);
    DeleteObject(blue);
}

TEST_F(ToolbarTest, AcceleratorsMapToTheButtonTexts) {
    // Here iString holds a pointer to the text and not an index into the toolbar's strings.
    HWND tb = MakeToolbar(0, {Button(0, 1, BTNS_BUTTON, TBSTATE_ENABLED, reinterpret_cast<INT_PTR>("&New")),
                              Button(1, 2, BTNS_BUTTON, TBSTATE_ENABLED, reinterpret_cast<INT_PTR>("Sa&ve")),
                              Button(2, 3, BTNS_BUTTON, TBSTATE_ENABLED, reinterpret_cast<INT_PTR>("R&&D"))});
    UINT command = 0;
    // The letter after the ampersand counts, not the first one, and its case does not matter: 'v'
    // finds "Sa&ve". The answer written through lParam is the command id, 2, and not the index, 1.
    EXPECT_TRUE(Send(tb, TB_MAPACCELERATOR, 'v', reinterpret_cast<LPARAM>(&command)));
    EXPECT_EQ(command, 2u);
    EXPECT_TRUE(Send(tb, TB_MAPACCELERATOR, 'N', reinterpret_cast<LPARAM>(&command)));
    EXPECT_EQ(command, 1u);
    EXPECT_FALSE(Send(tb, TB_MAPACCELERATOR, 'd', reinterpret_cast<LPARAM>(&command))) << "&& is a plain ampersand";
}

}  // namespace
