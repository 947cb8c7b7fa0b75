// Text recorded against a printer and played back scaled down, the way a
// print preview shows a page: the glyphs come out at the size the scale
// gives them, so that they fill the recorded advances and no more, whatever
// height the font asked for (the default height included) and whichever
// mapping the page was drawn in.
#include "DcTestSupport.h"
#include "PrinterTestSupport.h"
#include "TextTestSupport.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// A namespace of its own, so that the helpers' names stand apart from the
// other metafile and text tests'.
namespace metafile_text_scaled_test {
namespace {

using dc_test::PaperDevMode;
using dc_test::ScopedDC;
using text_test::MemoryDC;

constexpr int kPrinterDpi = 600;
// The picture: two inches by half an inch, 1200 x 300 printer pixels.
constexpr RECT kFrame{0, 0, 5080, 1270};  // .01 mm
constexpr int kFrameWidth = 1200, kFrameHeight = 300;
constexpr char kText[] = "Item 001";

HFONT MonoFont(LONG height) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH;
    return CreateFontIndirectA(&lf);
}

// The runs of columns that hold ink, as [first, end) pairs.
std::vector<std::pair<int, int>> InkRuns(const MemoryDC& dc) {
    std::vector<std::pair<int, int>> runs;
    bool inRun = false;
    for (int x = 0; x < dc.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < dc.height() && !ink; ++y) ink = dc.Pixel(x, y) != RGB(255, 255, 255);
        if (ink && !inRun) runs.emplace_back(x, x + 1);
        if (ink) runs.back().second = x + 1;
        inRun = ink;
    }
    return runs;
}

class MetafileTextScaled : public printer_test::PrinterTest {};

TEST_F(MetafileTextScaled, GlyphsShrinkWithTheAdvancesTheyWereRecordedWith) {
    const DEVMODEA dm = PaperDevMode(DMPAPER_LETTER, kPrinterDpi);
    ScopedDC printer(CreateICA("WINSPOOL", "Print to PDF", nullptr, &dm));
    ASSERT_NE(printer.get(), nullptr);
    ASSERT_EQ(GetDeviceCaps(printer, LOGPIXELSY), kPrinterDpi);

    // Each font is 12 points, 100 printer pixels to the em: played back at
    // a tenth of the printer's pixels (as a preview shows the page) 10
    // pixels, and pixel for pixel on the memory DC's 96 dpi still 100.
    const struct Row {
        const char* what;
        bool twips;   // the page in twips, as a print view draws it; else printer pixels
        LONG height;  // the font's, in the page's units
        int divisor;  // the playback's printer pixels per target pixel
    } rows[] = {
        {"default height, twips, a tenth", true, 0, 10},
        {"em height, twips, a tenth", true, -240, 10},
        {"default height, printer pixels, a tenth", false, 0, 10},
        {"em height, printer pixels, a tenth", false, -100, 10},
        {"default height, twips, pixel for pixel", true, 0, 1},
        {"default height, printer pixels, pixel for pixel", false, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        HDC recorder = CreateEnhMetaFileA(printer, nullptr, &kFrame, nullptr);
        ASSERT_NE(recorder, nullptr);
        if (row.twips) {
            SetMapMode(recorder, MM_ANISOTROPIC);
            SetWindowExtEx(recorder, 1440, 1440, nullptr);
            SetViewportExtEx(recorder, kPrinterDpi, kPrinterDpi, nullptr);
        }
        HFONT font = MonoFont(row.height);
        HGDIOBJ old = SelectObject(recorder, font);
        SetBkMode(recorder, TRANSPARENT);
        const int at = row.twips ? 144 : 60;  // a tenth of an inch from the corner
        TextOutA(recorder, at, at, kText, static_cast<int>(std::strlen(kText)));
        SelectObject(recorder, old);
        DeleteObject(font);
        HENHMETAFILE emf = CloseEnhMetaFile(recorder);
        ASSERT_NE(emf, nullptr);

        const RECT target{0, 0, kFrameWidth / row.divisor, kFrameHeight / row.divisor};
        MemoryDC played(target.right, target.bottom);
        ASSERT_TRUE(PlayEnhMetaFile(played.dc(), emf, &target));
        DeleteEnhMetaFile(emf);

        // The same text drawn directly at the em the scale gives.
        MemoryDC direct(target.right, target.bottom);
        direct.UseFont(MonoFont(-100 / row.divisor));
        SetBkMode(direct.dc(), TRANSPARENT);
        TextOutA(direct.dc(), 60 / row.divisor, 60 / row.divisor, kText, static_cast<int>(std::strlen(kText)));

        const RECT a = played.InkBounds(), b = direct.InkBounds();
        ASSERT_LT(b.left, b.right);
        EXPECT_NEAR(a.left, b.left, 1);
        EXPECT_NEAR(a.top, b.top, 1);
        EXPECT_NEAR(a.right - a.left, b.right - b.left, 2);
        EXPECT_NEAR(a.bottom - a.top, b.bottom - b.top, 2);
        // The characters stand apart as they do in the direct drawing: as
        // many separate runs of inked columns, each about as wide.
        const auto playedRuns = InkRuns(played), directRuns = InkRuns(direct);
        EXPECT_EQ(playedRuns.size(), directRuns.size());
        for (size_t i = 0; i < std::min(playedRuns.size(), directRuns.size()); ++i) {
            EXPECT_NEAR(playedRuns[i].first, directRuns[i].first, 1) << "run " << i;
            EXPECT_NEAR(playedRuns[i].second, directRuns[i].second, 1) << "run " << i;
        }

        // Once the picture has played, the target's own fonts without a
        // height take its own default size again.
        MemoryDC fresh(1, 1);
        TEXTMETRICA after{}, own{};
        played.UseFont(MonoFont(0));
        fresh.UseFont(MonoFont(0));
        GetTextMetricsA(played.dc(), &after);
        GetTextMetricsA(fresh.dc(), &own);
        EXPECT_EQ(after.tmHeight, own.tmHeight);
    }
}

}  // namespace
}  // namespace metafile_text_scaled_test
