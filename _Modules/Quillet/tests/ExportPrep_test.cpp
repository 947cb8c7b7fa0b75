// Export preparation: symbol characters and all-caps text rewritten for
// plain text, bullets in the bullet typeface for RTF, and a character format
// applied to a paragraph while its bullet stays as it is.
#include "layout/Chunks.h"
#include "model/CharFormat.h"
#include "tests/RtfTestSupport.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// f0 Arial, f1 a symbol font, f2 the bullet typeface, f3 Times.
const char kExportFonts[] =
    "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}"
    "{\\f2\\fnil\\fcharset2 VARMEL BULLETS;}{\\f3\\froman Times New Roman;}}";

class ExportPrepTest : public RtfReadTest {
protected:
    void SetUp() override {
        RtfReadTest::SetUp();
        doc_->editScaleNum = doc_->editScaleDen = 1;
    }
    void Build(const std::string& body) {
        ASSERT_EQ(Read(kExportFonts + body + "}"), 1);
        for (int32_t p = 0; p < doc_->parCount; ++p) ASSERT_EQ(EnsureParLayout(doc_, ParAt(doc_, p)), 1);
        doc_->undo.Clear();
        Select(0, 0, 0, 0);
    }
    void Select(int32_t p1, int32_t c1, int32_t p2, int32_t c2) {
        doc_->selStart = doc_->anchor = TEXTPOS{p1, c1, nullptr};
        doc_->selEnd = doc_->cursor = TEXTPOS{p2, c2, nullptr};
    }
    int32_t FontIndexAt(int32_t p, int32_t c) const { return RunValueAt(&ParAt(doc_, p)->fontRuns, c); }
    const FONTREC& FontAt(int32_t p, int32_t c) const { return g_fontTable.records[FontIndexAt(p, c)]; }
    // The face in capitals, as the RTF reader keeps faces.
    std::string FaceAt(int32_t p, int32_t c) const {
        std::string face = FontAt(p, c).face;
        for (char& ch : face) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return face;
    }
    // The sum of the widths of the paragraph's chunks.
    int32_t ChunkWidths(int32_t p) const {
        const TEXTPAR* par = ParAt(doc_, p);
        int32_t sum = 0;
        for (unsigned i = 0; i < par->chunks.count; ++i) sum += par->chunks.At<TEXTCHUNK>(i)->width;
        return sum;
    }
};

TEST_F(ExportPrepTest, AnEmptySelectionChangesNothing) {
    Build("{\\f1 AB} {\\caps cd}{\\f2 l}\\tab x\\par");
    const std::string before = Paragraphs();
    const auto runs = Runs(ParAt(doc_, 0)->fontRuns);
    for (int kind : {0, 2, 3}) {
        Select(0, 3, 0, 3);
        ctx_->PrepareSelectionForExport(kind);
        EXPECT_EQ(Paragraphs(), before) << kind;
        EXPECT_EQ(Runs(ParAt(doc_, 0)->fontRuns), runs) << kind;
    }
}

TEST_F(ExportPrepTest, PlainTextGetsStarsForSymbolsAndCapitalsForAllCaps) {
    Build("z{\\f1 A B} {\\caps cd}{\\f1 EF}\\par {\\f1 GH}{\\caps ij}kl");
    const int32_t widthBefore = ChunkWidths(0);
    // From within the first paragraph to within the second.
    Select(0, 1, 1, 3);
    ctx_->PrepareSelectionForExport(0);
    EXPECT_EQ(Paragraphs(), "z* * CD**|**Ijkl");
    // The runs stay; the selection is put back; the rewritten paragraph is
    // measured again.
    EXPECT_EQ(FontAt(0, 1).charset, SYMBOL_CHARSET);
    EXPECT_EQ(FontAt(0, 5).allCaps, 1);
    EXPECT_TRUE(TextPosEqual(doc_->selStart, TEXTPOS{0, 1, nullptr}));
    EXPECT_TRUE(TextPosEqual(doc_->selEnd, TEXTPOS{1, 3, nullptr}));
    EXPECT_TRUE(ParAt(doc_, 0)->layoutFlags & kParLinesValid);
    EXPECT_NE(ChunkWidths(0), widthBefore);

    // Positions past the text are clamped.
    Select(1, 0, 5, 900);
    ctx_->PrepareSelectionForExport(0);
    EXPECT_EQ(Paragraphs(), "z* * CD**|**IJkl");
}

TEST_F(ExportPrepTest, RtfBulletsBecomeCharacter149InTheFontOfTheTextAfterThem) {
    struct Case {
        const char* body;
        const char* text;
        const char* face;  // of the bullet afterwards
    };
    const Case cases[] = {
        // The text follows at once.
        {"{\\f2 l}{\\f0 Item}", "\x95Item", "ARIAL"},
        // A run that starts with a blank right after the bullet does not end
        // the wait; the run after it does.
        {"{\\f2 l}{\\f3  }{\\f0 Item}", "\x95 Item", "ARIAL"},
        {"{\\f2 l}{\\f3  x}{\\f0 Item}", "\x95 xItem", "ARIAL"},
        // A symbol run between them: a blank one character later still waits...
        {"{\\f2 l}{\\f1 y}{\\f3  z}{\\f0 w}", "\x95y zw", "ARIAL"},
        // ...two characters later it is the text after the bullet.
        {"{\\f2 l}{\\f1 yy}{\\f3  z}{\\f0 w}", "\x95yy zw", "TIMES NEW ROMAN"},
        // White space in the bullet run stays; another symbol font is left
        // alone.
        {"{\\f2 l m}{\\f0 Item}", "\x95 \x95Item", "ARIAL"},
        {"{\\f1 l}{\\f0 Item}", "lItem", "SYMBOL"},
        // Nothing after the bullet: it keeps its font.
        {"{\\f2 l}", "\x95", "VARMEL BULLETS"},
    };
    // One paragraph a case: the wait for the text ends with the paragraph.
    std::string body;
    for (const Case& c : cases) body += std::string(c.body) + "\\par ";
    Build(body);
    const auto count = static_cast<int32_t>(std::size(cases));
    std::vector<int32_t> textCounts, bulletFonts, bulletCounts;
    for (int32_t p = 0; p < count; ++p) {
        textCounts.push_back(FontRecCount(&FontAt(p, ParAt(doc_, p)->charCount - 1)));
        bulletFonts.push_back(FontIndexAt(p, 0));
        bulletCounts.push_back(FontRecCount(&FontAt(p, 0)));
    }
    Select(0, 0, count, 0);
    ctx_->PrepareSelectionForExport(3);
    for (int32_t p = 0; p < count; ++p) {
        SCOPED_TRACE(cases[p].body);
        EXPECT_EQ(Text(p), cases[p].text);
        EXPECT_EQ(FaceAt(p, 0), cases[p].face);
        // The records' counts are those of the borrowers of their GDI fonts,
        // which a run taking another index does not change.
        const auto i = static_cast<size_t>(p);
        EXPECT_EQ(FontRecCount(&FontAt(p, ParAt(doc_, p)->charCount - 1)), textCounts[i]);
        EXPECT_EQ(FontRecCount(&g_fontTable.records[bulletFonts[i]]), bulletCounts[i]);
        EXPECT_TRUE(ParAt(doc_, p)->layoutFlags & kParLinesValid);
    }
}

TEST_F(ExportPrepTest, RtfBulletOutsideTheRangeIsLeftAlone) {
    Build("{\\f2 l}{\\f0\\tab Item}\\par {\\f2 l}{\\f0\\tab Next}");
    Select(0, 1, 1, 0);
    ctx_->PrepareSelectionForExport(3);
    EXPECT_EQ(Paragraphs(), "l\tItem|l\tNext");
    EXPECT_EQ(FaceAt(0, 0), "VARMEL BULLETS");
    Select(0, 0, 1, 1);
    ctx_->PrepareSelectionForExport(3);
    // The second bullet's text lies outside the range: it keeps its font.
    EXPECT_EQ(Paragraphs(), "\x95\tItem|\x95\tNext");
    EXPECT_EQ(FaceAt(0, 0), "ARIAL");
    EXPECT_EQ(FaceAt(1, 0), "VARMEL BULLETS");
}

// The pending format of a face change, as the character-format record
// leaves it.
void PendFace(TEXTCTX* ctx, const char* face) {
    tagDatCharFormatEx rec{};
    rec.cbSize = kCharFormatPartSize;
    rec.dwMask = kCharFormatFace;
    std::strcpy(rec.szFaceName, face);
    ctx->ApplyCharFormatRecord(&rec, nullptr);
}

TEST_F(ExportPrepTest, FormatKeepingTheBulletLeavesBulletAndTabAlone) {
    Build("{\\f1 \\'b7}\\tab Item {\\f1 x} end\\par");
    ASSERT_EQ(ctx_->ParIsBulleted(0), 1);
    TEXTPAR* par = ParAt(doc_, 0);
    const int32_t n = par->charCount;
    Select(0, 3, 0, 4);
    PendFace(ctx_, "Times New Roman");
    const FONTREC pending = doc_->pending;
    doc_->redrawSuppressed = 0;

    EXPECT_EQ(ctx_->ApplyFormatKeepBullet(0, par, 0, n, 0), 1);
    EXPECT_EQ(Text(0), "\xb7\tItem x end");
    EXPECT_EQ(FaceAt(0, 0), "SYMBOL");
    EXPECT_EQ(FaceAt(0, 1), "ARIAL");
    EXPECT_EQ(FaceAt(0, 2), "TIMES NEW ROMAN");
    // Without the keep switch the symbol run in the text changes too.
    EXPECT_EQ(FaceAt(0, 7), "TIMES NEW ROMAN");
    EXPECT_EQ(FaceAt(0, n - 1), "TIMES NEW ROMAN");
    // Selection, redraw switch and pending format as they were.
    EXPECT_TRUE(TextPosEqual(doc_->selStart, TEXTPOS{0, 3, nullptr}));
    EXPECT_TRUE(TextPosEqual(doc_->selEnd, TEXTPOS{0, 4, nullptr}));
    EXPECT_EQ(doc_->redrawSuppressed, 0);
    EXPECT_EQ(std::memcmp(&doc_->pending, &pending, kFontKeySize), 0);
    EXPECT_EQ(doc_->cachedFontIndex, -1);
}

TEST_F(ExportPrepTest, FormatKeepingSymbolRunsLeavesEverySymbolRun) {
    Build("{\\f1 \\'b7}\\tab Item {\\f1 x} end\\par {\\f1 y}z\\par");
    PendFace(ctx_, "Times New Roman");
    TEXTPAR* par = ParAt(doc_, 0);
    EXPECT_EQ(ctx_->ApplyFormatKeepBullet(0, par, 0, par->charCount, 1), 1);
    EXPECT_EQ(FaceAt(0, 0), "SYMBOL");
    EXPECT_EQ(FaceAt(0, 2), "TIMES NEW ROMAN");
    EXPECT_EQ(FaceAt(0, 7), "SYMBOL");
    EXPECT_EQ(FaceAt(0, 9), "TIMES NEW ROMAN");

    // A paragraph that is not bulleted: its leading symbol run is text; a
    // range of the bullet alone formats it.
    PendFace(ctx_, "Courier New");
    EXPECT_EQ(ctx_->ApplyFormatKeepBullet(1, ParAt(doc_, 1), 0, 2, 0), 1);
    EXPECT_EQ(FaceAt(1, 0), "COURIER NEW");
    EXPECT_EQ(ctx_->ApplyFormatKeepBullet(0, ParAt(doc_, 0), 0, 2, 0), 1);
    EXPECT_EQ(FaceAt(0, 0), "COURIER NEW");
    // A paragraph index that does not match the record does nothing.
    EXPECT_EQ(ctx_->ApplyFormatKeepBullet(5, ParAt(doc_, 0), 0, 2, 0), 0);
}

}  // namespace
