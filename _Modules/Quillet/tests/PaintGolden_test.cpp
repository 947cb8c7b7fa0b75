// Golden images of paragraph painting.
//
// Each scene is a small document typed and formatted through the editing
// calls, laid out at 1:1 (96 dpi, no zoom) and painted paragraph by
// paragraph with the screen paint path into a white memory device context of
// kSceneW x kSceneH pixels; the picture is compared with
// tests/golden/<scene>.png.
// tests/golden/<scene>.png with the tolerance of GoldenImage.h.
//
// How the goldens were checked by eye (each viewed whole and enlarged
// four to eight times, with pixel rows and columns read off where a
// position mattered):
// - text_fonts: both lines readable; "bold" heavier and "italic" slanted in
//   the Arial line, "a red run" red up to its full stop, which is black; the
//   second line larger and serifed, "bold italic" both bold and slanted,
//   "blue" blue; no glyph clipped or overlapping its neighbour at a change
//   of font.
// - underlines: each rule under its own word and not under the spaces
//   between, one pixel thick two rows below the baseline; "double" with its
//   second line on the baseline row; dots of two pixels with gaps of two,
//   dashes of four with gaps of two, dash-dot; "green underline" green text
//   with a green rule running on through its space; the strike line through
//   the middle of "struck"; strike and underline together on the last
//   words; the commas neither struck nor underlined.
// - borders: one-pixel frames hugging the text, left at the indent and
//   right at the right indent; the box and the thick box sharing one line;
//   the thick box's bottom edge and the bottom rule each present above the
//   next paragraph's first line (both were missing before, see Paint.cpp);
//   the double box and the shadowed box closed on all four sides.  At 1:1 a
//   thick or double frame and the shadow lie within one pixel of the single
//   frame (their insets are one to three twips), so they look single.
// - tabs: the text after the left stop starting at 96 pixels (1440 twips)
//   on both lines, the centred texts centred on 216, the right-aligned
//   texts ending at 360; the tab gaps of "Total" and "Signature" filled by
//   a dotted and a solid underline from the end of the label to the next
//   text or the last stop.
// - selection_in_line: exactly the characters of "highlight" inverted
//   (black box, white letters, the spaces either side untouched), the full
//   height of the line.
// - selection_across_lines: from between "ex" and "actly" to the end of
//   the first line's trailing space; the middle line to the end of its
//   trailing space; the last line of the first paragraph to the
//   paragraph's right edge; the second paragraph up to between "paragra"
//   and "ph"; no gap or double inversion where the lines meet.
#include "GoldenImage.h"
#include "PaintCanvas.h"

#include "layout/Borders.h"
#include "layout/Tabs_fun.h"
#include "model/FormatChange.h"
#include "model/Paragraph.h"
#include "model/Tags.h"

#include <string>

namespace {

namespace gdi = platform::gdi;
using golden::CompareWithGolden;
using golden::GoldenDiff;
using golden::kChannelTolerance;
using golden::WithinGoldenTolerance;

constexpr int kSceneW = 400, kSceneH = 120;
constexpr int32_t kSceneDocWidth = 5760;  // 384 pixels

class PaintGoldenTest : public PaintCanvasFixture {
public:
    PaintGoldenTest() : PaintCanvasFixture(kSceneW, kSceneH) {}
    void SetUp() override {
        PaintCanvasFixture::SetUp();
        doc_->docWidth = kSceneDocWidth;
    }

    // Selects from (p1, c1) to (p2, c2) as a shift-click does, so that the
    // pending format is the selection's.
    void SelectSpan(int32_t p1, int32_t c1, int32_t p2, int32_t c2) {
        ctx_->SetCursor(p1, c1, 0, 0, 0);
        ctx_->SetCursor(p2, c2, 1, 0, 0);
    }
    // Selects the first occurrence of the word in paragraph p.
    void SelectWord(int32_t p, const std::string& word) {
        const std::string text = Texts()[static_cast<size_t>(p)];
        const size_t at = text.find(word);
        ASSERT_NE(at, std::string::npos) << word;
        SelectSpan(p, static_cast<int32_t>(at), p, static_cast<int32_t>(at + word.size()));
    }
    void SelectAll() {
        const int32_t last = doc_->parCount - 1;
        SelectSpan(0, 0, last, ParAt(doc_, last)->charCount);
    }
    // Lays every paragraph out, places them and paints them all.
    void PaintScene() {
        for (int32_t p = 0; p < doc_->parCount; ++p) {
            PARITER it{};
            it.Init(doc_, p);
            ASSERT_EQ(ctx_->EnsureLayout(&it), 1);
        }
        RecalcParPositions(doc_, 0, 0);
        ASSERT_LE(TwipsToPixelsY(doc_->docHeight), kSceneH) << "the scene does not fit the canvas";
        Clear();
        for (int32_t p = 0; p < doc_->parCount; ++p) EXPECT_EQ(Paint(p), 1);
    }
    gdi::Image Capture() const {
        return golden::ImageFromPixels(Grab(), static_cast<uint32_t>(kSceneW), static_cast<uint32_t>(kSceneH));
    }

    // Compares the canvas with the scene's golden.
    void ExpectGolden(const std::string& scene) { golden::ExpectGolden(Capture(), scene); }

    // The underline scene: one style per word, a coloured underline, strike.
    void BuildUnderlineScene() {
        Build({"single double dotted dashed dash-dot", "green underline, struck, struck and underlined"});
        struct Styled {
            const char* word;
            int32_t code;
        };
        for (Styled s : {Styled{"single", 1 << 10}, Styled{"double", (1 << 10) | 0x100}, Styled{"dotted", 3 << 10},
                         Styled{"dashed", 2 << 10}, Styled{"dash-dot", 4 << 10}}) {
            SelectWord(0, s.word);
            ctx_->SetFontUnder(s.code);
        }
        SelectWord(1, "green underline");
        SetSelectionColour(ctx_, static_cast<int32_t>(RGB(0, 128, 0)));
        ctx_->SetFontUnder(1 << 10);
        SelectWord(1, "struck");
        ctx_->SetFontStrike(1);
        SelectWord(1, "struck and underlined");
        ctx_->SetFontStrike(1);
        ctx_->SetFontUnder(1 << 10);
        ctx_->SetCursor(0, 0, 0, 0, 0);
    }
};

TEST_F(PaintGoldenTest, TextInTwoFontsWithBoldItalicAndColouredRuns) {
    Build({"Arial 10 pt with bold, italic and a red run.", "Times 14 pt, bold italic and blue."});
    SelectWord(0, "bold");
    ctx_->SetFontBold(1);
    SelectWord(0, "italic");
    ctx_->SetFontItalic(1);
    SelectWord(0, "a red run");
    SetSelectionColour(ctx_, static_cast<int32_t>(RGB(220, 0, 0)));
    SelectSpan(1, 0, 1, ParAt(doc_, 1)->charCount);
    ctx_->SetFontName("Times New Roman");
    ctx_->SetFontSize(-279);
    SelectWord(1, "bold italic");
    ctx_->SetFontBold(1);
    ctx_->SetFontItalic(1);
    SelectWord(1, "blue");
    SetSelectionColour(ctx_, static_cast<int32_t>(RGB(0, 0, 230)));
    ctx_->SetCursor(0, 0, 0, 0, 0);
    PaintScene();
    ExpectGolden("text_fonts");
}

TEST_F(PaintGoldenTest, UnderlineStylesColouredUnderlineAndStrike) {
    BuildUnderlineScene();
    PaintScene();
    ExpectGolden("underlines");
}

TEST_F(PaintGoldenTest, BoxBottomRuleThickDoubleAndShadowBorders) {
    // Neighbouring boxes share their edge rows, so plain paragraphs stand
    // between the bottom rule, the double box and the shadowed box; the thick
    // box's bottom edge and the bottom rule each lie against the first line
    // of the paragraph below.
    struct Bordered {
        const char* text;
        int32_t bits;
    };
    const Bordered pars[] = {{"Box", kBorderSides},
                             {"Thick box", kBorderSides | 0x100},
                             {"Bottom rule", kBorderBottom},
                             {"Plain text below the rule", 0},
                             {"Double box", kBorderSides | 0x200},
                             {"Plain text between boxes", 0},
                             {"Box with a shadow", kBorderSides | kBorderShadow}};
    std::vector<std::string> texts;
    for (const Bordered& b : pars) texts.emplace_back(b.text);
    Build(texts);
    for (int32_t p = 0; p < doc_->parCount; ++p) {
        TEXTPAR* par = ParAt(doc_, p);
        SetParProps(ctx_, doc_, p, par, kNotGiven, 360, 720, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven);
        par->layoutFlags &= ~kParLinesValid;
        SelectSpan(p, 0, p, 1);
        ctx_->SetSelBorders(pars[p].bits);
    }
    ctx_->SetCursor(0, 0, 0, 0, 0);
    PaintScene();
    ExpectGolden("borders");
}

TEST_F(PaintGoldenTest, LeftCentreAndRightTabsAndUnderlinedTabGaps) {
    Build({"Left\tafter left\tcentred\tright", "Item\tlonger text\tmid\t12.50", "Total\t\t\t42.00",
           "Signature\t\t\t"});
    SelectAll();
    ctx_->AddSelTab(1440, kTabLeft);
    ctx_->AddSelTab(3240, kTabCentre);
    ctx_->AddSelTab(5400, kTabRight);
    SelectSpan(2, 5, 2, 8);
    ctx_->SetFontUnder(3 << 10);
    SelectSpan(3, 9, 3, 12);
    ctx_->SetFontUnder(1 << 10);
    ctx_->SetCursor(0, 0, 0, 0, 0);
    PaintScene();
    ExpectGolden("tabs");
}

TEST_F(PaintGoldenTest, SelectionHighlightWithinALineAndAcrossLines) {
    struct Case {
        const char* scene;
        int32_t p1, c1, p2, c2;
    };
    Build({"The highlight inverts exactly the selected characters, line by line, and reaches the "
           "paragraph's right edge where the selection goes on.",
           "The second paragraph ends it here, inside its line."});
    for (Case c : {Case{"selection_in_line", 0, 4, 0, 13}, Case{"selection_across_lines", 0, 24, 1, 18}}) {
        SCOPED_TRACE(c.scene);
        SelectSpan(c.p1, c.c1, c.p2, c.c2);
        PaintScene();
        ASSERT_EQ(ParAt(doc_, 0)->lines.count, 3);
        ExpectGolden(c.scene);
    }
}

TEST_F(PaintGoldenTest, TheComparisonToleratesAntiAliasingButNotAMissingUnderline) {
    BuildUnderlineScene();
    PaintScene();
    const gdi::Image painted = Capture();

    // Every channel moved by less than the tolerance still matches.
    gdi::Image jittered = painted;
    for (size_t i = 0; i < jittered.pixels.size(); ++i) {
        if (i % 4 == 3) continue;
        const int v = jittered.pixels[i];
        jittered.pixels[i] = static_cast<uint8_t>(v >= 128 ? v - (kChannelTolerance - 8) : v + (kChannelTolerance - 8));
    }
    GoldenDiff d = CompareWithGolden(jittered, painted);
    EXPECT_EQ(d.beyond, 0);
    EXPECT_TRUE(WithinGoldenTolerance(d, painted));

    // The same words without their underlines do not.
    SelectAll();
    ctx_->SetFontUnder(0);
    ctx_->SetCursor(0, 0, 0, 0, 0);
    PaintScene();
    d = CompareWithGolden(Capture(), painted);
    EXPECT_FALSE(WithinGoldenTolerance(d, painted)) << d.unexplained;
    EXPECT_GT(d.unexplained, 100);
}

}  // namespace
