// The symbol dialog run modally, with the user's keys routed through the
// dialog manager: what it opens with, choosing a character by keyboard and
// mouse, double-click as OK, the faces it offers, characters the grid does
// not hold, changing the face, and a picture of the whole dialog.
#include "FontDialogTestSupport.h"
#include "OwnerWindow.h"

#include <platform/test_paths.h>

#include <DialogTestSupport.h>
#include <SymbolDlg.h>
#include <resource.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Symbol = CSymbolDlg::SYMBOL;

// Passed to the constructor and read back with GetTitle; the window's caption is expected to be
// the application name instead.
constexpr char kTitle[] = "Insert a symbol";

// Runs the dialog's modal loop.  `script` runs once the loop shows the
// dialog, with the thread's keys routed through the dialog manager, and is
// expected to end the dialog; a script that leaves it open cancels it.
INT_PTR RunModalWithKeys(CDialog& dialog, std::function<void(HWND)> script) {
    const INT_PTR result = charfmt_test::RunModal(dialog, [&] {
        const HWND hwnd = dialog.m_hWnd;
        {
            // The inner block limits key routing to the script, so `keys` is gone before the
            // cancel is posted.
            dlgtest::DialogKeys keys(hwnd);
            script(hwnd);
        }
        ::PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    // Works off what is still queued once the modal loop has returned, so that it does not spill
    // into the next dialog. Scripts that press Enter still expect IDOK, so their own ending has to
    // win over the cancel posted after them.
    platform::testing::PumpUntilIdle();
    return result;
}

// The three controls are looked up by id on each call. The grid answers list box messages (LB_)
// and the face list combo box messages (CB_), so their helpers are not interchangeable.
HWND Grid(HWND dialog) { return ::GetDlgItem(dialog, IDC_SYMBOL_GRID); }
HWND FaceList(HWND dialog) { return ::GetDlgItem(dialog, IDC_SYMBOL_FACE); }
HWND Field(HWND dialog) { return ::GetDlgItem(dialog, IDC_SYMBOL_CHAR); }

std::string Text(HWND hwnd) { return charfmt_test::WindowText(hwnd); }

// The code of the grid's selected item; -1 when nothing is selected.
int SelectedCode(HWND dialog) {
    // LB_GETCURSEL gives the negative LB_ERR when nothing is selected. Otherwise the code comes
    // from the item's data, not its index: item 42 holds code 74.
    const LRESULT item = ::SendMessageA(Grid(dialog), LB_GETCURSEL, 0, 0);
    return item < 0 ? -1 : (int)::SendMessageA(Grid(dialog), LB_GETITEMDATA, (WPARAM)item, 0);
}

std::vector<std::string> Faces(HWND dialog) {
    std::vector<std::string> faces;
    const HWND list = FaceList(dialog);
    const int count = (int)::SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT takes no buffer length, so this array must hold the longest name in the
        // list with its terminator.
        char text[64] = {};
        ::SendMessageA(list, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        faces.push_back(text);
    }
    return faces;
}

bool Lists(const std::vector<std::string>& faces, const char* face) {
    for (const std::string& f : faces)
        if (f == face)
            return true;
    return false;
}

// The result is a position in the combo's own order, so it can go straight to ChooseWithTheMouse;
// -1 means the face is not listed.
int FaceIndex(HWND dialog, const char* face) {
    const std::vector<std::string> faces = Faces(dialog);
    for (size_t i = 0; i < faces.size(); ++i)
        if (faces[i] == face)
            return (int)i;
    return -1;
}

LOGFONTA FontOf(HWND hwnd) {
    // Zeroed so that a control without a font of its own, where WM_GETFONT gives null, yields an
    // empty face name instead of stray bytes.
    LOGFONTA lf = {};
    ::GetObjectA((HFONT)::SendMessageA(hwnd, WM_GETFONT, 0, 0), sizeof lf, &lf);
    return lf;
}

// The centre of grid item `index`, in the grid's client coordinates.
POINT ItemCentre(HWND grid, int index) { return charfmt_test::ListItemCentre(grid, index); }

// The first item after `after` that lies wholly in the grid's client area.
int VisibleItemAfter(HWND grid, int after) {
    RECT client{};
    ::GetClientRect(grid, &client);
    // Starts one past `after`, so that item itself is never returned. Partly clipped items are
    // skipped because their centre might lie outside the area that can be clicked; -1 means none
    // fits.
    for (int i = after + 1; i < (int)::SendMessageA(grid, LB_GETCOUNT, 0, 0); ++i) {
        RECT r{};
        ::SendMessageA(grid, LB_GETITEMRECT, (WPARAM)i, (LPARAM)&r);
        if (r.left >= client.left && r.right <= client.right && r.top >= client.top && r.bottom <= client.bottom)
            return i;
    }
    return -1;
}

// The pixels of a rectangle drawn in anything but the window colour.
int Ink(const platform::testing::ClientPicture& picture, const RECT& r) {
    // Counts every pixel that differs, so a selected item's highlight would count as ink too. The
    // right and bottom edges are exclusive, as in any RECT.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += picture.At(x, y) != ::GetSysColor(COLOR_WINDOW);
    return n;
}

void ExpectSymbol(const Symbol& got, const char* face, int code, int charSet) {
    EXPECT_EQ(std::string(got.strFaceName), face);
    // Goes through BYTE because a plain char may be signed: code 255 would otherwise read as -1
    // and never match.
    EXPECT_EQ((BYTE)got.cChar, code);
    EXPECT_EQ(got.nCharSet, charSet);
}

class SymbolDlgTest : public ::testing::Test {
protected:
    // The opening test expects this name as the dialog's caption.
    void SetUp() override { AfxSetAppName("Test Application"); }
    void TearDown() override { AfxSetAppName(nullptr); }
};

TEST_F(SymbolDlgTest, OpensOnWingdingsJAndCancelKeepsIt) {
    // No Set call follows, so the values checked below are the dialog's own defaults.
    CSymbolDlg dialog(nullptr, kTitle, nullptr);
    // Counts script runs; without it, a dialog that never opened would skip every check in the
    // lambda unnoticed.
    int opened = 0;
    const INT_PTR result = RunModalWithKeys(dialog, [&](HWND hwnd) {
        EXPECT_EQ(Text(FaceList(hwnd)), "Wingdings");
        EXPECT_EQ(SelectedCode(hwnd), 74);
        EXPECT_EQ(Text(Field(hwnd)), "J");
        EXPECT_EQ(::GetFocus(), Grid(hwnd)) << "the focus starts on the grid";
        EXPECT_EQ(std::string(dialog.GetTitle()), kTitle);
        EXPECT_EQ(Text(hwnd), "Test Application");
        // One item per code from 32 to 255, which makes 224; an item's code is therefore its index
        // plus 32.
        EXPECT_EQ(::SendMessageA(Grid(hwnd), LB_GETCOUNT, 0, 0), 224);
        ++opened;
        // Moving on in the grid and then cancelling changes nothing.
        platform::testing::PressKey(VK_DOWN);
        EXPECT_EQ(SelectedCode(hwnd), 75);
        EXPECT_EQ(Text(Field(hwnd)), "K");
        platform::testing::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(result, IDCANCEL);
    // Get after a cancel must give the opening 74, although the grid had already moved on to 75.
    Symbol got{};
    dialog.Get(&got);
    ExpectSymbol(got, "Wingdings", 74, SYMBOL_CHARSET);
}

TEST_F(SymbolDlgTest, ACharacterChosenInTheGridComesBackOnOk) {
    struct Case {
        const char* how;
        std::function<int(HWND)> choose;  // chooses and ends the dialog; gives the code expected
    };
    const Case cases[] = {
        {"Down and Enter",
         [](HWND) {
             platform::testing::PressKey(VK_DOWN);
             platform::testing::PressKey(VK_RETURN);
             return 75;
         }},
        {"End and Enter",
         [](HWND) {
             // End goes to the last item, index 223, and 32 + 223 = 255.
             platform::testing::PressKey(VK_END);
             platform::testing::PressKey(VK_RETURN);
             return 255;
         }},
        {"Home and a click on OK",
         [](HWND hwnd) {
             // Home goes to item 0, which holds the space, code 32.
             platform::testing::PressKey(VK_HOME);
             platform::testing::Click(::GetDlgItem(hwnd, IDOK));
             return 32;
         }},
        {"a click on an item and Enter",
         [](HWND hwnd) {
             // 42 is the item selected at opening (74 - 32), so the search starts past it and the
             // click really has to move the selection. Were item 43 the first to fit, code 75
             // would be expected.
             const int item = VisibleItemAfter(Grid(hwnd), 42);
             EXPECT_GE(item, 0);
             platform::testing::Click(Grid(hwnd), ItemCentre(Grid(hwnd), item));
             EXPECT_EQ(Text(Field(hwnd)), std::string(1, (char)(32 + item))) << "the field follows";
             platform::testing::PressKey(VK_RETURN);
             return 32 + item;
         }},
        {"a double-click on an item",
         [](HWND hwnd) {
             // Searching from 50 also stays clear of the opening item. No key follows, so the
             // double-click alone must end the dialog with IDOK.
             const int item = VisibleItemAfter(Grid(hwnd), 50);
             EXPECT_GE(item, 0);
             platform::testing::DoubleClick(Grid(hwnd), ItemCentre(Grid(hwnd), item));
             return 32 + item;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        CSymbolDlg dialog(nullptr, kTitle, nullptr);
        // No byte equals -1, so a script that never ran cannot pass the comparison below.
        int expected = -1;
        EXPECT_EQ(RunModalWithKeys(dialog, [&](HWND hwnd) { expected = c.choose(hwnd); }), IDOK);
        Symbol got{};
        dialog.Get(&got);
        ExpectSymbol(got, "Wingdings", expected, SYMBOL_CHARSET);
    }
}

TEST_F(SymbolDlgTest, TheFaceListOffersTheSymbolsCharacterSetAndTheSymbolFonts) {
    struct Case {
        Symbol start;
        bool ansiFaces;  // Arial is listed
    };
    // The start symbol's character set decides the list: Arial appears for an ANSI start and is
    // absent for a symbol start, while Wingdings and Symbol appear for both.
    const Case cases[] = {
        {{"Arial", 'A', ANSI_CHARSET}, true},
        {{"Wingdings", 'J', SYMBOL_CHARSET}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start.strFaceName));
        CSymbolDlg dialog(nullptr, kTitle, nullptr);
        // Set comes before the modal loop, since the dialog takes its opening face and character
        // from it.
        dialog.Set(c.start);
        RunModalWithKeys(dialog, [&](HWND hwnd) {
            const std::vector<std::string> faces = Faces(hwnd);
            EXPECT_EQ(Lists(faces, "Arial"), c.ansiFaces);
            EXPECT_TRUE(Lists(faces, "Wingdings"));
            EXPECT_TRUE(Lists(faces, "Symbol"));
            EXPECT_EQ(Text(FaceList(hwnd)), std::string(c.start.strFaceName));
            // The grid and the field draw in the face shown.
            EXPECT_EQ(std::string(FontOf(Field(hwnd)).lfFaceName), std::string(c.start.strFaceName));
            EXPECT_EQ(FontOf(Field(hwnd)).lfCharSet, c.start.nCharSet);
            // Every character draws as itself: '&' is no mnemonic prefix.
            RECT ampersand{};
            ::SendMessageA(Grid(hwnd), LB_GETITEMRECT, '&' - 32, (LPARAM)&ampersand);
            // '&' is code 38, so item 6. Neither start selects it, so no highlight is counted as
            // ink; taken as a prefix, the character itself would not be drawn.
            EXPECT_GT(Ink(platform::testing::ClientPicture(Grid(hwnd)), ampersand), 3);
            platform::testing::PressKey(VK_RETURN);
        });
        Symbol got{};
        dialog.Get(&got);
        // Enter without any change must return exactly what Set was given.
        ExpectSymbol(got, c.start.strFaceName, (BYTE)c.start.cChar, c.start.nCharSet);
    }
}

TEST_F(SymbolDlgTest, ACharacterTheGridDoesNotHoldSelectsNothingAndOkGivesZero) {
    struct Case {
        char start;
        int selected;  // the code selected; -1 for none
        std::string field;
    };
    // The first three codes, 31, 9 and 0, lie below the grid's first code, 32; the last two are
    // its two ends.
    const Case cases[] = {
        {(char)31, -1, ""},
        {'\t', -1, ""},
        {(char)0, -1, ""},
        {(char)255, 255, "\xFF"},  // a negative char compares as its byte
        {' ', 32, " "},
    };
    for (const Case& c : cases) {
        // The step through BYTE makes the trace print 255 and not -1 for the last character code.
        SCOPED_TRACE((int)(BYTE)c.start);
        CSymbolDlg dialog(nullptr, kTitle, nullptr);
        dialog.Set({"Wingdings", c.start, SYMBOL_CHARSET});
        EXPECT_EQ(RunModalWithKeys(dialog,
                                   [&](HWND hwnd) {
                                       EXPECT_EQ(SelectedCode(hwnd), c.selected);
                                       EXPECT_EQ(Text(Field(hwnd)), c.field);
                                       platform::testing::PressKey(VK_RETURN);
                                   }),
                  IDOK);
        Symbol got{};
        dialog.Get(&got);
        // Without a selection the start character is lost: a tab goes in as 9 and comes back as 0,
        // while face and character set are kept.
        ExpectSymbol(got, "Wingdings", c.selected < 0 ? 0 : c.selected, SYMBOL_CHARSET);
    }
}

TEST_F(SymbolDlgTest, AnotherFaceRedrawsTheGridAndKeepsTheCode) {
    CSymbolDlg dialog(nullptr, kTitle, nullptr);
    EXPECT_EQ(RunModalWithKeys(dialog,
                               [&](HWND hwnd) {
                                   const HWND grid = Grid(hwnd);
                                   // Must be taken before the face changes, as it is the reference
                                   // for the comparison further down.
                                   platform::testing::ClientPicture before(grid);
                                   const int symbol = FaceIndex(hwnd, "Symbol");
                                   // A failed ASSERT leaves only this lambda. The helper then
                                   // cancels the dialog, so the IDOK expected outside fails as
                                   // well.
                                   ASSERT_GE(symbol, 0);
                                   charfmt_test::ChooseWithTheMouse(FaceList(hwnd), symbol);
                                   EXPECT_EQ(Text(FaceList(hwnd)), "Symbol");
                                   EXPECT_EQ(std::string(FontOf(Field(hwnd)).lfFaceName), "Symbol");
                                   EXPECT_EQ(::SendMessageA(grid, LB_GETCOUNT, 0, 0), 224);
                                   EXPECT_EQ(SelectedCode(hwnd), 74);
                                   EXPECT_EQ(Text(Field(hwnd)), "J");
                                   // Every column is two capital Ms wide.
                                   RECT item{};
                                   ::SendMessageA(grid, LB_GETITEMRECT, 0, (LPARAM)&item);
                                   // A DC from GetDC starts with the system font and nothing is
                                   // selected into it here, so the M measured is not one from the
                                   // Symbol face.
                                   HDC dc = ::GetDC(grid);
                                   SIZE m{};
                                   ::GetTextExtentPoint32A(dc, "M", 1, &m);
                                   ::ReleaseDC(grid, dc);
                                   EXPECT_EQ(item.right - item.left, 2 * m.cx);
                                   platform::testing::ClientPicture after(grid);
                                   RECT client{};
                                   ::GetClientRect(grid, &client);
                                   EXPECT_FALSE(before.SameAs(after, client)) << "the characters are drawn anew";
                                   // Every pixel of the client area must have been painted,
                                   // including any space the items leave free.
                                   EXPECT_EQ(after.Count(platform::testing::ClientPicture::kUnpainted, client), 0);
                                   // The focus is on the face list now; Enter still accepts.
                                   platform::testing::PressKey(VK_RETURN);
                               }),
              IDOK);
    Symbol got{};
    dialog.Get(&got);
    // Only the face differs from the opening symbol; code 74 and the symbol character set carry
    // over.
    ExpectSymbol(got, "Symbol", 74, SYMBOL_CHARSET);
}

TEST_F(SymbolDlgTest, PictureOfTheDialog) {
    CSymbolDlg dialog(nullptr, kTitle, nullptr);
    RunModalWithKeys(dialog, [&](HWND hwnd) {
        platform::testing::ClientPicture picture(hwnd);
        EXPECT_EQ(picture.Count(platform::testing::ClientPicture::kUnpainted), 0);
        // The grid draws ink for the characters it shows.
        platform::testing::ClientPicture grid(Grid(hwnd));
        RECT client{};
        ::GetClientRect(Grid(hwnd), &client);
        // The bound of 200 black pixels only tells a grid with characters from an empty one; it
        // does not check their shapes.
        EXPECT_GT(grid.Count(RGB(0, 0, 0), client), 200);
        EXPECT_TRUE(platform::testing::SaveWindowPng(
            hwnd, platform::testing::BuildPath("KVCHARFMT100_PICTURES", "/symbol_dialog.png")));
        // Ends the dialog once the picture is saved; the result is not checked here.
        platform::testing::PressKey(VK_ESCAPE);
    });
}

}  // namespace
