// What the rich-edit control paints: runs in their own fonts and colours,
// the background, the highlighted selection, and the underline kinds.
#include "RichEditTestSupport.h"

#include <platform/test_paths.h>

#include <cstring>

namespace richedit_test {
namespace {

class RichEditPaint : public RichEditTest {
protected:
    // The box of characters a..b on the first line, in client coordinates.
    RECT Box(HWND e, LONG a, LONG b) {
        POINTL pa{}, pb{};
        SendMessageA(e, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pa), a);
        SendMessageA(e, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pb), b);
        return RECT{pa.x, pa.y, pb.x, pa.y + 30};
    }
    void Format(HWND e, LONG a, LONG b, DWORD mask, DWORD effects, COLORREF color = 0, COLORREF back = 0) {
        SetSel(e, a, b);
        CHARFORMAT2A cf{};
        cf.cbSize = sizeof cf;
        cf.dwMask = mask;
        cf.dwEffects = effects;
        cf.crTextColor = color;
        cf.crBackColor = back;
        SendMessageA(e, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    }
};

TEST_F(RichEditPaint, RunsShowInTheirColoursOnTheBackground) {
    HWND e = Make(ES_MULTILINE, "", 300, 40);
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_FACE | CFM_SIZE;
    cf.yHeight = 280;
    std::strcpy(cf.szFaceName, "Arial");
    SendMessageA(e, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
    SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("plain BLUE back bold"));
    SendMessageA(e, EM_SETBKGNDCOLOR, 0, RGB(250, 250, 200));
    const COLORREF blue = RGB(0, 0, 255), green = RGB(0, 200, 0);
    Format(e, 6, 10, CFM_COLOR, 0, blue);
    Format(e, 11, 15, CFM_BACKCOLOR, 0, 0, green);
    Format(e, 16, 20, CFM_BOLD, CFE_BOLD);
    SetSel(e, 0, 0);
    platform::testing::ClientPicture pic(e);
    EXPECT_GT(pic.Count(RGB(250, 250, 200)), pic.Width() * pic.Height() / 2);
    EXPECT_GT(pic.Count(blue, Box(e, 6, 10)), 20);
    EXPECT_EQ(pic.Count(blue, Box(e, 0, 5)), 0);
    EXPECT_GT(pic.Count(green, Box(e, 11, 15)), 100);  // behind the run
    EXPECT_EQ(pic.Count(green, Box(e, 16, 20)), 0);
    EXPECT_TRUE(platform::testing::SaveWindowPng(e, platform::testing::BuildPath("RICHEDIT_PICTURES", "/runs.png")));
    // Bold ink is heavier than the same letters plain.
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    const int boldInk = pic.Count(ink, Box(e, 16, 20));
    SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("plain BLUE back bold"));
    SendMessageA(e, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
    platform::testing::ClientPicture plain(e);
    EXPECT_GT(boldInk, plain.Count(ink, Box(e, 16, 20)));
}

TEST_F(RichEditPaint, TheSelectionIsHighlightedWhileFocused) {
    HWND e = Make(ES_MULTILINE, "select some of this", 300, 40);
    SetFocus(e);
    SetSel(e, 7, 11);
    platform::testing::ClientPicture pic(e);
    const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
    const RECT sel = Box(e, 7, 11);
    EXPECT_GT(pic.Count(hl, sel), (sel.right - sel.left) * 8);
    EXPECT_EQ(pic.Count(hl, Box(e, 0, 6)), 0);
    EXPECT_GT(pic.Count(GetSysColor(COLOR_HIGHLIGHTTEXT), sel), 0);
}

TEST_F(RichEditPaint, UnderlineKindsAndColours) {
    // Rows below the letters holding the underline's colour, the fullest
    // and the thinnest of them, for each kind and colour index.
    struct Case {
        BYTE type;
        COLORREF color;
        int minRows, maxRows;
        bool gaps;  // a row of it leaves gaps (dots, dashes, the crests of a wave)
    } cases[] = {
        {CFU_UNDERLINE, RGB(0, 0, 0), 1, 2, false},
        {CFU_UNDERLINEDOUBLE, RGB(0, 0, 0), 2, 4, false},
        {CFU_UNDERLINEDOTTED, RGB(0, 0, 0), 1, 2, true},
        {CFU_UNDERLINEDASH, RGB(0, 0, 0), 1, 2, true},
        {CFU_UNDERLINETHICK, RGB(0, 0, 0), 2, 4, false},
        {CFU_UNDERLINEWAVE | 0x20, RGB(0, 0, 255), 2, 4, true},   // a blue wave
        {CFU_UNDERLINE | 0x50, RGB(255, 0, 0), 1, 2, false},      // a red line
    };
    for (const Case& c : cases) {
        HWND e = Make(ES_MULTILINE, "", 300, 50);
        SendMessageA(e, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 255));
        CHARFORMAT2A cf{};
        cf.cbSize = sizeof cf;
        cf.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_UNDERLINETYPE;
        cf.yHeight = 400;
        cf.crTextColor = RGB(0, 0, 0);
        cf.bUnderlineType = c.type;
        std::strcpy(cf.szFaceName, "Arial");
        SendMessageA(e, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
        SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("HHHHHHHH"));
        const RECT box = Box(e, 0, 8);
        platform::testing::ClientPicture pic(e);
        // The letters' bottom: the lowest row of black in the upper part.
        int bottom = box.top;
        for (int y = box.top; y < box.top + 24; ++y)
            if (pic.Count(RGB(0, 0, 0), RECT{box.left + 2, y, box.left + 4, y + 1}) > 0) bottom = y;
        int rows = 0, fullest = 0, thinnest = pic.Width();
        for (int y = bottom + 1; y < pic.Height(); ++y) {
            const int n = pic.Count(c.color, RECT{box.left, y, box.right, y + 1});
            if (n == 0) continue;
            ++rows;
            fullest = std::max(fullest, n);
            thinnest = std::min(thinnest, n);
        }
        const int width = box.right - box.left;
        EXPECT_GE(rows, c.minRows) << int(c.type);
        EXPECT_LE(rows, c.maxRows) << int(c.type);
        if (c.gaps) {
            EXPECT_LT(thinnest, width * 9 / 10) << int(c.type);
        } else {
            EXPECT_GE(fullest, width - 2) << int(c.type);
        }
        DestroyWindow(e);
    }
}

}  // namespace
}  // namespace richedit_test
