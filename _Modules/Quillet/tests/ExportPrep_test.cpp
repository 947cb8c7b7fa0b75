// Export preparation: symbol characters and all-caps text rewritten for
// plain text, bullets in the bullet typeface for RTF, symbol characters
// replaced by raw HTML (a character reference, a named image or an image
// drawn for the export), the HTML of a paragraph's bullet, and a character
// format applied to a paragraph while its bullet stays as it is.
#include "formats/HtmlBulletMap.h"
#include "layout/Chunks.h"
#include "layout/Units.h"
#include "model/CharFormat.h"
#include "tests/HtmlImageFolder.h"
#include "tests/RtfTestSupport.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// f0 Arial, f1 a symbol font, f2 the bullet typeface, f3 Times; colour 1
// red.
const char kExportFonts[] =
    "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}"
    "{\\f2\\fnil\\fcharset2 VARMEL BULLETS;}{\\f3\\froman Times New Roman;}}"
    "{\\colortbl;\\red255\\green0\\blue0;}";

class ExportPrepTest : public RtfLaidOutTest {
protected:
    void Build(const std::string& body) { BuildLaidOut(kExportFonts + body + "}"); }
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

// ---- HTML

// The raw-HTML stretch as the text holds it.
std::string Raw(const std::string& html) { return "\x98" + html + "\x99"; }

const char kRedBulletTag[] = "<font face=\"Arial, Arial, Helvetica\" size=\"2\" color=\"#FF0000\">";

TEST_F(ExportPrepTest, HtmlBulletWithACharacterReferenceBecomesAFontTagInArial) {
    Build("{\\f2\\fs24\\cf1 l}\\tab Item\\par");
    control_->AddToBulletMap('l', "&#149;");
    Select(0, 0, 0, ParAt(doc_, 0)->charCount);
    ctx_->PrepareSelectionForExport(2);
    const std::string stretch = Raw(std::string(kRedBulletTag) + "&#149;</font>");
    EXPECT_EQ(Text(0), stretch + "\tItem");
    EXPECT_EQ(FaceAt(0, 0), "ARIAL");
    EXPECT_EQ(FontAt(0, 0).charset, 0);
    EXPECT_EQ(FaceAt(0, static_cast<int32_t>(stretch.size()) - 1), "ARIAL");
    EXPECT_EQ(control_->IsBulletUsed('l'), 1);
}

TEST_F(ExportPrepTest, HtmlFontTagSizesFollowThePointSize) {
    // A reference in bold counts as a reference too; any other character of
    // a symbol font asks for the default entry.
    Build("{\\f2\\fs20 l}\\par {\\f2\\fs24 l}\\par {\\f2\\fs28 l}\\par {\\f2\\fs36 l}\\par "
          "{\\f2\\fs48 l}\\par {\\f2\\fs72 l}\\par {\\f2\\fs80 l}\\par {\\f1\\fs20\\cf1 q}");
    control_->AddToBulletMap('l', "<b>&#8226;</b>");
    control_->AddToBulletMap(-1, "&#9679;");
    Select(0, 0, 7, 1);
    ctx_->PrepareSelectionForExport(2);
    for (int32_t p = 0; p < 7; ++p) {
        char tag[96];
        std::snprintf(tag, sizeof tag, "<font face=\"Arial, Arial, Helvetica\" size=\"%d\" color=\"#000000\">", p + 1);
        EXPECT_EQ(Text(p), Raw(std::string(tag) + "<b>&#8226;</b></font>")) << p;
    }
    EXPECT_EQ(Text(7), Raw("<font face=\"Arial, Arial, Helvetica\" size=\"1\" color=\"#FF0000\">&#9679;</font>"));
}

TEST_F(ExportPrepTest, HtmlFontTagFacesFollowTheFamilyAndColoursReadRedFirst) {
    FONTREC records[4] = {};
    const int32_t families[] = {0x10, 0x20, 0x30, 0x50};
    for (int i = 0; i < 4; ++i) {
        std::strcpy(records[i].face, "Dings");
        records[i].height = -240;
        records[i].charset = SYMBOL_CHARSET;
        records[i].pitchFamily = families[i];
    }
    FONTTABLE table{};
    table.records = records;
    table.count = 4;
    control_->AddToBulletMap(-1, "&#149;");
    const char* lists[] = {"Times New Roman, Times", "Arial, Helvetica", "Courier New, Courier", "Arial, Helvetica"};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ctx_->BulletCharToHtml(300, 200, i, &table, RGB(0x12, 0x34, 0x56), 'x'),
                  "<font face=\"Arial, " + std::string(lists[i]) + "\" size=\"2\" color=\"#123456\">&#149;</font>")
            << i;
    }
    EXPECT_EQ(ctx_->BulletCharToHtml(300, 200, 4, &table, 0, 'x'), "");
    EXPECT_EQ(ctx_->BulletCharToHtml(300, 200, 0, nullptr, 0, 'x'), "");
}

TEST_F(ExportPrepTest, HtmlBulletWithAFileNameBecomesAnImageOfThePointSize) {
    SetPixelFactors(96, 96);
    Build("{\\f1\\fs24 x}\\par {\\f1\\fs18 x}\\par {\\f1\\fs40 x}\\par {\\f1\\fs80 x}");
    control_->AddToBulletMap(-1, "dot.gif");
    Select(0, 0, 3, 1);
    ctx_->PrepareSelectionForExport(2);
    EXPECT_EQ(Paragraphs(), Raw("<img src=\"dot.gif\" width=\"12\" height=\"12\" align=\"top\">") + "|" +
                                Raw("<img src=\"dot.gif\" width=\"8\" height=\"8\" align=\"top\">") + "|" +
                                Raw("<img src=\"dot.gif\" width=\"18\" height=\"18\" align=\"top\">") + "|" +
                                Raw("<img src=\"dot.gif\" width=\"36\" height=\"36\" align=\"top\">"));
    EXPECT_EQ(control_->IsBulletUsed(-1), 1);
}

TEST_F(ExportPrepTest, HtmlReplacesEverySymbolCharacterOfTheRangeAndNoMore) {
    // The blank stays; the range grows with each stretch, so the character
    // after it is still outside.  Control bytes of an entry are blanks.
    Build("z{\\f1 a bc}\\par");
    control_->AddToBulletMap(-1, "&#9679;\r\n");
    Select(0, 1, 0, 4);
    ctx_->PrepareSelectionForExport(2);
    const std::string stretch = Raw("<font face=\"Arial, Arial, Helvetica\" size=\"2\" color=\"#000000\">&#9679;  </font>");
    EXPECT_EQ(Text(0), "z" + stretch + " " + stretch + "c");
    EXPECT_EQ(FontAt(0, ParAt(doc_, 0)->charCount - 1).charset, SYMBOL_CHARSET);
}

TEST_F(ExportPrepTest, HtmlWithoutAnEntryDrawsTheSymbolAsAnImage) {
    HtmlImageFolder folder;
    Build("{\\f1\\fs24\\cf1 x}\\par");
    control_->SetHtmlUserDir(folder.Dir().c_str());
    Select(0, 0, 0, 1);
    ctx_->PrepareSelectionForExport(2);
    const std::string text = Text(0);
    const std::string head = "\x98<img src=\"";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    const std::string name = text.substr(head.size(), text.find('"', head.size()) - head.size());
    EXPECT_EQ(name.rfind("Symbol_", 0), 0u);
    EXPECT_NE(name.find("_78_"), std::string::npos);   // the character
    EXPECT_NE(name.find("_0000FF"), std::string::npos);  // red as a colour value
    EXPECT_TRUE(std::filesystem::exists(folder.File(name)));
    EXPECT_EQ(control_->GetHtmlExportState()->GetGeneratedAuxFileList(), name);
    const std::string tail = "\" align=\"top\">\x99";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(ExportPrepTest, HtmlUpperCasesAllCapsRunsWithoutTouchingTheSharedRecord) {
    Build("{\\caps ab} x {\\caps cd}\\par {\\caps ef}");
    const int32_t caps = FontIndexAt(0, 0);
    ASSERT_EQ(FontIndexAt(0, 5), caps);
    ASSERT_EQ(FontIndexAt(1, 0), caps);
    Select(0, 0, 0, 7);
    ctx_->PrepareSelectionForExport(2);
    EXPECT_EQ(Paragraphs(), "AB x CD|ef");
    // Both runs in capitals, in one record without all caps.
    EXPECT_EQ(FontAt(0, 0).allCaps, 0);
    EXPECT_EQ(FontIndexAt(0, 5), FontIndexAt(0, 0));
    EXPECT_EQ(FaceAt(0, 0), FaceAt(1, 0));
    EXPECT_EQ(FontAt(0, 0).height, FontAt(1, 0).height);
    // Text outside the range, and every other document, keep all caps.
    EXPECT_EQ(FontIndexAt(1, 0), caps);
    EXPECT_EQ(g_fontTable.records[caps].allCaps, 1);
    EXPECT_TRUE(ParAt(doc_, 0)->layoutFlags & kParLinesValid);
}

TEST_F(ExportPrepTest, TheHtmlOfAParagraphBullet) {
    Build("{\\f2\\fs24\\cf1 l}\\tab Item\\par Plain\\par {\\f2 l}x");
    control_->AddToBulletMap('l', "&#149;");
    EXPECT_EQ(ctx_->GetHtmlParBullet(0), std::string(kRedBulletTag) + "&#149;</font>");
    EXPECT_EQ(Text(0), "l\tItem");
    EXPECT_EQ(ctx_->GetHtmlParBullet(1), "");
    EXPECT_EQ(ctx_->GetHtmlParBullet(2), "");
    EXPECT_EQ(ctx_->GetHtmlParBullet(9), "");
    // Without laid-out lines it lays the paragraph out first.
    PARITER it{};
    it.Init(doc_, 0);
    DiscardParLayout(doc_, &it);
    EXPECT_EQ(ctx_->GetHtmlParBullet(0), std::string(kRedBulletTag) + "&#149;</font>");
}

}  // namespace
