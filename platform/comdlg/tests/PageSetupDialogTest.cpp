// PageSetupDlg: units, paper size, margins and their checks, the default
// printer without a dialog, and the page paint hook.
#include "CommonDialogTestSupport.h"

#include <winspool.h>

namespace comdlg_test {
namespace {

using platform::testing::PageSetupAnswer;
using platform::testing::PrintDialogAnswer;
using platform::testing::PushPageSetupAnswer;
using platform::testing::RecordedMessageBoxes;

// Owns the one PAGESETUPDLGA its tests use, along with the two global memory handles the dialog
// returns in it. Psd() and TearDown() both go through Free(), so handles from one call are
// released before the next call or at the end of the test.
class PageSetupDialogTest : public CommonDialogTest {
protected:
    // Runs even when an ASSERT has left the test body early, so the tests need no cleanup of their
    // own for the handles.
    void TearDown() override {
        Free();
        CommonDialogTest::TearDown();
    }
    // Returns a reference to psd_ itself, so TearDown() sees the handles the dialog stores. A
    // second call wipes what an earlier reference showed; Free() must come first, or zeroing the
    // struct would lose the handles.
    PAGESETUPDLGA& Psd(DWORD flags) {
        Free();
        psd_ = PAGESETUPDLGA{};
        psd_.lStructSize = sizeof psd_;
        psd_.Flags = flags;
        return psd_;
    }
    void Free() {
        if (psd_.hDevMode) GlobalFree(psd_.hDevMode);
        if (psd_.hDevNames) GlobalFree(psd_.hDevNames);
        // Nulling the handles lets Free() run repeatedly, as happens when Psd() is followed by
        // TearDown(), without freeing a block twice.
        psd_.hDevMode = psd_.hDevNames = nullptr;
    }
    PAGESETUPDLGA psd_{};
};

TEST_F(PageSetupDialogTest, ArgumentErrors) {
    struct Case {
        const char* what;
        DWORD size;
        DWORD flags;
        DWORD error;
    };
    // Each row has a single fault. The last sets both unit flags, which contradict each other;
    // setting neither is not an error, as the rows before it reach their own codes.
    const Case cases[] = {
        {"size", sizeof(PAGESETUPDLGA) - 4, 0, CDERR_STRUCTSIZE},
        {"setup hook without procedure", sizeof(PAGESETUPDLGA), PSD_ENABLEPAGESETUPHOOK, CDERR_NOHOOK},
        {"paint hook without procedure", sizeof(PAGESETUPDLGA), PSD_ENABLEPAGEPAINTHOOK, CDERR_NOHOOK},
        {"template", sizeof(PAGESETUPDLGA), PSD_ENABLEPAGESETUPTEMPLATE, CDERR_NOTEMPLATE},
        {"both units", sizeof(PAGESETUPDLGA), PSD_INTHOUSANDTHSOFINCHES | PSD_INHUNDREDTHSOFMILLIMETERS,
         CDERR_INITIALIZATION},
    };
    for (const Case& c : cases) {
        PAGESETUPDLGA& psd = Psd(c.flags);
        psd.lStructSize = c.size;
        EXPECT_FALSE(PageSetupDlgA(&psd)) << c.what;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
    }
}

TEST_F(PageSetupDialogTest, ReturnDefaultFillsHandlesAndPaperWithoutDialog) {
    // PSD_RETURNDEFAULT requires both handles to be null on entry, which Psd() ensures.
    PAGESETUPDLGA& psd = Psd(PSD_RETURNDEFAULT | PSD_INHUNDREDTHSOFMILLIMETERS);
    ASSERT_TRUE(PageSetupDlgA(&psd));
    EXPECT_TRUE(platform::testing::RecordedCommonDialogs().empty());
    ASSERT_NE(psd.hDevMode, nullptr);
    ASSERT_NE(psd.hDevNames, nullptr);
    auto* dm = static_cast<DEVMODEA*>(GlobalLock(psd.hDevMode));
    // The value is copied out so the block can be unlocked before the checks.
    const short paper = dm->dmPaperSize;
    GlobalUnlock(psd.hDevMode);
    // Letter or A4, whichever the printer defaults to, in hundredths of a millimetre.
    if (paper == DMPAPER_A4) {
        // A4 is 210 x 297 mm, times 100.
        EXPECT_EQ(psd.ptPaperSize.x, 21000);
        EXPECT_EQ(psd.ptPaperSize.y, 29700);
    } else {
        // Any default other than A4 must be Letter: 8.5 x 11 inches is 215.9 x 279.4 mm, hence
        // 21590 x 27940.
        EXPECT_EQ(paper, DMPAPER_LETTER);
        EXPECT_EQ(psd.ptPaperSize.x, 21590);
        EXPECT_EQ(psd.ptPaperSize.y, 27940);
    }
}

TEST_F(PageSetupDialogTest, PaperOrientationAndMarginsInEachUnit) {
    struct Case {
        DWORD units;
        short paperId;
        RECT margins;
        POINT paper;  // landscape
    };
    // Landscape puts the long side in x. A4 in thousandths of an inch is rounded: 297 / 25.4 =
    // 11.6929 gives 11693, and 210 / 25.4 = 8.2677 gives 8268. The margins are in the row's unit
    // and must come back unconverted and unturned.
    const Case cases[] = {
        {PSD_INTHOUSANDTHSOFINCHES, DMPAPER_LETTER, {750, 500, 1250, 625}, {11000, 8500}},
        {PSD_INHUNDREDTHSOFMILLIMETERS, DMPAPER_LETTER, {2000, 1500, 2540, 1000}, {27940, 21590}},
        {PSD_INHUNDREDTHSOFMILLIMETERS, DMPAPER_A4, {2000, 1500, 2540, 1000}, {29700, 21000}},
        {PSD_INTHOUSANDTHSOFINCHES, DMPAPER_A4, {1000, 1000, 1000, 1000}, {11693, 8268}},
    };
    for (const Case& c : cases) {
        PAGESETUPDLGA& psd = Psd(c.units);
        PageSetupAnswer a;
        a.paper = c.paperId;
        a.orientation = DMORIENT_LANDSCAPE;
        a.margins = c.margins;
        PushPageSetupAnswer(a);
        ASSERT_TRUE(PageSetupDlgA(&psd)) << c.units;
        // The caller's unit flag must survive the call, since it tells how to read the returned
        // numbers.
        EXPECT_TRUE(psd.Flags & c.units);
        EXPECT_EQ(psd.ptPaperSize.x, c.paper.x) << c.units;
        EXPECT_EQ(psd.ptPaperSize.y, c.paper.y) << c.units;
        EXPECT_EQ(psd.rtMargin.left, c.margins.left);
        EXPECT_EQ(psd.rtMargin.top, c.margins.top);
        EXPECT_EQ(psd.rtMargin.right, c.margins.right);
        EXPECT_EQ(psd.rtMargin.bottom, c.margins.bottom);
        // The choice must also reach the DEVMODE, which is what a program would print with. The
        // paper id stays the same when turned; only dmOrientation records the landscape.
        auto* dm = static_cast<DEVMODEA*>(GlobalLock(psd.hDevMode));
        EXPECT_EQ(dm->dmPaperSize, c.paperId);
        EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
        GlobalUnlock(psd.hDevMode);
    }
}

TEST_F(PageSetupDialogTest, MarginsGivenComeBackAndBadOnesAreRefused) {
    struct Case {
        RECT margins;
        bool accepted;
        const char* message;
    };
    // Portrait Letter is 8500 wide. Margins of 1000 leave 6500 between them; a left margin of 100
    // is under the minimum of 250; 5000 + 5000 = 10000 exceeds the page, so the margins overlap.
    const Case cases[] = {
        {{1000, 1000, 1000, 1000}, true, nullptr},
        {{100, 1000, 1000, 1000}, false, "One or more margins are set outside the printable area"},  // below 0.25"
        {{5000, 1000, 5000, 1000}, false, "The margins overlap"},
    };
    for (const Case& c : cases) {
        Clear();
        PAGESETUPDLGA& psd = Psd(PSD_INTHOUSANDTHSOFINCHES | PSD_MINMARGINS | PSD_MARGINS);
        psd.rtMinMargin = RECT{250, 250, 250, 250};
        // 1200 appears in no answer, so afterwards 1000 can only come from the dialog and 1200
        // only from an untouched struct.
        psd.rtMargin = RECT{1200, 1200, 1200, 1200};
        PageSetupAnswer a;
        a.paper = DMPAPER_LETTER;
        a.orientation = DMORIENT_PORTRAIT;
        a.margins = c.margins;
        PushPageSetupAnswer(a);
        EXPECT_EQ(PageSetupDlgA(&psd), c.accepted ? TRUE : FALSE);
        if (c.accepted) {
            EXPECT_EQ(psd.rtMargin.left, 1000);
            EXPECT_TRUE(RecordedMessageBoxes().empty());
        } else {
            ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
            // rfind with position 0 can match only at the start, so this tests for a prefix. The
            // rest of the message is left open and printed if the check fails.
            EXPECT_EQ(RecordedMessageBoxes()[0].text.rfind(c.message, 0), 0u) << RecordedMessageBoxes()[0].text;
            EXPECT_EQ(psd.rtMargin.left, 1200);  // unchanged after the cancel
        }
    }
    // Without an answer for the margins, the given ones come back.
    Clear();
    PAGESETUPDLGA& psd = Psd(PSD_INTHOUSANDTHSOFINCHES | PSD_MARGINS);
    // Four different values, so that mixed-up sides would be noticed.
    psd.rtMargin = RECT{1100, 900, 800, 700};
    PushPageSetupAnswer(PageSetupAnswer{});
    ASSERT_TRUE(PageSetupDlgA(&psd));
    EXPECT_EQ(psd.rtMargin.left, 1100);
    EXPECT_EQ(psd.rtMargin.top, 900);
    EXPECT_EQ(psd.rtMargin.right, 800);
    EXPECT_EQ(psd.rtMargin.bottom, 700);
}

TEST_F(PageSetupDialogTest, PrinterButtonRunsPrintSetup) {
    // A constexpr constant can be used in the lambda below without a capture.
    constexpr int kPrinterButton = psh1 + 2;
    platform::testing::SetCommonDialogObserver([](HWND dlg, platform::testing::CommonDialogKind kind) {
        // The observer is also called for the nested print setup, where this click does not
        // belong.
        if (kind != platform::testing::CommonDialogKind::PageSetup) return;
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kPrinterButton, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dlg, kPrinterButton)));
    });
    PrintDialogAnswer setup;
    setup.orientation = DMORIENT_LANDSCAPE;
    setup.paper = DMPAPER_A4;
    // Queued before the call because the nested dialog opens while PageSetupDlgA is still running.
    platform::testing::PushPrintDialogAnswer(setup);  // the nested print setup dialog
    PAGESETUPDLGA& psd = Psd(PSD_INHUNDREDTHSOFMILLIMETERS);
    // This answer sets no paper or orientation, so the turned A4 found below must have come from
    // print setup.
    PushPageSetupAnswer(PageSetupAnswer{});
    ASSERT_TRUE(PageSetupDlgA(&psd));
    auto records = platform::testing::RecordedCommonDialogs();
    // Dialogs are recorded in opening order: page setup first, then the print setup opened from it
    // at index 1.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].kind, platform::testing::CommonDialogKind::PrintSetup);
    EXPECT_TRUE(records[1].answered);
    EXPECT_EQ(psd.ptPaperSize.x, 29700);  // A4 turned
    EXPECT_EQ(psd.ptPaperSize.y, 21000);
    auto* dm = static_cast<DEVMODEA*>(GlobalLock(psd.hDevMode));
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    GlobalUnlock(psd.hDevMode);
}

// Points at the running test's vector; null means that nothing is recorded.
std::vector<UINT>* gPaintStages = nullptr;
UINT_PTR CALLBACK PaintHook(HWND, UINT msg, WPARAM, LPARAM) {
    // The range test works because the paint messages are numbered consecutively from
    // WM_PSD_PAGESETUPDLG to WM_PSD_YAFULLPAGERECT. Returning 0 lets the dialog carry on and draw
    // each part itself.
    if (gPaintStages != nullptr && msg >= WM_PSD_PAGESETUPDLG && msg <= WM_PSD_YAFULLPAGERECT) gPaintStages->push_back(msg);
    return 0;
}

TEST_F(PageSetupDialogTest, PagePaintHookSeesEachStageAndPicture) {
    std::vector<UINT> stages;
    gPaintStages = &stages;
    TakePictures("pagesetup");
    PAGESETUPDLGA& psd = Psd(PSD_INTHOUSANDTHSOFINCHES | PSD_ENABLEPAGEPAINTHOOK);
    psd.lpfnPagePaintHook = PaintHook;
    PushPageSetupAnswer(PageSetupAnswer{});
    ASSERT_TRUE(PageSetupDlgA(&psd));
    // The vector is local to this test, so the global is dropped once the dialog has returned.
    gPaintStages = nullptr;
    // At least five, not exactly five: the sample page may be painted more than once and has
    // further stages. The assert also keeps begin() + 5 within the vector.
    ASSERT_GE(stages.size(), 5u);
    const std::vector<UINT> first(stages.begin(), stages.begin() + 5);
    // The order matters: the start of painting, the whole page, the minimum margins, the margins,
    // then the sample text.
    const std::vector<UINT> expected = {WM_PSD_PAGESETUPDLG, WM_PSD_FULLPAGERECT, WM_PSD_MINMARGINRECT,
                                        WM_PSD_MARGINRECT, WM_PSD_GREEKTEXTRECT};
    EXPECT_EQ(first, expected);
    ASSERT_EQ(pictures_.size(), 1u);
    EXPECT_TRUE(IsPicture(pictures_[0], 400, 300));
}

}  // namespace
}  // namespace comdlg_test
