// The RTF routines and the text-extent measurer, each answered in a hidden
// editor of the pool.
#include <gtest/gtest.h>

#include <PoolTestSupport.h>

#include <BulletStyle.h>
#include <CharAtt.h>
#include <FontTable.h>
#include <RichQlt.h>
#include <RTFEngine.h>

#include "document/Section.h"
#include "document/tests/DocumentTestSupport.h"
#include "document/VtDoc.h"
#include "render/FmtPage.h"
#include "render/RenderExtent.h"
#include "render/RenderNoOutput.h"

#include <memory>
#include <string>

namespace {

using R = CRenderNoOutput;

// A text in Arial 11 points; body is RTF inside the group.
CString Rtf(const char* body) {
    // Font 0 is Arial, 1 is Symbol and 2 is Courier New, so a body can switch with \f1 or \f2.
    // Sizes are in half-points, hence 22 for 11 points. The space after \fs22 ends that control
    // word and is not text, so a body that begins with spaces keeps them all.
    return CString("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fcharset2 Symbol;}"
                   "{\\f2\\fmodern Courier New;}}\\f0\\fs22 ") +
           body + "}";
}

// Reads the text through CRTFEngine and not through RtfToAsciiText, so that routine's spaces and
// capitals do not colour the other checks.
std::string Plain(const CString& rtf) { return std::string(CRTFEngine::RTFToASCII(rtf)); }

// The alignment of the whole text, read back in an editor.
CQLT32_Emulator::QLT_PARAGRAPH Alignment(const CString& rtf) {
    // Loads the answer into an editor again, so the alignment must be carried by the RTF itself.
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    qlt.SetFText(rtf);
    qlt.SetSel(0, -1);
    return qlt.GetAlignment();
}

class RtfRoutinesTest : public PoolTest {};

// Plain text of every routine's answer, case by case.
TEST_F(RtfRoutinesTest, EmptinessAndPlainText) {
    // The ascii column holds Windows-1252 bytes. In "\xed" "a" the literal is split because the a
    // would otherwise be read as another hex digit. In the symbol row 0xB7, 0x96 and 0xD7 each
    // become one space, so the dash and its two neighbours make three. The bulleted row has no
    // line break because RtfApplyBullet trims the end.
    struct Row {
        const char* name;
        CString rtf;
        BOOL empty, blank;
        std::string ascii;
    } rows[] = {
        {"empty string", "", TRUE, TRUE, ""},
        {"empty paragraph", Rtf("\\par"), FALSE, TRUE, "\r\n"},
        {"spaces only", Rtf("   \\par"), FALSE, TRUE, "   \r\n"},
        {"plain words", Rtf("Plain words\\par"), FALSE, FALSE, "Plain words\r\n"},
        // Letters above 127 are kept: the name shows as written.
        {"accented letters", Rtf("Jos\\'e9 Mar\\'eda \\'d8rsted \\'8aime\\par"), FALSE, FALSE,
         "Jos\xe9 Mar\xed" "a \xd8rsted \x8aime\r\n"},
        // A symbol-font glyph and typographic marks are no letters.
        {"symbol font and marks", Rtf("a\\f1 \\'b7\\f0 b \\'96 c\\'d7d\\par"), FALSE, FALSE, "a b   c d\r\n"},
        {"all capitals", Rtf("\\caps Jos\\'e9 Smith\\par"), FALSE, FALSE, "JOS\xc9 SMITH\r\n"},
        {"bulleted", R::RtfApplyBullet(Rtf("Led the team\\par"), CBulletStyle()), FALSE, FALSE, "Led the team"},
    };
    // The three routines run over the same rows, so a text such as a lone paragraph end shows
    // where empty and blank part ways.
    for (const Row& row : rows) {
        EXPECT_EQ(R::RtfIsEmpty(row.rtf), row.empty) << row.name;
        EXPECT_EQ(R::RtfIsBlank(row.rtf), row.blank) << row.name;
        EXPECT_EQ(std::string(R::RtfToAsciiText(row.rtf)), row.ascii) << row.name;
    }
}

// Damaged texts get answers, never a crash.
TEST_F(RtfRoutinesTest, DamagedTextsAreAnswered) {
    // The inputs are an unclosed group, stray braces, a font table that breaks off and a hex
    // escape without digits. Most answers are dropped, since returning at all is what is tested;
    // RtfSplitLines must also keep its promise of at least one entry.
    for (const char* bad : {"{\\rtf1\\ansi unclosed", "}}}{", "{\\rtf1{\\fonttbl{\\f0", "\\'"}) {
        R::RtfIsBlank(bad);
        R::RtfToAsciiText(bad);
        R::RtfLabelColon(bad, 1);
        R::RtfApplyBullet(bad, CBulletStyle());
        R::RtfRemoveBullets(bad);
        R::RtfSetJustified(bad, TRUE);
        R::RtfCopyTextKeepFormat(bad, bad);
        CStringArray lines;
        R::RtfSplitLines(bad, lines, 1000);
        EXPECT_GE(lines.GetSize(), 1) << bad;
    }
}

TEST_F(RtfRoutinesTest, TrimsAndColons) {
    // The text ends in spaces, a paragraph end and an empty paragraph. Both exchange types must
    // lose all of that and keep the two leading spaces.
    const CString padded = Rtf("  Skills  \\par \\par");
    EXPECT_EQ(Plain(R::RtfTrimRight(padded, 1)), "  Skills");
    EXPECT_EQ(Plain(R::RtfTrimRight(padded, 0)), "  Skills");
    // Compares the first six characters, because trimming the start says nothing about the
    // paragraph end.
    EXPECT_EQ(Plain(R::RtfTrimLeft(Rtf("  Skills\\par"))).substr(0, 6), "Skills");

    // The rows cover a colon added, already present and removed. "Skills :" in mode 2 shows that
    // no second colon is added.
    struct Row {
        const char* text;
        int mode;
        std::string plain;
    } rows[] = {
        {"Skills  ", 1, "Skills:"},  {"Skills:", 1, "Skills:"}, {"Skills", 2, "Skills :"},
        {"Skills :", 2, "Skills :"}, {"Skills:", 0, "Skills"},  {"Skills ", 0, "Skills"},
    };
    // RtfLabelColon answers a piece without the RTF frame, so RtfTrimRight with flag 0 turns it
    // into a whole RTF text before it is read as plain text.
    for (const Row& row : rows)
        EXPECT_EQ(Plain(R::RtfTrimRight(R::RtfLabelColon(Rtf((std::string(row.text) + "\\par").c_str()), row.mode), 0)),
                  row.plain)
            << row.text << " mode " << row.mode;
    // A label without words gets no colon.
    EXPECT_TRUE(Plain(R::RtfLabelColon("", 1)).empty());
    // The spaces are trimmed away first, so the routine stops before it reaches the step that adds
    // a colon.
    EXPECT_TRUE(Plain(R::RtfLabelColon(Rtf("   \\par"), 2)).empty());
}

TEST_F(RtfRoutinesTest, LinesAtAWidth) {
    CStringArray lines;
    R::RtfSplitLines("", lines, 5000);
    // An assertion that stops the test, since the next line reads entry 0.
    ASSERT_EQ(lines.GetSize(), 1);
    EXPECT_EQ(lines[0], CString());

    // The same array is used again, so the entry left by the empty text must be cleared first. At
    // 2000 twips the ten words need more than two lines.
    R::RtfSplitLines(Rtf("one two three four five six seven eight nine ten\\par"), lines, 2000);
    ASSERT_GT(lines.GetSize(), 2);
    std::string joined;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const std::string line = Plain(lines[i]);
        EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
        // Each wrap falls at a space that the trim removes, so one space is put back between lines
        // to rebuild the sentence.
        joined += (i ? " " : "") + line;
    }
    EXPECT_EQ(joined, "one two three four five six seven eight nine ten");
    // Each line keeps its font.
    EXPECT_EQ(doc_test::FaceAndHeight(lines[1]), doc_test::FaceAndHeight(Rtf("x\\par")));
}

TEST_F(RtfRoutinesTest, CopyingWordsKeepsTheFormat) {
    // The two texts differ in both face and size, 20-point Courier New against 8-point Arial, so a
    // result that kept the format of the words would fail.
    const CString format = Rtf("\\f2\\fs40 Your Name\\par");
    const CString words = Rtf("\\fs16 Jos\\'e9 Smith\\par");
    const CString copy = R::RtfCopyTextKeepFormat(format, words);
    // The name is ten characters long, counting the accented letter as one byte; a paragraph end
    // after it is left out of the comparison.
    EXPECT_EQ(Plain(copy).substr(0, 10), "Jos\xe9 Smith");
    EXPECT_EQ(doc_test::FaceAndHeight(copy), doc_test::FaceAndHeight(format));
    // No words give an empty string, not the formatting of "Your Name" around nothing.
    EXPECT_EQ(R::RtfCopyTextKeepFormat(format, ""), CString());
}

TEST_F(RtfRoutinesTest, BulletsAndJustification) {
    CBulletStyle style;
    // Two paragraphs, the second with spaces at its end, so the checks below see the trimming as
    // well as the change itself.
    const CString text = Rtf("Led the team\\par Cut costs  \\par");
    EXPECT_FALSE(R::RtfIsBulleted(text));
    const CString bulleted = R::RtfApplyBullet(text, style);
    EXPECT_TRUE(R::RtfIsBulleted(bulleted));
    EXPECT_EQ(R::RtfParagraphCount(bulleted), 2);
    EXPECT_TRUE(R::RtfIsBulleted(R::RtfReplaceBullets(bulleted, style)));
    const CString removed = R::RtfRemoveBullets(bulleted);
    EXPECT_FALSE(R::RtfIsBulleted(removed));
    // The break between the paragraphs stays; the spaces and the paragraph end after the last word
    // are gone.
    EXPECT_EQ(Plain(removed), "Led the team\r\nCut costs");

    const CString justified = R::RtfSetJustified(text, TRUE);
    EXPECT_EQ(Alignment(justified), CQLT32_Emulator::QLT_PARAGRAPH_JUSTIFY);
    EXPECT_EQ(Plain(justified), "Led the team\r\nCut costs");
    // Starts from the justified text, so left alignment has to be set and cannot simply be what
    // the text had before.
    EXPECT_EQ(Alignment(R::RtfSetJustified(justified, FALSE)), CQLT32_Emulator::QLT_PARAGRAPH_LEFT);
}

// Widths in twips on a Letter page with one-inch margins (printable width
// 9360).  Courier New at 12 points advances 144 twips a character.
class RenderExtentTest : public RtfRoutinesTest {
protected:
    // The document is created first because the measurer is given a pointer to it. The printable
    // width follows from the page set here: 12240 - 1440 - 1440 = 9360.
    void SetUp() override {
        RtfRoutinesTest::SetUp();
        pDoc_ = std::make_unique<CResumeDoc>();
        extent_ = std::make_unique<CRenderExtent>(pDoc_.get());
        CFmtPage& page = pDoc_->GetFmtPage();
        page.SetPaperWidth(12240);
        page.SetMarginLeft(1440);
        page.SetMarginRight(1440);
        page.SetHeadingWidth(2160);
    }
    // \fs24 is 12 points, the size for which the 144 twips a character hold.
    static CString Mono(const char* text) { return Rtf((std::string("\\f2\\fs24 ") + text + "\\par").c_str()); }

    void TearDown() override {
        // The measurer goes before the document whose pointer it was given.
        extent_.reset();
        pDoc_.reset();
        RtfRoutinesTest::TearDown();
    }

    std::unique_ptr<CResumeDoc> pDoc_;
    std::unique_ptr<CRenderExtent> extent_;
};

TEST_F(RenderExtentTest, WidthsInTwips) {
    EXPECT_EQ(extent_->GetPrintableWidth(), 9360);
    EXPECT_EQ(extent_->GetHeadingWidth(), 2160);
    // Five characters of 144 twips make 720.
    EXPECT_EQ(extent_->GetTextExtent(Mono("abcde")), 720);
    EXPECT_EQ(extent_->GetTextExtent(Mono("abcde"), TRUE), 720);
    EXPECT_GT(extent_->GetTextExtent(Rtf("\\fs48 Wide\\par")), extent_->GetTextExtent(Rtf("\\fs24 Wide\\par")));
    EXPECT_EQ(extent_->GetTextExtent(""), 0);
    // 70 characters wrap at 65: the whole printable width.
    const std::string seventy(70, 'x');
    // The line is 35 + 1 + 34 = 70 characters, or 10080 twips, and the page holds 9360 / 144 = 65.
    // The space gives it a place to break.
    const CString wrapping = Mono((std::string(35, 'x') + " " + std::string(34, 'x')).c_str());
    EXPECT_EQ(extent_->GetTextExtent(wrapping), 9360);
    // Laid out at twice the width it stays one line, limited to the page.
    EXPECT_EQ(extent_->GetMaxLineWidth(Mono("abc\\par abcdefgh")), 8 * 144);
    // 70 characters need 10080 twips, which fits twice the page width, yet the answer is held to
    // 9360.
    EXPECT_EQ(extent_->GetMaxLineWidth(Mono(seventy.c_str())), 9360);
    // Wrapped at the page, the widest line is the first 35 characters (the
    // face's advance is a little over 144 twips).
    EXPECT_NEAR(extent_->GetWrappedWidth(wrapping), 35 * 144, 2);
    EXPECT_EQ(extent_->GetWrappedWidth(""), 0);
    EXPECT_EQ(extent_->GetPlainTextGap(TRUE), 0);
    EXPECT_EQ(extent_->GetPlainTextGap(FALSE), 0);
}

TEST_F(RenderExtentTest, BulletIndentIsTheHeadingFontsCapitalAndTwoSpaces) {
    // A height of 240 twips is 12 points, so in this fixed-pitch face the capital and each of the
    // two spaces take 144 twips, 432 in all. The underline must not change that.
    CCharAtt& heading = pDoc_->GetFontTable()[CXFontTable::FC_HEADING];
    heading.SetTypeface("Courier New", ANSI_CHARSET);
    heading.SetHeightTwips(240);
    heading.SetUnderlineType(CTriStateUnderlineType::UNDERLINE_SINGLE);
    EXPECT_EQ(extent_->GetBulletIndent(), 3 * 144);
    EXPECT_GT(extent_->GetBulletWidth(), 0);
}

TEST_F(RenderExtentTest, ReflowKeepsTheWords) {
    CString rtf = Mono("one two three");
    // ReflowRtf works on the string it is given, so the same variable is read afterwards.
    extent_->ReflowRtf(rtf);
    EXPECT_EQ(Plain(rtf), "one two three\r\n");
}

TEST_F(RenderExtentTest, PreviewSamplesComeFromTheDocumentOrTheClass) {
    // Nothing in the new document qualifies yet, so both answers are the fixed wordings; FC_TEXT
    // has none of its own and gets the default sentence.
    EXPECT_EQ(GetStylePreviewSampleText(pDoc_.get(), CXFontTable::FC_EMPLOYER), CString("Employer names"));
    EXPECT_EQ(GetStylePreviewSampleText(pDoc_.get(), CXFontTable::FC_TEXT),
              CString("The quick brown fox jumped over the lazy dog."));
    CSection* pExperience = CSection::CreateByType(pDoc_.get(), CSectionBase::ST_EXPERIENCE);
    pDoc_->GetSectionList().AddTail(pExperience);
    CSubSection* pFirst = pExperience->GetFirstSubSection();
    pFirst->SetFieldText(0, "Acme");  // four characters are too few
    EXPECT_EQ(GetStylePreviewSampleText(pDoc_.get(), CXFontTable::FC_EMPLOYER), CString("Employer names"));
    CSubSection* pSecond = pExperience->CreateSubSection();
    // The new entry is added to the list that the sample search walks.
    pExperience->GetSubSectionList().AddTail(pSecond);
    pSecond->SetFieldText(0, "Northwind\tTraders");
    CSubSection* pThird = pExperience->CreateSubSection();
    pExperience->GetSubSectionList().AddTail(pThird);
    // Nine characters, as many as "Northwind" once its text is cut at the tab, so the earlier one
    // must stay.
    pThird->SetFieldText(0, "Fabrikam!");
    // The longest first line; of equally long ones the first found.
    EXPECT_EQ(GetStylePreviewSampleText(pDoc_.get(), CXFontTable::FC_EMPLOYER), CString("Northwind"));
    EXPECT_EQ(GetStylePreviewSampleText(pDoc_.get(), CXFontTable::FC_DATES), CString("1995 to Present"));
}

TEST(RenderExtentUnits, ColumnsRoundUp) {
    // A column is 120 twips and a part of one counts as whole: 120 gives 1 and 121 gives 2. The
    // page width of 9360 is exactly 78 columns.
    const int rows[][2] = {{0, 0}, {1, 1}, {120, 1}, {121, 2}, {90, 1}, {1440, 12}, {9360, 78}};
    for (const auto& row : rows) EXPECT_EQ(CRenderExtent::TwipsToColumns(row[0]), row[1]) << row[0];
    EXPECT_EQ(CRenderExtent::ColumnsToTwips(1), 120);
    EXPECT_EQ(CRenderExtent::ColumnsToTwips(78), 9360);
    EXPECT_EQ(CRenderExtent::ColumnsToTwips(7), 840);
}

TEST(RtfStrings, ReplaceFirstAndLetters) {
    EXPECT_EQ(R::ReplaceFirst("&n and &n", "&n", "Jo"), CString("Jo and &n"));
    EXPECT_EQ(R::ReplaceFirst("none", "&n", "Jo"), CString("none"));
    EXPECT_EQ(R::ReplaceFirst("x", "", "Jo"), CString("x"));
    // 0xC0 and 0xFF are the ends of the upper letter range; 0x8A and 0x9C are letters below it
    // that are listed singly.
    for (int ch : {0xC0, 0xE9, 0xFF, 0x8A, 0x9C, 0xDF}) EXPECT_TRUE(R::IsCodePageLetter((unsigned char)ch)) << ch;
    // 0xD7 and 0xF7 lie inside the letter range but are signs. 0x31 and 0x20, a digit and the
    // space, test the ASCII branch.
    for (int ch : {0x80, 0x95, 0xA0, 0xB7, 0xD7, 0xF7, 0x31, 0x20}) EXPECT_FALSE(R::IsCodePageLetter((unsigned char)ch)) << ch;
}

}  // namespace
