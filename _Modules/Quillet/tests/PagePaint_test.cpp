// The page table of a printed range and page painting: pages cut at the
// given height, an even-tagged empty spacer dropped from a page top, and a
// page painted into a memory device context and a PDF page so that only
// that page's paragraphs appear, from the top of the target, its text drawn
// line by line in runs without wiping out what was drawn before it.
#include "formats/ExtObj.h"
#include "layout/Line.h"
#include "layout/PageBreaks.h"
#include "layout/PagePaint.h"
#include "layout/SegmentWalk.h"
#include "layout/TextOut.h"
#include "layout/Units.h"
#include "model/Fonts.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <platform/kits/pdc.h>

#include "PrinterDocFixture.h"
#include "tests/LetterPdfPrint.h"
#include "tests/RtfStringRead.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kPageTestPars = 15;
constexpr int kPageCanvasW = 700, kPageCanvasH = 160;

class PagePaintTest : public PrinterDocFixture {
protected:
    // Paragraph i holds i + 1 letters W, so that its ink ends further right
    // than the one before; an empty text leaves the paragraph empty.
    // A long paragraph (longPar) wraps over many lines.
    void Build(int emptyPar = -1, int longPar = -1) {
        TypeParagraphs(kPageTestPars, [&](int32_t p) {
            std::string text;
            if (p == emptyPar) return text;
            text.assign(static_cast<size_t>(p + 1), 'W');
            if (p == longPar)
                for (int w = 0; w < 150; ++w) text += " word";
            return text;
        });
    }
    int32_t Bottom(int p) const { return ParAt(doc_, p)->top + ParAt(doc_, p)->height; }
};

TEST_F(PagePaintTest, ARangeIsCutIntoPagesOfTheGivenHeightWithATallerFirstPage) {
    Build();
    ASSERT_EQ(doc_->parCount, kPageTestPars);
    const int32_t width = doc_->docWidth;
    // Five paragraphs exactly fill a page: the sixth starts the next page.
    const int32_t height = Top(5);
    {
        PAGETABLE table(control_);
        table.Init(0, -1, height, width + 720);
        EXPECT_EQ(doc_->writeProtect, 2);
        EXPECT_EQ(doc_->docWidth, width + 720);
        ASSERT_EQ(table.pageCount, 3);
        const int starts[3] = {0, 5, 10};
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(table.Page(n)->startPar, starts[n]) << n;
            EXPECT_EQ(table.Page(n)->startLine, 0);
            EXPECT_EQ(table.Page(n)->skip, 0);
            EXPECT_EQ(ParAt(doc_, starts[n])->pageLine, 0);
            EXPECT_EQ(ParAt(doc_, starts[n] + 1)->pageLine, 1);
        }
        EXPECT_EQ(table.Page(0)->endY, Top(5));
        EXPECT_EQ(table.Page(1)->endY, Top(10));
        EXPECT_EQ(table.Page(2)->endY, Bottom(kPageTestPars - 1));
        EXPECT_EQ(ParAt(doc_, 7)->docLine, 7);
        EXPECT_EQ(table.Page(3), nullptr);
    }
    // Destruction puts the width and the protection back.
    EXPECT_EQ(doc_->writeProtect, 0);
    EXPECT_EQ(doc_->docWidth, width);

    // One twip less and the fifth paragraph starts page 1; the first page's
    // extra height keeps it on page 0.
    PAGETABLE smaller(control_);
    smaller.Init(0, -1, height - 1, width);
    EXPECT_EQ(smaller.Page(1)->startPar, 4);
    PAGETABLE taller(control_);
    taller.firstPageExtra = Top(6) - Top(5);
    taller.Init(0, -1, height, width);
    EXPECT_EQ(taller.Page(0)->endY, Top(6));
    EXPECT_EQ(taller.Page(1)->startPar, 6);

    // A sub-range keeps the document's y: its first page still ends at the
    // page height; an empty range has no pages.
    PAGETABLE part(control_);
    part.Init(3, 6, height, width);
    ASSERT_EQ(part.pageCount, 2);
    EXPECT_EQ(part.Page(0)->startPar, 3);
    EXPECT_EQ(part.Page(0)->endY, Top(5));
    EXPECT_EQ(part.Page(1)->startPar, 5);
    EXPECT_EQ(part.Page(1)->endY, Bottom(6));
    PAGETABLE none(control_);
    none.Init(6, 3, height, width);
    EXPECT_EQ(none.pageCount, 0);
}

TEST_F(PagePaintTest, AnEvenTaggedEmptyParagraphAtAPageTopIsDroppedThere) {
    Build(5);
    const int32_t height = Top(5);
    const int32_t spacer = ParAt(doc_, 5)->height;
    struct Case {
        int32_t tag;
        int32_t startPar, skip;
    } cases[] = {{2, 6, spacer}, {4, 6, spacer}, {1, 5, 0}, {0, 5, 0}};
    for (const Case& c : cases) {
        ParAt(doc_, 5)->parTag = c.tag;
        PAGETABLE table(control_);
        table.Init(0, -1, height, doc_->docWidth);
        ASSERT_GE(table.pageCount, 2) << c.tag;
        EXPECT_EQ(table.Page(1)->startPar, c.startPar) << c.tag;
        EXPECT_EQ(table.Page(1)->skip, c.skip) << c.tag;
        EXPECT_EQ(table.Page(0)->endY, Top(5)) << c.tag;
        // The document's own page list drops it the same way.
        RecalcPageBreaks(doc_, 0);
    }
}

// The rightmost ink pixel in each band of rows of the canvas (-1 for none).
std::vector<int> PageInkRightPerBand(HDC dc, int bandPixels, int bands) {
    std::vector<int> out;
    for (int b = 0; b < bands; ++b) {
        int right = -1;
        for (int y = b * bandPixels; y < (b + 1) * bandPixels && y < kPageCanvasH; ++y)
            for (int x = 0; x < kPageCanvasW; ++x)
                if (GetPixel(dc, x, y) != RGB(255, 255, 255) && x > right) right = x;
        out.push_back(right);
    }
    return out;
}

TEST_F(PagePaintTest, PagePaintsOnlyItsOwnParagraphsFromTheTargetTop) {
    Build();
    const int32_t height = Top(5);
    PAGETABLE table(control_);
    table.Init(0, -1, height, doc_->docWidth);
    ASSERT_EQ(table.pageCount, 3);

    HDC screen = GetDC(nullptr);
    HDC canvas = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kPageCanvasW, kPageCanvasH);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(canvas, bitmap);
    const RECT all{0, 0, kPageCanvasW, kPageCanvasH};
    const int32_t line = Top(1) - Top(0);
    ASSERT_EQ(line % 15, 0) << "the bands assume whole pixels per paragraph";
    const int band = line / 15;
    ASSERT_LE(band * 6, kPageCanvasH);

    std::vector<std::vector<int>> ink;
    for (int n = 0; n < 3; ++n) {
        FillRectWithColour(canvas, &all, RGB(255, 255, 255));
        const int saved = SaveDC(canvas);
        SetMap(canvas, 1, 1);
        int32_t used = -1;
        EXPECT_EQ(table.PaintPage(canvas, n, 0, 0, &used, 0), 0);
        RestoreDC(canvas, saved);
        const int32_t pageTop = n > 0 ? table.Page(n - 1)->endY : 0;
        EXPECT_EQ(used, table.Page(n)->endY - pageTop) << n;
        ink.push_back(PageInkRightPerBand(canvas, band, 6));
    }
    for (int n = 0; n < 3; ++n) {
        // Five paragraphs from the top, each wider than the one before, and
        // nothing below them.
        for (int b = 0; b < 5; ++b) EXPECT_GT(ink[n][b], 0) << n << " " << b;
        for (int b = 1; b < 5; ++b) EXPECT_GT(ink[n][b], ink[n][b - 1]) << n << " " << b;
        EXPECT_EQ(ink[n][5], -1) << n;
    }
    // Page 1 starts with the sixth paragraph, wider than page 0's last.
    EXPECT_GT(ink[1][0], ink[0][4]);
    EXPECT_GT(ink[2][0], ink[1][4]);

    // PaintAll paints the first page's area at an offset and ends there.
    FillRectWithColour(canvas, &all, RGB(255, 255, 255));
    SetMap(canvas, 1, 1);
    int32_t used = 0;
    EXPECT_EQ(table.PaintAll(canvas, 0, 150, &used, 0), 0);
    EXPECT_EQ(used, 150 + table.Page(0)->endY);
    SetMapMode(canvas, MM_TEXT);
    const std::vector<int> all0 = PageInkRightPerBand(canvas, 10, 1);
    EXPECT_EQ(all0[0], -1) << "nothing above the offset";

    SelectObject(canvas, old);
    DeleteObject(bitmap);
    DeleteDC(canvas);
}

// The lowest row with ink (-1 for none) and whether any row above y has ink.
int PageInkBottom(HDC dc) {
    for (int y = kPageCanvasH - 1; y >= 0; --y)
        for (int x = 0; x < kPageCanvasW; ++x)
            if (GetPixel(dc, x, y) != RGB(255, 255, 255)) return y;
    return -1;
}
bool PageInkAbove(HDC dc, int row) {
    for (int y = 0; y < row; ++y)
        for (int x = 0; x < kPageCanvasW; ++x)
            if (GetPixel(dc, x, y) != RGB(255, 255, 255)) return true;
    return false;
}

TEST_F(PagePaintTest, APageStartingInsideAParagraphPaintsOnlyItsOwnLines) {
    Build(-1, 2);
    const TEXTPAR* par = ParAt(doc_, 2);
    ASSERT_GT(par->lines.count, 6);
    const int32_t lineHeight = par->lines.At<TEXTLINE>(0)->height;
    // Page 0 ends inside paragraph 2, four lines into it.
    const int32_t height = par->top + 4 * lineHeight;
    PAGETABLE table(control_);
    table.Init(0, -1, height, doc_->docWidth);
    ASSERT_GE(table.pageCount, 2);
    EXPECT_EQ(table.Page(1)->startPar, 2);
    EXPECT_EQ(table.Page(1)->startLine, 4);
    EXPECT_EQ(table.Page(0)->endY, height);

    HDC screen = GetDC(nullptr);
    HDC canvas = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kPageCanvasW, kPageCanvasH);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(canvas, bitmap);
    const RECT all{0, 0, kPageCanvasW, kPageCanvasH};
    for (int n = 0; n < 2; ++n) {
        FillRectWithColour(canvas, &all, RGB(255, 255, 255));
        const int saved = SaveDC(canvas);
        SetMap(canvas, 1, 1);
        int32_t used = 0;
        // 40 pixels down: lines above the page top would show there.
        table.PaintPage(canvas, n, 0, 600, &used, 0);
        RestoreDC(canvas, saved);
        const int32_t top = n > 0 ? table.Page(n - 1)->endY : 0;
        const int32_t pageEnd = std::min(table.Page(n)->endY - top, kPageCanvasH * 15 - 600);
        EXPECT_FALSE(PageInkAbove(canvas, 40)) << n;
        const int bottom = PageInkBottom(canvas);
        EXPECT_GT(bottom, 40) << n;
        EXPECT_LT(bottom, (600 + pageEnd) / 15) << n;
    }
    SelectObject(canvas, old);
    DeleteObject(bitmap);
    DeleteDC(canvas);
}

// An object that records where it was asked to print itself.
struct PrintedObj : EXTOBJ {
    int calls = 0;
    POINT at{};
    EXTOBJ* DeletingDtor(unsigned flags) override {
        if (flags & 1) delete this;
        return this;
    }
    void GetRect(RECT* out) override { *out = RECT{0, 0, 20, 10}; }
    void PrintAt(HDC, int px, int py) override {
        ++calls;
        at = POINT{px, py};
    }
};

TEST_F(PagePaintTest, AnObjectPrintsItselfOnItsPageOnly) {
    Build();
    auto* obj = new PrintedObj();
    {
        TEXTCTX ctx(doc_);
        doc_->selStart = doc_->anchor = doc_->selEnd = doc_->cursor = TEXTPOS{6, 0, nullptr};
        ctx.InsertString("\r", 15, 0, obj, 0);
        PARITER it{doc_, 6, ParAt(doc_, 6)};
        ctx.EnsureLayout(&it);
    }
    RecalcParPositions(doc_, 0, 0);
    PAGETABLE table(control_);
    table.Init(0, -1, Top(5), doc_->docWidth);
    ASSERT_EQ(table.Page(1)->startPar, 5);
    HDC canvas = CreateCompatibleDC(nullptr);
    SetMap(canvas, 1, 1);
    int32_t used = 0;
    table.PaintPage(canvas, 0, 0, 0, &used, 0);
    EXPECT_EQ(obj->calls, 0);
    table.PaintPage(canvas, 1, 0, 300, &used, 0);
    ASSERT_EQ(obj->calls, 1);
    const TEXTPAR* par = ParAt(doc_, 6);
    const TEXTLINE* line = par->lines.At<TEXTLINE>(0);
    EXPECT_EQ(obj->at.x, AlignedLineStart(par, 0).x);
    EXPECT_EQ(obj->at.y, 300 + par->top - Top(5) + line->ascent + obj->baselineDescent - PixelsToTwipsY(10));
    DeleteDC(canvas);
}

TEST_F(PagePaintTest, PagesPaintIntoPdfPagesAtTheirOwnHeight) {
    Build();
    const int32_t height = Top(5);
    PAGETABLE table(control_);
    table.Init(0, -1, height, doc_->docWidth);
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%s/quillet-pages-%d.pdf", testing::TempDir().c_str(),
                  static_cast<int>(GetCurrentProcessId()));
    HPDCDOC pdf = PdcStartDoc(path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, PDC_OVERWRITE);
    ASSERT_NE(pdf, nullptr);
    for (int n = 0; n < table.pageCount; ++n) {
        HDC page = PdcStartPage(pdf, 12240, 15840);
        ASSERT_NE(page, nullptr);
        SetMap(page, 1, 1);
        int32_t used = -1;
        table.PaintPage(page, n, 720, 720, &used, 0);
        const int32_t pageTop = n > 0 ? table.Page(n - 1)->endY : 0;
        EXPECT_EQ(used, 720 + table.Page(n)->endY - pageTop) << n;
        PdcEndPage(pdf);
    }
    PdcEndDoc(pdf);
    DeleteFileA(path);
}

TEST_F(PagePaintTest, ADocumentWithoutAPrinterMeasuresOnTheDefaultPrinterFromThenOn) {
    // WIN.INI of a Windows folder of the test's own names the printer.
    const char* before = std::getenv("CVDESK_WINDOWS_DIR");
    const std::string saved = before ? before : "";
    const std::filesystem::path windows =
        std::filesystem::temp_directory_path() / ("qlt-pages-" + std::to_string(::GetCurrentProcessId()));
    std::filesystem::remove_all(windows);
    std::filesystem::create_directories(windows);
    setenv("CVDESK_WINDOWS_DIR", windows.c_str(), 1);
    ASSERT_TRUE(WriteProfileStringA("windows", "Device", "Print to PDF,winspool,PDF:"));

    doc_->refDC = nullptr;
    Build();
    const int32_t height = Top(5);
    {
        PAGETABLE table(control_);
        table.Init(0, -1, height, doc_->docWidth);
        ASSERT_NE(doc_->refDC, nullptr);
        EXPECT_EQ(GetDeviceCaps(doc_->refDC, LOGPIXELSX), 600);
        EXPECT_EQ(g_printScreenDC, screen_);
        // The same unhinted metrics: the pages fall where they did.
        ASSERT_EQ(table.pageCount, 3);
        EXPECT_EQ(table.Page(1)->startPar, 5);
    }
    EXPECT_NE(doc_->refDC, nullptr) << "the printer stays with the document";
    EXPECT_EQ(doc_->screenDC, screen_);
    EXPECT_EQ(g_printScreenDC, nullptr);
    doc_->refDC = nullptr;
    ReleaseSharedPrinterDC(1);

    if (before)
        setenv("CVDESK_WINDOWS_DIR", saved.c_str(), 1);
    else
        unsetenv("CVDESK_WINDOWS_DIR");
    std::filesystem::remove_all(windows);
}

TEST_F(PagePaintTest, PrintRegionSaysWhetherMoreRemainsBelowTheRange) {
    Build();
    HDC canvas = CreateCompatibleDC(nullptr);
    SetMap(canvas, 1, 1);
    int32_t used = 0;
    const int32_t end = Bottom(kPageTestPars - 1);
    EXPECT_EQ(PrintRegion(canvas, doc_, 0, 0, Top(5), 0, end, &used, 0, 0), 0);
    EXPECT_EQ(used, Top(5));
    EXPECT_EQ(PrintRegion(canvas, doc_, 0, 0, end, Top(5), end, &used, 0, 0), 1);
    EXPECT_EQ(PrintRegion(canvas, doc_, 100, 0, Top(5), 0, Top(3), &used, 1, 0), 1);
    EXPECT_EQ(used, 100);
    DeleteDC(canvas);
}

// ---- text over what was drawn before it

// A page of a PDF as a greyscale picture (pdftoppm at dpi dots per inch);
// empty when it cannot be rendered.
struct GreyPage {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    int At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};
GreyPage RenderPdfPage(const std::string& pdf, int dpi) {
    GreyPage page;
    const std::string stem = pdf + "-page";
    const std::string command = "pdftoppm -gray -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile '" + pdf +
                                "' '" + stem + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return page;
    FILE* in = std::fopen((stem + ".pgm").c_str(), "rb");
    if (!in) return page;
    int maxValue = 0;
    if (std::fscanf(in, "P5 %d %d %d", &page.width, &page.height, &maxValue) == 3 && maxValue == 255) {
        std::fgetc(in);
        page.pixels.resize(static_cast<size_t>(page.width) * static_cast<size_t>(page.height));
        if (std::fread(page.pixels.data(), 1, page.pixels.size(), in) != page.pixels.size()) page.pixels.clear();
    }
    std::fclose(in);
    std::remove((stem + ".pgm").c_str());
    if (page.pixels.empty()) page.width = page.height = 0;
    return page;
}

TEST_F(PagePaintTest, PrintedTextLeavesARuleDrawnBeforeItWhole) {
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftoppm";
    g_rtfWidthSettled = 0;
    ASSERT_EQ(ReadRtfString(control_, screen_, doc_,
                            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                            "\\paperw12240\\margl1440\\margr1440\\pard\\sb240\\sa60\\fs24\\b EXPERIENCE\\b0\\par"
                            "\\pard\\f1\\fs20 Senior analyst at the county library, cataloguing its history\\par}",
                            TEXTPOS{0, 0, nullptr}),
              1);
    {
        PAGETABLE table(control_);
        table.Init(0, -1, kLetterTextHeight, kLetterTextWidth);
    }
    // The page's renderer rules the heading across the text width before
    // the control draws the text, the rule running through the top of the
    // body line's text cells (above its letters).
    const int32_t ruleY = kLetterMarginY + Top(1) + 20;
    const std::string pdf = testing::TempDir() + "/quillet-rule-" + std::to_string(GetCurrentProcessId()) + ".pdf";
    HPDCDOC file =
        PdcStartDoc(pdf.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, PDC_OVERWRITE);
    ASSERT_NE(file, nullptr);
    HDC page = PdcStartPage(file, kLetterWidth, kLetterHeight);
    ASSERT_NE(page, nullptr);
    SetMap(page, 1, 1);
    HPEN pen = CreatePen(PS_SOLID, 15, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(page, pen);
    MoveToEx(page, kLetterMarginX, ruleY, nullptr);
    LineTo(page, kLetterWidth - kLetterMarginX, ruleY);
    SelectObject(page, oldPen);
    DeleteObject(pen);
    int32_t y = kLetterMarginY;
    ASSERT_EQ(QLT_PRINT_START(control_, nullptr, page, 1, 1), kPrintDone);
    EXPECT_EQ(PrintPageRange(control_, &y, kLetterMarginY, kLetterMarginY, kLetterTextHeight, kLetterMarginX,
                             kLetterTextWidth, 0, 0, 0),
              kPrintDone);
    QLT_PRINT_FINISH(control_);
    ASSERT_TRUE(PdcEndPage(file));
    ASSERT_TRUE(PdcEndDoc(file));
    const GreyPage picture = RenderPdfPage(pdf, 300);
    std::remove(pdf.c_str());
    ASSERT_GT(picture.width, 0) << "the page was not rendered";

    // The rule's rows, found at its right end where no text is; along its
    // whole length, under the text too, those rows stay dark.
    const int left = 300 + 10, right = picture.width - 300 - 10;
    std::vector<int> ruleRows;
    for (int row = 0; row < picture.height / 2; ++row) {
        bool dark = true;
        for (int x = right - 200; x < right && dark; ++x) dark = picture.At(x, row) < 160;
        if (dark) ruleRows.push_back(row);
    }
    ASSERT_FALSE(ruleRows.empty()) << "no rule";
    int lightColumns = 0;
    for (int x = left; x < right; ++x) {
        int darkest = 255;
        for (int row : ruleRows) darkest = std::min(darkest, picture.At(x, row));
        if (darkest >= 160) ++lightColumns;
    }
    EXPECT_EQ(lightColumns, 0) << "of the rule's " << right - left << " columns";
}

// The text a page drew, as a metafile records it: one entry per ExtTextOut
// (recorded in its UTF-16 form; the text here is ASCII).
struct DrawnText {
    std::string text;
    std::vector<int32_t> x;  // each character's origin
};
int CALLBACK CollectDrawnText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM out) {
    if (record->iType != EMR_EXTTEXTOUTA && record->iType != EMR_EXTTEXTOUTW) return 1;
    const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
    const auto* bytes = reinterpret_cast<const char*>(record);
    DrawnText drawn;
    for (DWORD i = 0; i < t->emrtext.nChars; ++i) {
        if (record->iType == EMR_EXTTEXTOUTA) {
            drawn.text += bytes[t->emrtext.offString + i];
        } else {
            char16_t c;
            std::memcpy(&c, bytes + t->emrtext.offString + 2 * i, sizeof c);
            drawn.text += static_cast<char>(c);
        }
    }
    const auto* dx = reinterpret_cast<const INT*>(bytes + t->emrtext.offDx);
    int32_t x = t->emrtext.ptlReference.x;
    for (DWORD i = 0; i < t->emrtext.nChars; ++i) {
        drawn.x.push_back(x);
        x += dx[i];
    }
    reinterpret_cast<std::vector<DrawnText>*>(out)->push_back(drawn);
    return 1;
}

TEST_F(PagePaintTest, APrintedLineIsOneRunWithEveryWordWhereLayoutPutIt) {
    g_rtfWidthSettled = 0;
    std::string body;
    for (int w = 0; w < 12; ++w) body += "Coordinated freight planning across regional warehouses. ";
    ASSERT_EQ(ReadRtfString(control_, screen_, doc_,
                            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\paperw12240"
                            "\\margl1440\\margr1440\\pard\\qj\\fs20 " + body + "\\par}",
                            TEXTPOS{0, 0, nullptr}),
              1);
    PAGETABLE table(control_);
    table.Init(0, -1, kLetterTextHeight, kLetterTextWidth);
    HDC emf = CreateEnhMetaFileA(printer_, nullptr, nullptr, nullptr);
    ASSERT_NE(emf, nullptr);
    SetMap(emf, 1, 1);
    int32_t used = 0;
    table.PaintPage(emf, 0, kLetterMarginX, kLetterMarginY, &used, 0);
    HENHMETAFILE picture = CloseEnhMetaFile(emf);
    ASSERT_NE(picture, nullptr);
    std::vector<DrawnText> drawn;
    EnumEnhMetaFile(nullptr, picture, CollectDrawnText, &drawn, nullptr);
    DeleteEnhMetaFile(picture);

    // Where layout puts each word of each line: the justified gaps widen.
    TEXTCTX ctx(doc_);
    TEXTPAR* par = ParAt(doc_, 0);
    ASSERT_GE(par->lines.count, 3);
    ASSERT_EQ(static_cast<int32_t>(drawn.size()), par->lines.count) << "one text run a line";
    LINEPLACE place;
    place.top = par->top;
    for (size_t line = 0; line < drawn.size(); ++line, place = NextLinePlace(par, place)) {
        const TEXTLINE* l = ParLineAt(par, place.index);
        WalkLineSegmentsOn(&ctx, par, place, nullptr, 0, true, [&](const SEGMENT& seg) {
            const size_t at = static_cast<size_t>(seg.start - l->firstChar);
            EXPECT_LT(at, drawn[line].x.size());
            if (at < drawn[line].x.size()) {
                EXPECT_EQ(drawn[line].x[at], seg.x + kLetterMarginX) << line << " " << at;
            }
            return true;
        });
        EXPECT_EQ(drawn[line].text.substr(0, 11), std::string(par->text + l->firstChar, 11)) << line;
    }
}

}  // namespace
