/*
 * Paints single paragraphs onto a 500 x 80 pixel canvas and judges the result from the pixels
 * themselves, without golden images. A test typically builds its text, paints a paragraph, then
 * either inspects colours at positions computed from the layout or compares two grabs of the
 * canvas taken around one change. The computed positions come from the segment walk and the
 * canvas's mapping, so they follow the metrics of the font in use rather than fixed numbers. Font
 * records live in a global table and are edited in place, so an edit stays in force for the later
 * paints of the same test.
 */
#include "PaintCanvas.h"

#include "formats/ExtObj.h"
#include "layout/Borders.h"
#include "layout/Line.h"
#include "layout/RunFonts.h"
#include "layout/SegmentWalk.h"
#include "layout/TextOut.h"
#include "layout/Units.h"
#include "model/FontRec.h"

#include <cstdlib>

namespace {

constexpr int kCanvasW = 500, kCanvasH = 80;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
// White background under a selection is expected to turn into exactly this colour, so it has to
// differ from both the white of the canvas and the red of the text.
constexpr COLORREF kSelection = RGB(0, 0, 255);

using Pixels = std::vector<COLORREF>;

class PaintTest : public PaintCanvasFixture {
public:
    PaintTest() : PaintCanvasFixture(kCanvasW, kCanvasH) {}
    void SetUp() override {
        PaintCanvasFixture::SetUp();
        doc_->selectionColour = kSelection;
        // Set before a test builds its text, because the tests recognise the text's ink by this
        // red.
        doc_->newColour = static_cast<int32_t>(kRed);
    }
    // Device pixel of a document point on the canvas.
    POINT Device(int32_t x, int32_t y) const {
        // The conversion uses the canvas's current mapping, so a pixel computed before a SetMap
        // call does not hold after it.
        POINT p{x, y};
        LPtoDP(canvas_, &p, 1);
        return p;
    }
    // The document x of each cut character on the first line, as the
    // segment walk places it; the last entry is the line's end.
    std::vector<int32_t> CutXs(int32_t p, std::vector<int32_t> cuts) {
        TEXTPAR* par = ParAt(doc_, p);
        // An entry keeps -1 when no segment starts at its cut, for example when the cut lies
        // beyond the first line. For "Hello world" and cuts {2, 7} the result has three entries:
        // the x of the first "l", the x of the second "o" and the line's end.
        std::vector<int32_t> xs(cuts.size(), -1);
        const LINEPLACE place = LineOfChar(par, 0);
        const int32_t end = WalkLineSegments(ctx_, par, place, cuts.data(), static_cast<int>(cuts.size()),
                                             [&](const SEGMENT& s) {
                                                 for (size_t i = 0; i < cuts.size(); ++i)
                                                     if (s.start == cuts[i]) xs[i] = s.x;
                                                 // Every segment is accepted so that the walk reaches
                                                 // the end of the line, whose x is its return value.
                                                 return true;
                                             });
        xs.push_back(end);
        return xs;
    }
    // The bounding columns of the pixels that differ between two grabs.
    static std::pair<int, int> Changed(const Pixels& a, const Pixels& b) {
        // The bounds start crossed, so two identical grabs give {500, -1}, which no real span of
        // columns can match.
        int lo = kCanvasW, hi = -1;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) {
                // Grabs are stored row by row: index 1037 is column 37 of row 2.
                int x = static_cast<int>(i % kCanvasW);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        return {lo, hi};
    }
    // The pointer leads into the table itself, so writing through it changes how text with that
    // font index is painted next.
    FONTREC* Record(int32_t index) { return &g_fontTable.records[index]; }
};

// Accepts red and its blends with white, as on smoothed glyph edges, where green and blue stay
// about equal: (255, 120, 120) passes. Plain white passes too, so callers have to rule it out
// themselves.
bool Reddish(COLORREF c) {
    return GetRValue(c) > 200 && std::abs(GetGValue(c) - GetBValue(c)) < 8;
}

TEST_F(PaintTest, TextLandsWhereTheWalkPlacesItInTheRunColour) {
    Build({"Hello world"});
    EXPECT_EQ(Paint(0), 1);
    const std::vector<int32_t> xs = CutXs(0, {0});
    const int left = Device(xs[0], 0).x, right = Device(xs[1], 0).x;
    const TEXTPAR* par = ParAt(doc_, 0);
    const int top = Device(0, par->top).y, bottom = Device(0, par->top + par->height).y;
    int inked = 0;
    const Pixels px = Grab();
    for (int y = 0; y < kCanvasH; ++y)
        for (int x = 0; x < kCanvasW; ++x) {
            const COLORREF c = px[static_cast<size_t>(y * kCanvasW + x)];
            if (c == kWhite) continue;
            ++inked;
            EXPECT_TRUE(Reddish(c)) << std::hex << c;
            // One pixel of slack on each side allows for rounding and for glyph edges that reach
            // slightly past their advance width.
            EXPECT_GE(x, left - 1);
            EXPECT_LE(x, right + 1);
            EXPECT_GE(y, top);
            EXPECT_LT(y, bottom);
        }
    // On a blank canvas the loop above would check nothing and pass, so a minimum of ink is
    // required.
    EXPECT_GT(inked, 20);
}

TEST_F(PaintTest, UnderlineRunsUnderTheSegmentExceptForASubscript) {
    Build({"Hello world"});
    Record(0)->underline = 1024;
    Paint(0);
    const TEXTPAR* par = ParAt(doc_, 0);
    const TEXTLINE* line = par->lines.At<TEXTLINE>(0);
    const int32_t baseline = Record(0)->spaceAbove + par->top + line->ascent;
    // The baseline is rounded to whole pixels before it is mapped, and the underline is looked for
    // two rows beneath it.
    const int row = Device(0, PixelsToTwipsY(TwipsToPixelsY(baseline))).y + 2;
    const std::vector<int32_t> xs = CutXs(0, {0});
    const int left = Device(xs[0], 0).x, right = Device(xs[1], 0).x;
    auto redRow = [&] {
        int red = 0;
        for (int x = left; x < right; ++x) red += Reddish(Pixel(x, row)) && Pixel(x, row) != kWhite;
        return red;
    };
    EXPECT_GE(redRow(), right - left - 1);
    // The line must not begin before the text does.
    EXPECT_NE(Pixel(left - 2, row), kRed);

    // A subscript paints as it does without the underline.
    Record(0)->subSup = -40;
    // The reference is painted with the subscript already set, so the underline is the only
    // difference between the two grabs.
    Record(0)->underline = 0;
    Clear();
    Paint(0);
    const Pixels plain = Grab();
    Record(0)->underline = 1024;
    Clear();
    Paint(0);
    EXPECT_EQ(Grab(), plain);
}

TEST_F(PaintTest, EmptyParagraphShowsTheSilverMarkExceptInSingleLineMode) {
    Build({"Hello", ""});
    // Counts the light grey pixels and also fails on any pixel with a hue, so stray red text would
    // not go unnoticed.
    auto greyPixels = [&] {
        int grey = 0;
        for (COLORREF c : Grab()) {
            if (c == kWhite) continue;
            EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) << std::hex << c;
            grey += GetRValue(c) >= 150;
        }
        return grey;
    };
    EXPECT_EQ(Paint(1), 1);
    EXPECT_GT(greyPixels(), 10);
    Clear();
    // The mode changes without a rebuild, and the Clear before it removes the first mark, which
    // would otherwise still be counted.
    doc_->singleLineEdit = 1;
    EXPECT_EQ(Paint(1), 1);
    EXPECT_EQ(greyPixels(), 0);
}

TEST_F(PaintTest, BordersAreDrawnAroundThePaintedParagraph) {
    Build({"Hello"});
    Paint(0);
    const Pixels plain = Grab();
    ParAt(doc_, 0)->borders = kBorderSides | kBorderDrawTop | kBorderDrawBottom;
    Clear();
    Paint(0);
    const Pixels boxed = Grab();
    int added = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        if (plain[i] != boxed[i]) {
            ++added;
            // Red text and white background both have a red component of 255, so a dark value here
            // can only be border ink and not text that has moved.
            EXPECT_LT(GetRValue(boxed[i]), 128);
        }
    EXPECT_GT(added, 20);
}

TEST_F(PaintTest, ABottomRuleSurvivesThePaintingOfTheParagraphBelow) {
    Build({"Ruled", "Below"});
    Select(0, 0, 0, 1);
    ctx_->SetSelBorders(kBorderBottom);
    // The order matters: the lower paragraph is painted last, so its background would wipe out a
    // rule on the shared edge if it reached that far.
    Paint(0);
    Paint(1);
    const TEXTPAR* par = ParAt(doc_, 0);
    const int edge = Device(0, par->spaceAfter + par->top + 1 + par->height).y;
    const int left = Device(par->leftEdge, 0).x;
    // The paragraph can be wider than the canvas, so the span is cut at the last column that can
    // be read.
    const int right = std::min(kCanvasW, static_cast<int>(Device(par->leftEdge + par->textWidth, 0).x));
    // Rounding can put the rule one row off the computed edge, so the blackest of three rows
    // counts. Two columns may be missing from it.
    int best = 0;
    for (int row = edge - 1; row <= edge + 1; ++row) {
        int black = 0;
        for (int x = left; x < right; ++x) black += Pixel(x, row) == RGB(0, 0, 0);
        best = std::max(best, black);
    }
    EXPECT_GE(best, right - left - 2);
}

TEST_F(PaintTest, SelectionIsInvertedOverExactlyTheSelectedSpanAtEveryScale) {
    struct Case {
        int32_t num, den;
    };
    for (Case scale : {Case{1, 1}, Case{2, 1}}) {
        SCOPED_TRACE(scale.num);
        doc_->editScaleNum = scale.num;
        doc_->editScaleDen = scale.den;
        // The mapping takes the scale's denominator first: a document scale of 2/1 is passed as
        // (1, 2).
        SetMap(canvas_, scale.den, scale.num);
        Build({"Hello world"});
        Clear();
        Paint(0);
        const Pixels plain = Grab();
        Select(0, 2, 0, 7);
        Clear();
        Paint(0);
        const Pixels selected = Grab();
        const std::vector<int32_t> xs = CutXs(0, {2, 7});
        const int left = Device(xs[0], 0).x, right = Device(xs[1], 0).x;
        const auto [lo, hi] = Changed(plain, selected);
        EXPECT_NEAR(lo, left, 1);
        // The right edge is exclusive while Changed returns the last differing column, hence the 1
        // subtracted.
        EXPECT_NEAR(hi, right - 1, 1);
        const int top = Device(0, ParAt(doc_, 0)->top).y;
        // The paragraph's top row is expected to lie above the glyphs, so it shows inverted
        // background rather than inverted ink.
        EXPECT_EQ(Pixel((left + right) / 2, top), kSelection);
        // Painted with the selection left alone, the span is not inverted.
        Clear();
        Paint(0, 0x10);
        EXPECT_EQ(Grab(), plain);
        // The next scale needs an empty document, so the text is freed and the record initialised
        // again before the scale and the two paragraph marks are reset.
        FreeText(doc_);
        TEXT::Init(doc_, 11520, 70);
        doc_->editScaleNum = doc_->editScaleDen = 1;
        doc_->firstDirtyTop = doc_->backgroundLayoutPar = kNoParagraph;
    }
}

TEST_F(PaintTest, AFrozenDocumentPaintsNothing) {
    Build({"Hello"});
    // With a selection set, an inversion would show up as well as painted text.
    Select(0, 0, 0, 3);
    doc_->writeProtect = 2;
    const Pixels before = Grab();
    EXPECT_EQ(Paint(0), 1);
    EXPECT_EQ(Grab(), before);
}

TEST_F(PaintTest, AParagraphOutsideThePaintAreaIsNotPainted) {
    Build({"Hello"});
    const TEXTPAR* par = ParAt(doc_, 0);
    const Pixels before = Grab();
    ctx_->BindDC(canvas_);
    ctx_->paintWidth = doc_->docWidth;
    struct Case {
        int32_t top, height;
        int result;
    };
    // The area and the paragraph must overlap by at least one twip. An area starting at the
    // paragraph's bottom misses it, and 500 twips starting 500 above its top end exactly at the
    // top and miss it too, while 501 reach one twip inside.
    for (Case c : {Case{par->top + par->height, 500, 0}, Case{par->top - 500, 500, 0},
                   Case{par->top - 500, 501, 1}}) {
        ctx_->paintTop = c.top;
        ctx_->paintHeight = c.height;
        EXPECT_EQ(ctx_->PaintParagraph(0, kParEnd, 0), c.result) << c.top << " " << c.height;
    }
    EXPECT_NE(Grab(), before);
}

TEST_F(PaintTest, TypingAndAFormatChangeRepaintTheParagraphInPlace) {
    // No Paint call follows in this test: the ink has to come from the editing calls, which need
    // the device context bound beforehand.
    ctx_->BindDC(canvas_);
    Build({""});
    Clear();
    Type("Hello world");
    int red = 0;
    for (COLORREF c : Grab()) red += c != kWhite && Reddish(c);
    EXPECT_GT(red, 20);

    // A format change repaints and shows the selection again.
    const int32_t big = AddFont("Arial", -400);
    Clear();
    SetFont(0, 2, 7, big);
    const std::vector<int32_t> xs = CutXs(0, {2, 7});
    const int top = Device(0, ParAt(doc_, 0)->top).y;
    EXPECT_EQ(Pixel((Device(xs[0], 0).x + Device(xs[1], 0).x) / 2, top), kSelection);
}

TEST_F(PaintTest, ASelectionEndingAtTheLineEndTakesTheSlantOfItsFont) {
    Build({"Hello"});
    FONTREC* rec = Record(0);
    rec->displayOverhang = 300;  // a slanted face: the slant is overhang x descent / height
    const int32_t slant = rec->displayOverhang * rec->displayDescent / rec->displayHeight;
    // The edges below are compared to within one pixel, so a smaller slant could not be told from
    // none.
    ASSERT_GT(slant, PixelsToTwipsX(2));
    ctx_->BindDC(canvas_);
    const std::vector<int32_t> xs = CutXs(0, {0});
    const Pixels before = Grab();
    EXPECT_EQ(ctx_->InvertSelectionInParagraph(0, 0, 5), 1);
    const auto [lo, hi] = Changed(before, Grab());
    // Both ends of the inverted span move by the slant. With a descent of 50 in a height of 250
    // that would be 300 x 50 / 250 = 60 twips.
    EXPECT_NEAR(lo, Device(xs[0] + slant, 0).x, 1);
    EXPECT_NEAR(hi, Device(xs[1] + slant, 0).x - 1, 1);
}

TEST_F(PaintTest, WaitingInputStopsAnInterruptiblePaintAfterALine) {
    std::string text;
    while (text.size() < 150) text += "Hello world ";
    Build({text});
    const TEXTPAR* par = ParAt(doc_, 0);
    ASSERT_GE(par->lines.count, 2);
    const int32_t firstBottom = par->top + par->lines.At<TEXTLINE>(0)->height;
    HWND window = CreateWindowExA(0, "STATIC", "paint", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ctx_->hwnd = window;
    RECT* pending = &doc_->pendingRepaint;
    *pending = RECT{0, 0, 0, 10000};
    doc_->pendingRepaintPar = -1;
    // Nothing here retrieves messages before the paint, so this one is still waiting in the queue
    // when the first line is done.
    PostMessageA(window, WM_USER, 0, 0);
    EXPECT_EQ(Paint(0, 1), 1);
    EXPECT_EQ(ctx_->paintHeight, firstBottom);
    // The pending rectangle now starts where painting stopped, and the paragraph index goes from
    // -1 to 0, so the unpainted rest is on record.
    EXPECT_EQ(pending->top, firstBottom);
    EXPECT_EQ(doc_->pendingRepaintPar, 0);
    auto inkBelow = [&](int row) {
        int ink = 0;
        for (int y = row; y < kCanvasH; ++y)
            for (int x = 0; x < kCanvasW; ++x) ink += Pixel(x, y) != kWhite;
        return ink;
    };
    const int row = Device(0, firstBottom).y;
    EXPECT_EQ(inkBelow(row), 0);
    EXPECT_GT(inkBelow(0), 0);

    // Without waiting input the whole paragraph is painted.
    MSG msg{};
    // Once the queue is empty the paragraph is painted again without a Clear. The area below the
    // first line was blank until then, so ink found there comes from this second paint.
    while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {}
    EXPECT_EQ(Paint(0, 1), 1);
    EXPECT_GT(inkBelow(row), 0);
    // The handle is taken out of the context before the window it names is destroyed.
    ctx_->hwnd = nullptr;
    DestroyWindow(window);
}

TEST_F(PaintTest, ShadowEffectsDrawOnlyWithAnOffset) {
    Build({"Hello"});
    Paint(0);
    const Pixels plain = Grab();
    auto blueish = [](const Pixels& px) {
        int n = 0;
        for (COLORREF c : px) n += GetBValue(c) > 150 && GetRValue(c) < 100;
        return n;
    };
    struct Case {
        int32_t code;
        bool drawn;
    };
    // Fixed colour 12 is blue; bits 8-11 offset the shadow down and right.
    for (Case c : {Case{(15 << 8) | 12, true}, Case{12, false}, Case{-4096, false}}) {
        SCOPED_TRACE(c.code);
        Record(0)->shadow = c.code;
        Clear();
        Paint(0);
        const Pixels shadowed = Grab();
        if (c.drawn) {
            EXPECT_GT(blueish(shadowed), 0);
        } else {
            EXPECT_EQ(shadowed, plain);
        }
    }
}

TEST_F(PaintTest, ThePageBreakMarkSpansTheWidthAndIsCentredOnTheWindow) {
    const char text[] = {'a', 'b', static_cast<char>(kChPageBreak), 'c', 'd', 0};
    Build({text});
    HWND window = CreateWindowExA(0, "STATIC", "paint", WS_OVERLAPPEDWINDOW, 0, 0, 300, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The window is narrower than the canvas: its centre lies below column 150 and the canvas's at
    // 250, so a label centred on the wrong one fails the check.
    ctx_->hwnd = window;
    RECT client{};
    GetClientRect(window, &client);
    Paint(0);
    const TEXTPAR* par = ParAt(doc_, 0);
    const LINEPLACE place = LineOfChar(par, 2);
    const TEXTLINE* line = par->lines.At<TEXTLINE>(static_cast<unsigned>(place.index));
    const int32_t baseline = Record(0)->spaceAbove + place.top + line->ascent;
    const int rule = Device(0, baseline - PixelsToTwipsY(3)).y;
    // The rule runs from the left edge to beyond the canvas, under the label.
    int silver = 0;
    for (int x = 0; x < 40; ++x) silver += Pixel(x, rule) == RGB(192, 192, 192);
    for (int x = kCanvasW - 40; x < kCanvasW; ++x) silver += Pixel(x, rule) == RGB(192, 192, 192);
    // All 40 columns at each end must be silver; the middle is left out because the label covers
    // it.
    EXPECT_EQ(silver, 80);
    // The label's dark pixels sit about the middle of the window.
    long sum = 0, count = 0;
    const int top = Device(0, place.top).y, bottom = Device(0, place.top + line->height).y;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < kCanvasW; ++x) {
            const COLORREF c = Pixel(x, y);
            // Only the label is this dark: silver has 192 in each component and the text a red of
            // 255. The mean x of these pixels stands for the label's centre.
            if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) sum += x, ++count;
        }
    ASSERT_GT(count, 20);
    EXPECT_NEAR(sum / count, (client.right - client.left) / 2, 12);
    ctx_->hwnd = nullptr;
    DestroyWindow(window);
}

// An object that records how it was asked to paint itself.
struct PaintedObj : EXTOBJ {
    int calls = 0;
    POINT at{}, during{};
    // Bit 0 of the flags asks for the memory to be freed too, after which the returned pointer
    // must not be followed. The test allocates the object with new and does not delete it itself.
    EXTOBJ* DeletingDtor(unsigned flags) override {
        if (flags & 1) delete this;
        return this;
    }
    void GetRect(RECT* out) override { *out = RECT{0, 0, 20, 10}; }
    int PaintAt(HDC, int px, int py) override {
        ++calls;
        at = POINT{px, py};
        // The members x and y are copied during the call because they hold something else once
        // painting is over.
        during = POINT{x, y};
        return 1;
    }
};

TEST_F(PaintTest, AnObjectPaintsItselfAtItsPlaceOnTheLine) {
    Build({"abcd"});
    auto* obj = new PaintedObj();
    Cursor(0, 2);
    ctx_->InsertString("\r", 15, 0, obj, 0);
    ctx_->yOffset = 30;  // device y is 30 twips above document y; the view is not scrolled
    Paint(0);
    ASSERT_EQ(obj->calls, 1);
    const TEXTPAR* par = ParAt(doc_, 0);
    const TEXTLINE* line = par->lines.At<TEXTLINE>(0);
    const int32_t x = CutXs(0, {2})[0];
    // The object's bottom sits on the baseline, lowered by its baselineDescent. With a top of 100,
    // an ascent of 200, no descent and 15 twips to the pixel, y is 100 - 30 + 200 - 150 = 120.
    // During the call the object then holds 150, and afterwards 120 - 70 = 50.
    const int32_t y = par->top - 30 + line->ascent - PixelsToTwipsY(10) + obj->baselineDescent;
    EXPECT_EQ(obj->at.x, x);
    EXPECT_EQ(obj->at.y, y);
    // During the call it holds window coordinates, afterwards its offset in
    // the paragraph.
    EXPECT_EQ(obj->during.x, x);
    EXPECT_EQ(obj->during.y, y + 30);
    EXPECT_EQ(obj->x, x - par->leftEdge);
    EXPECT_EQ(obj->y, y - (par->top - 30));
}

}  // namespace
