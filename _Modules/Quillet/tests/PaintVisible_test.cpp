// Painting the visible area of a control in a real window through the
// off-screen bracket, compared with golden images (GoldenImage.h), and the
// layout and painting passes over the visible paragraphs.
//
// How the goldens were checked by eye (each viewed whole and enlarged four
// times, pixel columns read off where a position mattered):
// - visible_area: every pixel of the 400 x 160 client area painted (none of
//   the green the window was filled with is left); "Visible area" bold
//   Times, centred on the 384-pixel paragraph width; the words that change
//   font inside ("re" + bold "sum" + "e", italic "cov" + "er") whole, their
//   pieces side by side without overlap or gap (painted with the measuring
//   device context left apart from the drawing one, those pieces pile up
//   on each other); "red" red and "blue" blue; "underlined" underlined and
//   the spaces around it not; the boxed paragraph framed on four sides from
//   its left indent (x 24) to its right indent (x 360); the grey pilcrow of
//   the empty paragraph; "Right aligned line." ending at the paragraph's
//   right edge (x 384); the long paragraph broken into three lines; the
//   Times paragraph cut by the window's bottom edge.
// - visible_area_scrolled: the view starts at the long paragraph's second
//   line ("so that scrolling ..."), its first line not shown and the second
//   not clipped; below it the third line, the Times paragraph with bold
//   "bold" and italic "italic", "Last line." and the pilcrow of the empty
//   paragraph the reader ends with; white from there to the bottom.
#include "GoldenImage.h"
#include "WindowPaintFixture.h"

#include "layout/Chunks.h"
#include "layout/HitTest.h"
#include "layout/Line.h"
#include "model/Addpar.h"
#include "model/Notify.h"

#include <string>

namespace {

// A document of paragraphs in two fonts, with words that change font in
// their middle, colours, an underline, a box, an empty paragraph, a
// right-aligned and a centred line, and a paragraph of several lines.
const char kVisibleScene[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
    "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue200;}"
    "\\paperw7200\\margl720\\margr720"
    "\\pard\\qc\\f1\\fs28\\b Visible area\\b0\\par"
    "\\pard\\f0\\fs20 Words that change font inside: re\\b sum\\b0 e, \\i cov\\i0 er letter, "
    "\\cf1 red\\cf0  and \\cf2 blue\\cf0  text, and an \\ul underlined\\ulnone  phrase.\\par"
    "\\pard\\li360\\ri360\\box\\brdrs A boxed paragraph below them.\\par"
    "\\pard\\par"
    "\\pard\\qr Right aligned line.\\par"
    "\\pard A long paragraph that wraps over several lines of the window, so that scrolling by a few lines "
    "shows its lower lines at the top of the view and the paragraphs after it come into sight.\\par"
    "\\pard\\f1\\fs24 Times 12 pt closing paragraph with \\b bold\\b0  and \\i italic\\i0  words.\\par"
    "\\pard\\f0\\fs20 Last line.\\par}";
constexpr int32_t kLongPar = 5;

class PaintVisibleTest : public WindowPaintTest {
public:
    void ReadScene() {
        ASSERT_EQ(Read(kVisibleScene), 1);
        ASSERT_GE(doc_->parCount, 8);
    }
    golden::gdi::Image Capture() const { return golden::ImageFromPixels(WindowPixels(), kWindowW, kWindowH); }
    int CountPixels(COLORREF colour) const {
        int n = 0;
        for (COLORREF c : WindowPixels()) n += c == colour;
        return n;
    }
    // Discards every paragraph's lines, as a change of the text edit mode
    // does; positions stay as they were.
    void DiscardLines() {
        for (int32_t p = 0; p < doc_->parCount; ++p) {
            PARITER it{};
            it.Init(doc_, p);
            DiscardParLines(doc_, &it);
        }
    }
    std::vector<int32_t> Tops() const {
        std::vector<int32_t> out;
        for (int32_t p = 0; p < doc_->parCount; ++p) out.push_back(ParAt(doc_, p)->top);
        return out;
    }
};

TEST_F(PaintVisibleTest, TheVisibleAreaMatchesItsGoldenPaintedDirectlyOrOffTheScreen) {
    ReadScene();
    // A window repaint paints into the window; over a (white) snapshot of
    // what lies under the control it paints into the memory device context,
    // without backgrounds, and copies the image.
    HDC screen = GetDC(nullptr);
    HBITMAP white = SolidBitmap(screen, kWindowW, kWindowH, kWhite);
    ReleaseDC(nullptr, screen);
    for (bool snapshot : {false, true}) {
        SCOPED_TRACE(snapshot);
        doc_->backgroundSnapshot = snapshot ? white : nullptr;
        doc_->snapshotWidth = PixelsToTwipsX(kWindowW);
        doc_->snapshotHeight = PixelsToTwipsY(kWindowH);
        FillWindow(kGreen);
        Repaint();
        golden::ExpectGolden(Capture(), "visible_area");
        EXPECT_EQ(g_offscreenBitmap, nullptr);
        EXPECT_EQ(doc_->memDC, nullptr);
    }
    doc_->backgroundSnapshot = nullptr;
    DeleteObject(white);
}

TEST_F(PaintVisibleTest, ABandRepaintedAloneFitsTheRestOfTheWindow) {
    ReadScene();
    Repaint();
    const golden::gdi::Image whole = Capture();
    // A band in the middle, not on a 16-pixel column: the memory image of
    // the band alone lands where the window shows it.
    HDC window = GetDC(window_);
    RECT band{37, 41, 333, 97};
    FillRectWithColour(window, &band, kGreen);
    ReleaseDC(window_, window);
    InvalidateRect(window_, &band, FALSE);
    UpdateWindow(window_);
    const golden::GoldenDiff d = golden::CompareWithGolden(Capture(), whole);
    EXPECT_EQ(d.beyond, 0) << "x " << d.box.left << "-" << d.box.right << ", y " << d.box.top << "-" << d.box.bottom;
}

TEST_F(PaintVisibleTest, ScrolledByLinesTheTopParagraphShowsFromItsFirstVisibleLine) {
    ReadScene();
    Repaint();
    const TEXTPAR* par = ParAt(doc_, kLongPar);
    ASSERT_GE(par->lines.count, 3);
    Scroll(par->top + par->lines.At<TEXTLINE>(0)->height);
    FillWindow(kGreen);
    Repaint();
    EXPECT_EQ(doc_->topPar, kLongPar);
    golden::ExpectGolden(Capture(), "visible_area_scrolled");
}

TEST_F(PaintVisibleTest, AnEmptyDocumentShowsOnlyTheBackgroundColour) {
    doc_->backColour = RGB(250, 240, 200);
    ASSERT_EQ(doc_->parCount, 0);
    FillWindow(kGreen);
    Repaint();
    EXPECT_EQ(CountPixels(RGB(250, 240, 200)), kWindowW * kWindowH);
}

TEST_F(PaintVisibleTest, AFrozenDocumentOrAnErrorAlreadySetPaintsNothing) {
    ReadScene();
    struct Case {
        int32_t writeProtect, error;
    };
    for (Case c : {Case{2, kErrNone}, Case{0, kErrNoMemory}}) {
        SCOPED_TRACE(c.writeProtect);
        doc_->writeProtect = c.writeProtect;
        FillWindow(kGreen);
        TEXTCTX ctx(control_, window_);
        ctx.AcquireDC();
        ctx.GetClipRectDoc(&ctx.clip);
        ctx.shellClip = ctx.clip;
        ctx.BeginOffscreenPaint(kOffscreenTransparentText);
        g_errorKind = c.error;
        ctx.PaintVisibleParagraphs(0);
        ctx.EndOffscreenPaint();
        // The memory image holds only its background; nothing of the text.
        int ink = 0;
        for (COLORREF px : WindowPixels()) ink += GetRValue(px) < 128 && GetGValue(px) < 128;
        EXPECT_EQ(ink, 0);
        doc_->writeProtect = 0;
        g_errorKind = kErrNone;
    }
}

TEST_F(PaintVisibleTest, WithoutADeviceContextTheErrorStateIsLeftForTheShell) {
    ReadScene();
    TEXTCTX ctx(doc_);  // bound to the document: no device context
    ctx.LayoutVisibleParagraphs();
    EXPECT_EQ(g_errorKind, kErrNoGdiMemory);
    g_errorKind = kErrNone;
    ctx.PaintVisibleParagraphs(0);
    EXPECT_EQ(g_errorKind, kErrNoGdiMemory);
}

TEST_F(PaintVisibleTest, TheLayoutPassLaysOutOnlyWhatTheClipRectangleReaches) {
    ReadScene();
    Repaint();
    DiscardLines();
    TEXTCTX ctx(control_, window_);
    ctx.AcquireDC();
    // From the boxed paragraph down to the first paragraph at or below the
    // bottom, which is laid out too.
    const int32_t top = ParAt(doc_, 2)->top + 1, bottom = ParAt(doc_, 4)->top + 1;
    ctx.clip = RECT{0, top, 6000, bottom};
    ctx.LayoutVisibleParagraphs();
    for (int32_t p = 0; p < doc_->parCount; ++p) {
        const bool laidOut = ParAt(doc_, p)->layoutFlags & kParLinesValid;
        EXPECT_EQ(laidOut, p >= 2 && p <= 5) << p;
    }
    EXPECT_EQ(doc_->firstDirtyTop, kNoParagraph);
}

TEST_F(PaintVisibleTest, TheLayoutPassKeepsTheViewOnTheTextOnlyWhenItWasLowerBefore) {
    ReadScene();
    Repaint();
    struct Case {
        int32_t previous;
        int32_t expected;
    };
    // The document height is recorded 1000 twips short, so the pass finds
    // the document 1000 twips taller.
    for (Case c : {Case{1500, 2000}, Case{1000, 1000}, Case{0, 1000}}) {
        SCOPED_TRACE(c.previous);
        Scroll(1000);
        doc_->layoutPassScroll = c.previous;
        const int32_t height = doc_->docHeight;
        doc_->docHeight = height - 1000;
        doc_->firstDirtyTop = 0;
        control_->SetModifiedFlag(TRUE);
        TEXTCTX ctx(control_, window_);
        ctx.AcquireDC();
        ctx.GetClipRectDoc(&ctx.clip);
        ctx.LayoutVisibleParagraphs();
        EXPECT_EQ(doc_->docHeight, height);
        EXPECT_EQ(doc_->vScroll, c.expected);
        EXPECT_EQ(control_->GetControlData()->vPosition, c.expected);
        EXPECT_EQ(doc_->layoutPassScroll, c.expected);
        EXPECT_TRUE(control_->IsModified());
    }
}

TEST_F(PaintVisibleTest, ParagraphsLaidOutWhilePaintedEndWithTheirPositionsFixed) {
    ReadScene();
    Repaint();
    const std::vector<int32_t> placed = Tops();
    // Lines discarded and every paragraph piled on the first: painting lays
    // them out one by one and places them.
    DiscardLines();
    for (int32_t p = 1; p < doc_->parCount; ++p) ParAt(doc_, p)->top = ParAt(doc_, 0)->top;
    doc_->firstDirtyTop = kNoParagraph;
    TEXTCTX ctx(control_, window_);
    ctx.AcquireDC();
    ctx.GetClipRectDoc(&ctx.clip);
    ctx.shellClip = ctx.clip;
    ctx.BeginOffscreenPaint(kOffscreenTransparentText);
    ctx.PaintVisibleParagraphs(0);
    ctx.EndOffscreenPaint();
    EXPECT_EQ(Tops(), placed);
    FillWindow(kGreen);
    Repaint();
    golden::ExpectGolden(Capture(), "visible_area");
}

TEST_F(PaintVisibleTest, TypingRepaintsTheParagraphThroughTheBracketAsAWindowRepaintDoes) {
    ReadScene();
    Repaint();
    for (int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        control_->SetRunMode(mode);
        TEXTCTX ctx(control_, window_);
        ctx.AcquireDC();
        doc_->cursor = doc_->selStart = doc_->selEnd = doc_->anchor = TEXTPOS{2, 2, nullptr};
        ctx.InsertString(mode == 2 ? "newly " : "typed ", 15, 0, nullptr, 0);
        EXPECT_EQ(ctx.savedWindowDC, nullptr);
        EXPECT_EQ(doc_->memDC, nullptr);
        const golden::gdi::Image typed = Capture();
        Repaint();
        const golden::GoldenDiff d = golden::CompareWithGolden(typed, Capture());
        EXPECT_EQ(d.beyond, 0) << "x " << d.box.left << "-" << d.box.right << ", y " << d.box.top << "-"
                               << d.box.bottom;
    }
}

}  // namespace
