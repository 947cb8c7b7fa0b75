// One document laid out against three reference devices: a 600-dpi printer
// information context, the 96-dpi display and a page of the PDF kit (1440
// dpi).  Lines and pages must come out the same on all three, since every
// page the program prints or exports is laid out against whichever device
// the user has.
#include "layout/Line.h"
#include "layout/PageBreaks.h"
#include "layout/Units.h"
#include "model/FormatChange.h"
#include "model/Fonts.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <platform/kits/pdc.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Found by argument lookup from the vector comparisons below.
static bool operator==(const PAGEENTRY& a, const PAGEENTRY& b) {
    return a.endY == b.endY && a.startLine == b.startLine && a.startPar == b.startPar && a.skip == b.skip;
}

namespace {

// Plain copies of the layout results, so that they can be compared after the document and its
// fonts are gone.
struct Layout {
    std::vector<std::vector<int32_t>> lineStarts;  // per paragraph
    std::vector<int32_t> lineHeights;              // every line of the document
    std::vector<PAGEENTRY> pages;
    int32_t docHeight = 0;
};

int32_t AddFont(TEXT* doc, const char* face, int32_t height, int32_t bold, int32_t italic) {
    FONTREC rec{};
    std::strncpy(rec.face, face, kFaceSize - 1);
    rec.height = height;
    rec.bold = bold;
    rec.italic = italic;
    rec.charset = ANSI_CHARSET;
    // The device request is filled in before the lookup, so that the record is complete when it is
    // matched or added. The result is the font's index in the global table.
    ComputeDeviceRequest(doc, &rec);
    return FindOrAddFont(doc, &rec, -1, -1);
}

// Writes the selection straight into the document, with the anchor at its start and the cursor at
// its end, without moving the caret or drawing.
void Select(TEXT* doc, int32_t p1, int32_t c1, int32_t p2, int32_t c2) {
    doc->selStart = doc->anchor = TEXTPOS{p1, c1, nullptr};
    doc->selEnd = doc->cursor = TEXTPOS{p2, c2, nullptr};
}

// A resume-like document of about three pages typed through the engine:
// headings, body text in three faces and four sizes, tabbed date columns,
// bordered section headings and forced line breaks.
Layout LayOut(HDC reference) {
    // Every run starts with an empty global font table, so nothing measured for the previous
    // device is carried over.
    FreeFontRecords(&g_fontTable);
    SetMap(reference, 1, 1);
    HDC screen = GetDC(nullptr);
    // The screen context is a display one in all runs; only the reference context passed in
    // differs.
    HDC display = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    SetMap(display, 1, 1);

    TEXT* doc = new TEXT();
    TEXT::Init(doc, 9360 + kTextXOffset, 70);
    doc->fontTable = &g_fontTable;
    doc->screenDC = display;
    doc->refDC = reference;
    doc->pageHeight = 12960;
    doc->editScaleNum = doc->editScaleDen = 1;
    doc->firstDirtyTop = doc->backgroundLayoutPar = kNoParagraph;
    // The default font is created before the others; the formatting below takes index 0 to mean it
    // and leaves such text as it is.
    CreateDefaultFontRecord(doc);
    doc->cachedFontIndex = 0;
    const int32_t heading = AddFont(doc, "Arial", -279, 1, 0);
    const int32_t body = AddFont(doc, "Times New Roman", -239, 0, 0);
    const int32_t small = AddFont(doc, "Courier New", -179, 0, 1);

    {
        // The context lives only in this block, so it is gone before the positions are
        // recalculated and the document is freed.
        TEXTCTX ctx(doc);
        const char* sentences[] = {
            "Led a team of seven engineers delivering the billing platform on time and under budget. ",
            "Reduced release time from two weeks to two days by automating the build and test pipeline. ",
            "Mentored junior developers, wrote the coding guidelines and reviewed every change before release. ",
            "Negotiated supplier contracts worth 1.2 million and kept customer satisfaction above 95 %. ",
        };
        // The new document has no paragraph yet; this split creates the first one, and each later
        // one is split off the end of its predecessor.
        ctx.SplitParagraph(0, 0);
        for (int32_t p = 0; p < 44; ++p) {
            if (p > 0) ctx.SplitParagraph(p - 1, ParAt(doc, p - 1)->charCount);
            std::string text;
            // Six kinds take turns: 0 is a heading, 1 a line with two tabs, and the rest body
            // text, where kind 4 also gets a forced line break.
            const int kind = p % 6;
            if (kind == 0) {
                text = "Experience and accomplishments, section " + std::to_string(p / 6 + 1);
            } else if (kind == 1) {
                text = "2019 - 2024\tSenior Engineer\tExample Company";
            } else {
                // Two to four sentences, starting at a different one as p changes. Paragraph 8
                // gets 2 + 8 % 3 = 4 of them, beginning with sentence 0.
                for (int s = 0; s < 2 + p % 3; ++s) text += sentences[(p + s) % 4];
                if (kind == 4) text += "\vReferences available on request.";
            }
            Select(doc, p, 0, p, 0);
            ctx.InsertString(text.c_str(), 15, 0, nullptr, 0);
            // Read after the insertion, so that the selections below cover the whole new text.
            const int32_t n = ParAt(doc, p)->charCount;
            const int32_t font = kind == 0 ? heading : kind == 1 ? small : (p % 4 == 2 ? body : 0);
            if (font != 0) {
                Select(doc, p, 0, p, n);
                // The format change is begun before the font's key fields are copied over the
                // pending format; FormatSelection then applies the result to the selected
                // paragraph.
                BeginCharFormatChange(doc);
                std::memcpy(&doc->pending, &g_fontTable.records[font], kFontKeySize);
                ctx.FormatSelection();
            }
            if (kind == 0) {
                Select(doc, p, 0, p, n);
                // Every second heading gets the additional flag: paragraphs 0, 12, 24 and 36.
                ctx.SetSelBorders(8 | (p % 12 == 0 ? 0x100 : 0));
            }
            if (kind == 1) {
                Select(doc, p, 0, p, n);
                // One stop for each of the two tabs in the text, measured from the text offset;
                // the second lies at the right end of the document's width.
                ctx.AddSelTab(2880 + kTextXOffset, 0);
                ctx.AddSelTab(9360 + kTextXOffset, 1);
            }
        }
        // All paragraphs need their lines before RecalcParPositions can place them and the page
        // list is read.
        for (int32_t p = 0; p < doc->parCount; ++p) {
            PARITER it{doc, p, ParAt(doc, p)};
            ctx.EnsureLayout(&it);
        }
    }
    RecalcParPositions(doc, 0, 0);

    Layout out;
    for (int32_t p = 0; p < doc->parCount; ++p) {
        const TEXTPAR* par = ParAt(doc, p);
        std::vector<int32_t> starts;
        for (unsigned i = 0; i < par->lines.count; ++i) {
            const TEXTLINE* line = par->lines.At<TEXTLINE>(i);
            starts.push_back(line->firstChar);
            out.lineHeights.push_back(line->height);
        }
        out.lineStarts.push_back(starts);
    }
    // The entries are copied by value, because the page list goes away with the document.
    for (unsigned i = 0; i < doc->pageList.count; ++i) out.pages.push_back(*doc->pageList.At<PAGEENTRY>(i));
    out.docHeight = doc->docHeight;

    // Released in order of use: the document first, then the measuring fonts and font records,
    // then the display context. The reference context belongs to the caller and stays open.
    FreeText(doc);
    doc->DeletingDtor(1);
    ResetMeasuringFonts();
    FreeFontRecords(&g_fontTable);
    DeleteDC(display);
    return out;
}

TEST(DevicesTest, ThreePagesBreakAlikeOnPrinterDisplayAndPdfPage) {
    // An information context gives the printer's metrics without starting a print job. The test
    // needs a printer of this name at 600 dpi and fails without it.
    HDC printer = CreateICA(nullptr, "Print to PDF", nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
    ASSERT_EQ(GetDeviceCaps(printer, LOGPIXELSX), 600);
    HDC screen = GetDC(nullptr);
    HDC display = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(GetDeviceCaps(display, LOGPIXELSX), 96);
    char path[MAX_PATH];
    // The process number in the name keeps test runs going on at the same time from writing the
    // same file.
    std::snprintf(path, sizeof path, "%s/quillet-devices-%d.pdf", testing::TempDir().c_str(),
                  static_cast<int>(GetCurrentProcessId()));
    HPDCDOC pdf = PdcStartDoc(path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, PDC_OVERWRITE);
    ASSERT_NE(pdf, nullptr);
    // A page of 12240 by 15840 at 1440 units to the inch is 8.5 by 11 inches.
    HDC page = PdcStartPage(pdf, 12240, 15840);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(GetDeviceCaps(page, LOGPIXELSX), 1440);

    // All three layouts are made while the PDF page is open, since its context is valid only until
    // the page is ended.
    const Layout onPrinter = LayOut(printer);
    const Layout onDisplay = LayOut(display);
    const Layout onPage = LayOut(page);

    // The document really is three pages of mixed lines.
    ASSERT_EQ(onPrinter.pages.size(), 3u);
    EXPECT_GT(onPrinter.lineHeights.size(), 100u);
    int wrapped = 0;
    // Adds one for each paragraph of more than one line. Without enough wrapped paragraphs, equal
    // line starts would prove little.
    for (const auto& starts : onPrinter.lineStarts) wrapped += starts.size() > 1;
    EXPECT_GT(wrapped, 20);

    // The printer's layout is the yardstick for the other two. The comparison is exact, so a
    // single line starting one character later fails it.
    EXPECT_EQ(onDisplay.lineStarts, onPrinter.lineStarts);
    EXPECT_EQ(onPage.lineStarts, onPrinter.lineStarts);
    EXPECT_EQ(onDisplay.lineHeights, onPrinter.lineHeights);
    EXPECT_EQ(onPage.lineHeights, onPrinter.lineHeights);
    EXPECT_EQ(onDisplay.pages, onPrinter.pages);
    EXPECT_EQ(onPage.pages, onPrinter.pages);
    EXPECT_EQ(onDisplay.docHeight, onPrinter.docHeight);
    EXPECT_EQ(onPage.docHeight, onPrinter.docHeight);

    // The page is ended before its document, and the document before the file is deleted.
    PdcEndPage(pdf);
    PdcEndDoc(pdf);
    DeleteFileA(path);
    DeleteDC(display);
    DeleteDC(printer);
}

}  // namespace
