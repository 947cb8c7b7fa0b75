// The bullet menu: its items and the picture of its Apply item, rebuilding,
// a picture set before the menu exists, and an owner that applies and
// removes the bullet of a paragraph format through the menu.
#include "OwnerWindow.h"

#include <platform/test_paths.h>

#include <BulletBitmap.h>
#include <BulletMenu.h>
#include <KvParaFormat2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using charfmt_test::COwnerWindow;

// Exercises a popup menu with a bullet picture beside its Apply item, and the bitmap class that
// draws the picture. Pictures are compared by content: Pixels reads a bitmap into a list of
// colours, and BulletPicture draws a reference to compare it with. The interactive tests queue
// steps on an owner window, open the menu, let the steps operate it while it is up, and pump the
// message queue before looking at the outcome. The last test writes the picture and the open menu
// to PNG files.
constexpr UINT kApply = 949;
constexpr UINT kRemove = 950;
constexpr UINT kMore = 948;

// Derives from the menu only to reach its protected bitmap. The handle stays the menu's property
// and stands for a new picture once the menu draws again, so callers copy the pixels when they
// need the old ones.
class CProbeBulletMenu : public CBulletMenu {
public:
    HBITMAP Picture() const { return (HBITMAP)m_bitmap.GetSafeHandle(); }
};

// The pixels of a bitmap, row by row, as COLORREFs; empty when it is none.
struct Pixels {
    explicit Pixels(HBITMAP bitmap) {
        BITMAP info = {};
        // A null or invalid handle leaves the sizes at 0 and the list empty, so a comparison with
        // a real picture fails instead of crashing.
        if (!bitmap || !::GetObjectA(bitmap, sizeof info, &info))
            return;
        width = info.bmWidth;
        height = info.bmHeight;
        bitsPerPixel = info.bmBitsPixel;
        HDC dc = ::CreateCompatibleDC(nullptr);
        // A bitmap can be selected into only one DC at a time, so the caller's must be free when
        // it gets here. It is taken out again below, before the DC is deleted, which leaves it
        // usable for its owner.
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                colours.push_back(::GetPixel(dc, x, y));
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
    }
    int Count(COLORREF colour) const {
        int n = 0;
        for (COLORREF c : colours)
            n += c == colour;
        return n;
    }
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<COLORREF> colours;
};

// Uses EXPECT because ASSERT returns without a value and does not compile in a function that
// returns one. The pixels are copied out before the local bitmap is destroyed, so the result does
// not depend on the handle.
Pixels BulletPicture(const char* face, char ch) {
    CBulletBitmap bitmap;
    EXPECT_TRUE(bitmap.Create(face, ch));
    return Pixels((HBITMAP)bitmap.GetSafeHandle());
}

void ExpectItems(CMenu& menu) {
    struct Row {
        UINT id;
        const char* text;
        UINT type;
    };
    const Row rows[] = {
        {kApply, "&Apply", MFT_STRING},
        {kRemove, "&Remove", MFT_STRING},
        {0, "", MFT_SEPARATOR},
        {kMore, "&More...", MFT_STRING},
    };
    // A failed ASSERT leaves only this helper, not the test that called it. It still keeps the
    // loop from asking for items that are not there.
    ASSERT_EQ(menu.GetMenuItemCount(), 4u);
    for (UINT i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        MENUITEMINFOA info = {};
        char text[64] = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        // The field is read as the size of the buffer and overwritten with the length of the text,
        // so the structure is set up afresh for every item.
        info.cch = sizeof text;
        ASSERT_TRUE(::GetMenuItemInfoA(menu.GetSafeHmenu(), i, TRUE, &info));
        // MFT_STRING is 0, so equality also rules out extra type flags such as owner drawing.
        EXPECT_EQ(info.fType, rows[i].type);
        if (rows[i].type != MFT_SEPARATOR) {
            EXPECT_EQ(info.wID, rows[i].id);
            EXPECT_EQ(std::string(text), rows[i].text);
        }
    }
}

// Looks the item up by command ID, unlike ExpectItems, which goes by position. If there is no such
// item, the zeroed structure comes back and both handles are null.
MENUITEMINFOA CheckMarks(CMenu& menu, UINT id) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_CHECKMARKS;
    ::GetMenuItemInfoA(menu.GetSafeHmenu(), id, FALSE, &info);
    return info;
}

TEST(BulletMenu, HoldsApplyRemoveASeparatorAndMoreWithTheDefaultBullet) {
    CProbeBulletMenu menu;
    menu.SetCommandID(kApply, kRemove, kMore);
    ASSERT_TRUE(menu.Create());
    ExpectItems(menu);

    // The same handle serves both states, so the bullet shows whether or not the item is checked.
    // Comparing handles proves that the menu refers to the object's own bitmap; Remove must have
    // none.
    const MENUITEMINFOA marks = CheckMarks(menu, kApply);
    EXPECT_EQ(marks.hbmpChecked, menu.Picture());
    EXPECT_EQ(marks.hbmpUnchecked, menu.Picture());
    EXPECT_EQ(CheckMarks(menu, kRemove).hbmpChecked, nullptr);

    // A monochrome picture of check-mark size, the bullet drawn black on
    // white: character 159 of Wingdings.
    const Pixels picture(menu.Picture());
    EXPECT_EQ(picture.width, ::GetSystemMetrics(SM_CXMENUCHECK));
    EXPECT_EQ(picture.height, ::GetSystemMetrics(SM_CYMENUCHECK));
    EXPECT_EQ(picture.bitsPerPixel, 1);
    // The counts catch a blank and an inverted picture: there must be some ink, and it must cover
    // less than half. The comparison with a fresh drawing then settles face and character.
    EXPECT_GT(picture.Count(RGB(0, 0, 0)), 4);
    EXPECT_GT(picture.Count(RGB(255, 255, 255)), picture.Count(RGB(0, 0, 0)));
    EXPECT_EQ(picture.colours, BulletPicture("Wingdings", (char)159).colours);
}

TEST(BulletBitmap, DrawsTheCharacterOfTheFaceAsHighAsThePicture) {
    const Pixels bullet = BulletPicture("Wingdings", (char)159);
    const Pixels letter = BulletPicture("Arial", 'W');
    const Pixels blank = BulletPicture("Arial", ' ');
    // A space must leave no ink at all, which shows that black pixels come from the glyph and not
    // from a frame or an uncleared ground.
    EXPECT_EQ(blank.Count(RGB(0, 0, 0)), 0);
    EXPECT_NE(letter.colours, bullet.colours);
    EXPECT_GT(letter.Count(RGB(0, 0, 0)), bullet.Count(RGB(0, 0, 0)));
    // Centred: the ink of the bullet is as far from the left as from the
    // right edge, give or take a pixel.
    int left = bullet.width, right = -1;
    // The search starts with left at the full width and right at -1, so a picture without ink ends
    // with right below left and is caught by the ASSERT after the loop.
    for (int y = 0; y < bullet.height; ++y)
        for (int x = 0; x < bullet.width; ++x)
            if (bullet.colours[y * bullet.width + x] == RGB(0, 0, 0)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left);
    // In a picture 15 wide, ink in columns 4 to 10 leaves 4 free on either side. Ink in columns 4
    // to 9 leaves 4 and 5, which is still accepted, since an odd remainder cannot be split evenly.
    EXPECT_LE(std::abs(left - (bullet.width - 1 - right)), 1);

    // Drawn again, the picture is the new character's alone.
    CBulletBitmap again;
    // The wide letter goes first because it has more ink than the bullet. Anything left over from
    // it would show up around the smaller glyph.
    ASSERT_TRUE(again.Create("Arial", 'W'));
    ASSERT_TRUE(again.Create("Wingdings", (char)159));
    EXPECT_EQ(Pixels((HBITMAP)again.GetSafeHandle()).colours, bullet.colours);
}

TEST(BulletMenu, CreateRebuildsTheMenuWithTheDefaultPicture) {
    CProbeBulletMenu menu;
    menu.SetCommandID(kApply, kRemove, kMore);
    ASSERT_TRUE(menu.Create());
    // True means that the Apply item was there to take the picture. The check below that it
    // differs from the default keeps the final comparison from passing when nothing had changed.
    EXPECT_TRUE(menu.SetBulletBitmap("Arial", 'X'));
    const Pixels x(menu.Picture());
    EXPECT_NE(x.colours, BulletPicture("Wingdings", (char)159).colours);

    // The second Create on a live menu must start over: still four items and not eight, with Apply
    // pointing to the newly drawn default bullet.
    ASSERT_TRUE(menu.Create());
    ExpectItems(menu);
    EXPECT_EQ(CheckMarks(menu, kApply).hbmpChecked, menu.Picture());
    EXPECT_EQ(Pixels(menu.Picture()).colours, BulletPicture("Wingdings", (char)159).colours);
}

TEST(BulletMenu, APictureSetBeforeCreateFindsNoItem) {
    CProbeBulletMenu menu;
    menu.SetCommandID(kApply, kRemove, kMore);
    // The return value speaks of the menu item, not of the drawing: false here, while the bitmap
    // exists and no menu was created.
    EXPECT_FALSE(menu.SetBulletBitmap("Arial", 'X'));
    EXPECT_NE(menu.Picture(), nullptr) << "the picture is drawn all the same";
    EXPECT_EQ(menu.GetSafeHmenu(), nullptr);
}

// An owner of a paragraph format: Apply makes it bulleted, Remove takes
// the bullet off, More is only counted.
class CBulletOwner : public COwnerWindow {
public:
    CKvParaFormat2 format;
    int more = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // For a command from a menu the high word of wParam is 0; an accelerator has 1 there and a
        // control its notification code.
        if (message == WM_COMMAND && HIWORD(wParam) == 0) {
            switch (LOWORD(wParam)) {
            case kApply:
                format.SetNumbering2(CTriState_NUMBERING2(CKvParaFormat2::NUMBERING2_BULLET));
                break;
            case kRemove:
                format.SetNumbering2(CTriState_NUMBERING2(CKvParaFormat2::NUMBERING2_NONE));
                break;
            case kMore:
                ++more;
                break;
            default:
                break;
            }
        }
        // Handled commands go on to the base class too. The last test but one reads them back from
        // the owner's list of notices.
        return COwnerWindow::WindowProc(message, wParam, lParam);
    }
};

// Posts the key to the queue, where the menu's own message loop picks it up. In the key-up value
// the two top bits say that the key was down before and is now being released, and the low 1 is
// the repeat count.
void PostKey(HWND hwnd, UINT vk) {
    ::PostMessageA(hwnd, WM_KEYDOWN, vk, 1);
    ::PostMessageA(hwnd, WM_KEYUP, vk, (LPARAM)0xC0000001u);
}

TEST(BulletMenu, TheOwnerAppliesAndRemovesTheBulletThroughTheMenu) {
    CBulletOwner owner;
    ASSERT_TRUE(owner.m_hWnd);
    CBulletMenu menu;
    menu.SetCommandID(kApply, kRemove, kMore);
    ASSERT_TRUE(menu.Create());
    // The format starts with its numbering undefined. This differs from "no bullet", which is what
    // Remove leaves behind further down.
    EXPECT_FALSE(owner.format.GetNumbering().IsDefined());

    // Apply by its mnemonic.
    owner.idleSteps.push_back([&] { ::PostMessageA(owner.m_hWnd, WM_CHAR, 'a', 1); });
    // The call returns only when the menu has closed, so the step that operates it has to be
    // queued beforehand. The chosen command is posted to the owner, hence the pumping before the
    // format is checked.
    ASSERT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 60, 60, &owner));
    platform::testing::PumpUntilIdle();
    // The choice must arrive in all three places: the wrapper's value, the field of the Windows
    // structure, and the mask bit without which a rich edit control ignores that field.
    EXPECT_EQ(owner.format.GetNumbering().GetValue(), CKvParaFormat2::NUMBERING2_BULLET);
    EXPECT_EQ(owner.format.GetPARAFORMAT2().wNumbering, PFN_BULLET);
    EXPECT_TRUE(owner.format.GetMask() & PFM_NUMBERING);

    // Remove with the arrow keys and Enter; the owner shows the item checked.
    menu.CheckMenuItem(kApply, MF_BYCOMMAND | MF_CHECKED);
    // The menu opens with nothing selected, so the first Down goes to Apply and the second to
    // Remove.
    owner.idleSteps.push_back([&] {
        PostKey(owner.m_hWnd, VK_DOWN);
        PostKey(owner.m_hWnd, VK_DOWN);
        PostKey(owner.m_hWnd, VK_RETURN);
    });
    ASSERT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 60, 60, &owner));
    platform::testing::PumpUntilIdle();
    // Removing sets the numbering to none explicitly, so it stays defined and would take the
    // bullet off a paragraph it is applied to.
    EXPECT_TRUE(owner.format.GetNumbering().IsDefined());
    EXPECT_EQ(owner.format.GetNumbering().GetValue(), CKvParaFormat2::NUMBERING2_NONE);
    EXPECT_EQ(owner.format.GetPARAFORMAT2().wNumbering, 0);

    // More with the mouse; the separator between is no item.
    owner.idleSteps.push_back([&] {
        // Position 3 is More, as the separator takes position 2. The rectangle is in screen
        // coordinates and can be asked for only while the menu is showing, so this belongs in the
        // step.
        RECT item{};
        ASSERT_TRUE(::GetMenuItemRect(owner.m_hWnd, menu.GetSafeHmenu(), 3, &item));
        charfmt_test::PostScreenClick(owner.m_hWnd, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    });
    ASSERT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 60, 60, &owner));
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(owner.more, 1);
    std::vector<UINT> commands;
    for (const charfmt_test::Notice& n : owner.notices)
        if (n.message == WM_COMMAND)
            commands.push_back(n.id);
    // The owner served all three menus, so the list must hold exactly one command from each, in
    // order. A separator or a doubled command would show here.
    EXPECT_EQ(commands, (std::vector<UINT>{kApply, kRemove, kMore}));
}

TEST(BulletMenu, PicturesOfTheBulletAndTheMenu) {
    // The picture eight times its size, each pixel a block, for a person to
    // look at; then the menu as it shows, with the Apply item checked.
    const Pixels bullet = BulletPicture("Wingdings", (char)159);
    constexpr int kScale = 8;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = bullet.width * kScale;
    // A negative height makes the rows run from the top down, matching the order in which Pixels
    // stores them.
    bmi.bmiHeader.biHeight = -bullet.height * kScale;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP surface = ::CreateDIBSection(dc.GetSafeHdc(), &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(surface);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), surface);
    // Each source pixel becomes a block of 8 by 8, so pixel (2, 3) fills the square whose top left
    // corner is (16, 24).
    for (int y = 0; y < bullet.height; ++y)
        for (int x = 0; x < bullet.width; ++x)
            dc.FillSolidRect(x * kScale, y * kScale, kScale, kScale, bullet.colours[y * bullet.width + x]);
    EXPECT_TRUE(platform::testing::SaveDcPng(
        dc.GetSafeHdc(), platform::testing::BuildPath("KVCHARFMT100_PICTURES", "/bullet_picture.png")));
    ::SelectObject(dc.GetSafeHdc(), old);
    ::DeleteObject(surface);

    COwnerWindow owner;
    CBulletMenu menu;
    menu.SetCommandID(kApply, kRemove, kMore);
    ASSERT_TRUE(menu.Create());
    menu.CheckMenuItem(kApply, MF_BYCOMMAND | MF_CHECKED);
    bool saved = false;
    owner.idleSteps.push_back([&] {
        // #32768 is the window class Windows gives to popup menus. The window exists only while
        // the menu is open, so the picture is taken inside the step.
        HWND popup = ::FindWindowA("#32768", nullptr);
        saved = popup && platform::testing::SaveWindowPng(
                             popup, platform::testing::BuildPath("KVCHARFMT100_PICTURES", "/bullet_menu.png"));
        // Sent even if no picture could be saved. Without it the menu would stay open and
        // TrackPopupMenu would not return.
        PostKey(owner.m_hWnd, VK_ESCAPE);
    });
    menu.TrackPopupMenu(TPM_LEFTALIGN, 60, 60, &owner);
    platform::testing::PumpUntilIdle();
    EXPECT_TRUE(saved);
}

}  // namespace
