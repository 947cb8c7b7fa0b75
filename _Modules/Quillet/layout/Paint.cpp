// Paragraph painting on the screen: line backgrounds, the text of each line
// segment by segment at the widths layout measured (shadow and highlight
// effects, underline, colour), the marks of soft line breaks and page
// breaks, embedded objects, the mark of an empty paragraph, and then the
// selection highlight and the paragraph's borders.
#include "layout/Paint.h"

#include "formats/ExtObj.h"
#include "layout/Borders.h"
#include "layout/Line.h"
#include "layout/Offscreen.h"
#include "layout/RunFonts.h"
#include "layout/SegmentWalk.h"
#include "layout/TextOut.h"
#include "layout/Units.h"
#include "model/FontRec.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// PaintParagraph drives the drawing: it makes sure the paragraph is laid out, skips what lies
// outside the context's paint area, and hands each remaining line to the segment walker, whose
// callback picks a helper by chunk kind. Positions are kept in document units and become drawing
// coordinates by subtracting the context's xOffset and yOffset. The colour, text, effect and
// underline helpers also serve the print painter, so a change to them shows on paper too.
// RepaintEditedParagraph wraps the painter for one paragraph, with an offscreen bracket around it
// and the context's area and clips put back afterwards.
constexpr COLORREF kPaintSilver = RGB(192, 192, 192);

// The logical height of n device pixels on the device context.
int32_t PaintDeviceDy(HDC dc, int n) {
    // Two points are converted and subtracted so that the mapping's origin cancels out. The result
    // is negative where the mapping's y axis runs against the device's.
    POINT p[2] = {{0, 0}, {0, n}};
    DPtoLP(dc, p, 2);
    return p[1].y - p[0].y;
}

// The silver pilcrow of an empty paragraph, sized by the paragraph height.
void DrawEmptyParagraphMark(HDC dc, int32_t x, int32_t y, int32_t h) {
    HBRUSH brush = CreateSolidBrush(kPaintSilver);
    HPEN pen = CreatePen(PS_SOLID, PixelsToTwipsY(1), kPaintSilver);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        MoveToEx(dc, x1, y1, nullptr);
        LineTo(dc, x2, y2);
    };
    // With h = 240 the stems stand at x + 60 and x + 120 and run from y + 200 up to y + 40; the
    // top bar then reaches x + 180.
    line(x + h / 4, y + 5 * h / 6, x + h / 4, y + h / 6);
    line(x + h / 2, y + 5 * h / 6, x + h / 2, y + h / 6);
    line(x + h / 4, y + h / 6, x + 3 * h / 4, y + h / 6);
    // The bowl: the left half of the ellipse, cut from its top middle
    // round to its bottom middle.
    Chord(dc, x, y + h / 6, x + h / 2, y + 5 * h / 9, x + h / 4, y + h / 6, x + h / 4, y + 5 * h / 9);
    // The old objects go back first, because a pen or brush must not be deleted while it is
    // selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// The light-grey return arrow of a soft line break in single-line mode.
void DrawLineBreakArrow(HDC dc, int32_t x, int32_t w, int32_t baseline, int32_t ascent, int32_t descent) {
    HGDIOBJ stock = GetStockObject(LTGRAY_BRUSH);
    LOGBRUSH info{};
    // The pen takes the stock brush's own colour so that shaft and head match; silver stands in
    // when the brush can't be queried.
    COLORREF colour = GetObjectA(stock, sizeof info, &info) ? info.lbColor : kPaintSilver;
    HPEN pen = CreatePen(PS_SOLID, PixelsToTwipsY(1), colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, stock);
    // With w = 200, ascent = 180 and descent = 50, the shaft runs 50 above the baseline to x +
    // 150, then rises to 135 above it, the smaller of 135 and 150. The head spans 0 to 100 above
    // the baseline, centred on the shaft.
    const int32_t y1 = baseline - descent;
    MoveToEx(dc, x, y1, nullptr);
    LineTo(dc, x + 3 * w / 4, y1);
    LineTo(dc, x + 3 * w / 4, baseline - std::min(3 * ascent / 4, 3 * descent));
    const POINT head[3] = {{x, y1}, {x + 2 * w / 5, baseline - 2 * descent}, {x + 2 * w / 5, baseline}};
    Polygon(dc, head, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// The page-break mark: a silver rule three pixels above the baseline across
// the whole width, and " Page Break " centred on the control's window.
void DrawPageBreakMark(HDC dc, HWND window, const TEXT* doc, int32_t baseline) {
    HPEN pen = CreatePen(PS_SOLID, PixelsToTwipsY(1), kPaintSilver);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int32_t ruleY = baseline - PixelsToTwipsY(3);
    MoveToEx(dc, 0, ruleY, nullptr);
    LineTo(dc, 32000, ruleY);
    SelectObject(dc, oldPen);
    DeleteObject(pen);

    // The document's stored client width serves only when there is no window or its rectangle
    // can't be read.
    int32_t windowPixels = doc->clientWidth;
    RECT client{};
    if (window && GetClientRect(window, &client)) windowPixels = client.right - client.left;
    HFONT font = CreatePageBreakFont(dc);
    HGDIOBJ oldFont = SelectObject(dc, font);
    const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
    // An opaque background lets the label's cell cover the rule drawn before it, so the line does
    // not run through the words.
    const int oldMode = SetBkMode(dc, OPAQUE);
    const UINT oldAlign = SetTextAlign(dc, TA_BASELINE | TA_CENTER);
    static const char kLabel[] = " Page Break ";
    TextOutA(dc, PixelsToTwipsX(windowPixels) / 2, baseline, kLabel, static_cast<int>(sizeof kLabel - 1));
    SetTextAlign(dc, oldAlign);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

// The object of an object chunk asked to paint itself; its x and y hold its
// offset from the paragraph's origin before and after, window coordinates
// during the call.
void PaintChunkObject(TEXTCTX* ctx, const TEXTPAR* par, EXTOBJ* object, int32_t x, int32_t lineTop,
                      int32_t ascent, const FONTREC* rec, int32_t centring) {
    if (!object) return;
    RECT r{};
    object->GetRect(&r);
    const int32_t height = PixelsToTwipsY(r.bottom - r.top);
    // The object's bottom edge sits on the baseline, raised by subSup and lowered by the object's
    // own baselineDescent; its height is subtracted to get the top.
    const int32_t y = centring + lineTop + ascent - (rec ? rec->subSup : 0) - height + object->baselineDescent;
    // Adding the scroll offset back leaves an offset that scrolling does not change. For a segment
    // at 500 with leftEdge 300 and xOffset 100, x is 400 and the offset is 400 - 200 = 200.
    const int32_t offsetX = x - (par->leftEdge - ctx->xOffset);
    const int32_t offsetY = y - (par->top - ctx->yOffset);
    const int32_t origin = ctx->data ? ctx->data->hOrigin : 0;
    const int32_t windowX = x + ctx->xOffset - origin;
    const int32_t windowY = y + ctx->yOffset - ctx->text->vScroll;
    object->x = windowX;
    object->y = windowY;
    // The saved state keeps whatever the object selects or maps from reaching the segments drawn
    // after it.
    int saved = SaveDC(ctx->hdc);
    const int painted = object->PaintAt(ctx->hdc, x, y);
    RestoreDC(ctx->hdc, saved);
    // A zero answer from PaintAt leads to the second way: the object's window is placed first,
    // then the object is drawn through DrawAt.
    if (!painted) {
        saved = SaveDC(ctx->hdc);
        object->PlaceWindow(ctx->hwnd, windowX, windowY);
        object->DrawAt(ctx->hdc, x, y, nullptr);
        RestoreDC(ctx->hdc, saved);
    }
    object->x = offsetX;
    object->y = offsetY;
}

}  // namespace

// Answers the run value, not a COLORREF; callers pass it through ResolveRunColour. A paragraph
// without colour runs gives 0.
int32_t ParColourAt(const TEXTPAR* par, int32_t c) {
    if (par->colourRuns.count <= 0) return 0;
    const TEXTRUN* run = RunAtIndex(&par->colourRuns, RunIndexAt(&par->colourRuns, c));
    return run ? run->value : 0;
}

// Capitals are made in a copy, byte for byte, so the paragraph's text stays as typed and the count
// still matches the segment's. The cast to unsigned char is needed because toupper is undefined
// for negative values other than EOF.
std::string SegmentText(const TEXTPAR* par, const SEGMENT& s, const FONTREC* rec) {
    std::string chars(par->text + s.start, static_cast<size_t>(s.end - s.start));
    if (rec && rec->allCaps)
        for (char& ch : chars) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return chars;
}

// Bits 8 to 15 hold the two copy distances and the low byte only their colours, so 0x0034 has no
// effect while 0x0134 has one.
bool HasTextEffects(const FONTREC* rec) {
    const int32_t shadow = rec ? rec->shadow : 0;
    return shadow != 0 && shadow != kNotGiven && (shadow & 0xFF00) != 0;
}

// Draws up to two displaced copies and then the text itself on top. A shadow of 0x2134 gives n = 1
// in table colour 4, down and to the right, and m = 2 in table colour 3, up and to the left.
void DrawSegmentText(HDC dc, HDC measure, const TEXT* doc, const TEXTPAR* par, const SEGMENT& s, int32_t x,
                     int32_t baseline, const FONTREC* rec, int32_t colourValue) {
    const std::string chars = SegmentText(par, s, rec);
    const int32_t count = static_cast<int32_t>(chars.size());
    const int oldMode = GetBkMode(dc);
    if (HasTextEffects(rec)) {
        const int32_t shadow = rec->shadow;
        const int32_t n = (shadow >> 8) & 0xF, m = (shadow >> 12) & 0xF;
        if (n) {
            SetTextColor(dc, kFixedColourTable[shadow & 0xF]);
            DrawTextRun(dc, measure, x + n, baseline + n, chars.data(), count, 0, 0, rec, nullptr);
            // After the first copy the background must be transparent, or the next drawing's text
            // cell would wipe that copy out.
            SetBkMode(dc, TRANSPARENT);
        }
        if (m) {
            SetTextColor(dc, kFixedColourTable[(shadow >> 4) & 0xF]);
            DrawTextRun(dc, measure, x - m, baseline - m, chars.data(), count, 0, 0, rec, nullptr);
            SetBkMode(dc, TRANSPARENT);
        }
        // The run's colour is put back for the text itself, and also because the line painters set
        // the colour only when it changes and count on finding it still selected.
        SetTextColor(dc, ResolveRunColour(doc, colourValue));
    }
    DrawTextRun(dc, measure, x, baseline, chars.data(), count, 0, 0, rec, nullptr);
    SetBkMode(dc, oldMode);
}

// Called for each segment in line order, since the pen state carries from one to the next: whether
// a rule is running, its offset, its chunk and its end.
void DrawSegmentUnderline(HDC dc, UNDERLINEPEN* ul, const UNDERLINEPLACE& at, const TEXT* doc, const SEGMENT& s,
                          int32_t x, const FONTREC* rec, int32_t colourValue) {
    const int32_t code = rec ? rec->underline : 0;
    const int32_t subSup = rec ? rec->subSup : 0;
    // Text set below the baseline gets no underline. Forgetting the pen here makes the next
    // underlined segment start afresh.
    if ((code & 0xFF00) == 0 || subSup < 0) {
        ul->remembered = false;
        ul->offset = 0;
        return;
    }
    const UNDERLINESTYLE style = DecodeUnderline(code);
    // A rule that starts on raised text follows it, but drops to the baseline once a segment with
    // another offset joins. Offsets 60, 0, 60 in a row give 60, 0, 0, so the rule does not climb
    // again.
    const int32_t offset = ul->remembered && ul->offset != subSup ? 0 : subSup;
    ul->offset = offset;
    int32_t y, second, thickness;
    if (at.print) {
        // On a printer the lines keep the twip position and are a little
        // thinner than a screen pixel.
        const int32_t base = at.baseline - offset;
        y = base + PixelsToTwipsY(2) - PixelsToTwipsY(1) / 2;
        second = base + PixelsToTwipsY(4) - PixelsToTwipsY(1) / 3;
        thickness = PixelsToTwipsY(1) * 4 / 5;
    } else {
        // On the screen the upper position is rounded to a whole pixel so that neighbouring
        // segments land on the same row. The single rule lies two device pixels below it, and a
        // double one uses both.
        second = PixelsToTwipsY(TwipsToPixelsY(at.baseline - offset));
        y = second + PaintDeviceDy(dc, 2);
        thickness = PixelsToTwipsY(1);
    }
    // Inside one chunk the rule goes on from where the last piece ended, leaving neither gap nor
    // overlap between segments.
    const int32_t from = ul->remembered && ul->chunk == s.chunkOnLine ? ul->endX : x;
    int32_t to = x + s.width;
    // On a justified line the chunk's last segment also covers the widened gap after it: x = 1000,
    // width 300 and perGap 40 end at 1341. Chunks up to the last tab are left out.
    if (s.endsChunk && s.chunkOnLine > at.line->lastTabChunk && at.justified && at.line->chunkCount != 1)
        to += at.perGap + 1;
    to = std::min(to, at.rightEdge);
    const COLORREF colour = ResolveRunColour(doc, colourValue);
    DrawStyledRule(dc, from, to, y, thickness, style.penStyle, colour);
    if (style.doubled) DrawStyledRule(dc, from, to, second, thickness, style.penStyle, colour);
    ul->remembered = true;
    ul->chunk = s.chunkOnLine;
    ul->endX = to;
}

// The height is 81/720 of the device's pixels per inch: 96 gives 10.8, rounded to 11. The negative
// lfHeight asks for character height rather than cell height, and abs makes the sign independent
// of the mapping. The caller deletes the font.
HFONT CreatePageBreakFont(HDC dc) {
    const int pixels = MulDiv(81, GetDeviceCaps(dc, LOGPIXELSY), 720);
    LOGFONTA lf{};
    lf.lfHeight = -std::abs(PaintDeviceDy(dc, pixels));
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(lf.lfFaceName, "Arial");
    return CreateFontIndirectA(&lf);
}

// Uses the display metrics, and 0 when the run has no font record; the line-break arrow takes its
// proportions from this and FontDescent.
int32_t FontAscent(const TEXT* doc, const TEXTRUN* run) {
    const FONTREC* rec = RunFontRecord(doc, run);
    return rec ? rec->displayAscent : 0;
}

int32_t FontDescent(const TEXT* doc, const TEXTRUN* run) {
    const FONTREC* rec = RunFontRecord(doc, run);
    return rec ? rec->displayDescent : 0;
}

// A code of -1 is read as 1024, which gives pen style 0 and a single rule. 2304 gives (2 - 1) = 1
// with bit 8 set, so style 1 drawn double.
UNDERLINESTYLE DecodeUnderline(int32_t code) {
    if (code == -1) code = 1024;
    return UNDERLINESTYLE{((code >> 10) & 0xF) - 1, (code & 0x100) != 0};
}

// Changes the point in place; DocFromDevice is the exact inverse. With yOffset 3000, document y
// 3200 becomes 200.
void TEXTCTX::DocToDevice(POINT* point) const {
    point->x -= xOffset;
    point->y -= yOffset;
}

void TEXTCTX::DocFromDevice(POINT* point) const {
    point->x += xOffset;
    point->y += yOffset;
}

void TEXTCTX::RepaintSelectionInParagraph(int32_t parIndex) {
    TEXT* doc = text;
    if (!doc || TextPosEqual(doc->selStart, doc->selEnd)) return;
    // Relies on selStart coming before selEnd. For a selection from paragraph 2, character 5 to
    // paragraph 4, character 3, the ranges are 5 to the end, the whole of paragraph 3, and 0 to 3.
    if (parIndex < doc->selStart.par || parIndex > doc->selEnd.par) return;
    const int32_t from = parIndex == doc->selStart.par ? doc->selStart.chr : 0;
    const int32_t to = parIndex == doc->selEnd.par ? doc->selEnd.chr : kParEnd;
    InvertSelectionInParagraph(parIndex, from, to);
}

// In flags, the low four bits let waiting input interrupt, 0x10 leaves out the selection, and any
// of bits 4 to 7 leaves out the background fill. Answers 0 without a document or paragraph, or
// when a laid-out paragraph lies outside the paint area, else 1, even where nothing was drawn.
int TEXTCTX::PaintParagraph(int32_t parIndex, int32_t charLimit, int flags) {
    TEXT* doc = text;
    if (!doc) return 0;
    if (!hdc && hwnd) AcquireDC();
    HDC dc = hdc;
    // Text over a snapshot or a bitmap picture keeps what lies behind it.
    if (doc->backgroundSnapshot || HasBitmapBackground(doc)) flags |= 0x20;
    const int32_t centring = GetCenteringOffset();
    // Write protection 2 is what the page table sets while the document is laid out for print. The
    // test must precede EnsureLayout, so that a screen repaint does not lay out anything in that
    // time.
    if (doc->writeProtect == 2 || !dc) return 1;
    PARITER it{};
    it.Init(doc, parIndex);
    TEXTPAR* par = it.Par();
    if (!par) return 0;
    const bool laidOut = EnsureLayout(&it) != 0;
    par = it.Par();
    const int32_t areaBottom = paintTop + paintHeight;
    if (laidOut) {
        // Touching edges count as outside: with paintTop 1000, a paragraph at 400 of height 600 is
        // skipped.
        if (par->top + par->height <= paintTop || par->top >= areaBottom) return 0;
        if (doc->backgroundSnapshot && doc->snapshotRefresh) return 1;
    }
    // Must follow the snapshot and bitmap test above, which adds 0x20 and so turns the fill off.
    const bool fill = (flags & 0xF0) == 0;
    const COLORREF background = doc->backColour;
    auto fillBand = [&](int32_t top, int32_t bottom) {
        if (!fill) return;
        // The band spans the paint area's width rather than the text's, so remains of longer,
        // older text are covered as well.
        RECT band{paintLeft - xOffset, top, paintLeft + paintWidth - xOffset + 1, bottom};
        FillRectWithColour(dc, &band, background);
    };

    if (laidOut && (!par->text || par->charCount == 0)) {
        const int32_t x = EmptyLineStart(par, doc->caret.width);
        fillBand(par->top - yOffset, par->top + par->height + centring - yOffset + 1);
        if (!doc->singleLineEdit) DrawEmptyParagraphMark(dc, x - xOffset, par->top - yOffset, par->height);
    } else if (laidOut) {
        // Lines above the paint area are passed by their heights alone.
        LINEPLACE place;
        place.top = par->top;
        const int32_t lineCount = par->lines.count;
        while (place.index < lineCount) {
            const TEXTLINE* line = ParLineAt(par, place.index);
            if (place.top + line->height >= paintTop) break;
            place = NextLinePlace(par, place);
        }
        // Advances come from the reference device when there is one, so that characters keep to
        // the widths of a layout made against it.
        HDC measure = doc->refDC ? doc->refDC : dc;
        const int32_t rightEdge = par->leftEdge + par->textWidth - xOffset;
        for (; place.index < lineCount; place = NextLinePlace(par, place)) {
            const TEXTLINE* line = ParLineAt(par, place.index);
            // The limit is compared with a line's first character, so lines are painted whole:
            // with lines starting at 0, 40 and 80, a limit of 50 paints the first two.
            if (place.top > areaBottom || line->firstChar >= charLimit) break;
            const int32_t lineTop = place.top - yOffset;
            fillBand(lineTop, lineTop + line->height + centring + 1);
            const LINESTART start = AlignedLineStart(par, place.index);
            // A paragraph's last line is not stretched, nor is one whose last tab alignment is 1
            // or 2.
            const bool justified = par->Align() == 3 && place.index < lineCount - 1 && line->lastTabAlign != 1 &&
                                   line->lastTabAlign != 2;
            int32_t colourValue = ParColourAt(par, line->firstChar);
            SetTextColor(dc, ResolveRunColour(doc, colourValue));
            UNDERLINEPEN ul;
            WalkLineSegments(this, par, place, nullptr, 0, [&](const SEGMENT& s) {
                const int32_t x = s.x - xOffset;
                const FONTREC* rec = RunFontRecord(doc, s.fontRun);
                const int32_t segColour = ParColourAt(par, s.start);
                if (segColour != colourValue) {
                    colourValue = segColour;
                    SetTextColor(dc, ResolveRunColour(doc, colourValue));
                }
                // The font has to be selected before the text is drawn, because neighbouring
                // segments may belong to different font runs.
                SelectRunFont(s.fontRun);
                const int32_t extraTop = rec ? rec->spaceAbove : 0;
                const int32_t baseline0 = centring + extraTop + lineTop + line->ascent;
                const int32_t subSup = rec ? rec->subSup : 0;
                const int kind = s.chunk->Kind();
                if (kind == kChunkLineBreak && doc->singleLineEdit)
                    DrawLineBreakArrow(dc, x, s.width, baseline0, FontAscent(doc, s.fontRun),
                                       FontDescent(doc, s.fontRun));
                if (kind == kChunkText) {
                    DrawSegmentText(dc, measure, doc, par, s, x, baseline0 - subSup, rec, colourValue);
                } else if (kind == kChunkPageBreak) {
                    DrawPageBreakMark(dc, hwnd, doc, baseline0);
                } else if (kind == kChunkObject) {
                    PaintChunkObject(this, par, s.chunk->object, x, lineTop, line->ascent, rec, centring);
                }

                // Runs for every kind of segment, so an underline can carry across chunks that are
                // not text, and a segment without one ends it.
                DrawSegmentUnderline(dc, &ul, UNDERLINEPLACE{line, justified, start.perGap, rightEdge, baseline0, false},
                                     doc, s, x, rec, colourValue);
                return true;
            });

            // Give way to waiting input after a line when asked to.
            MSG waiting{};
            // The message is only looked at and stays in the queue. The test follows a finished
            // line, so at least one line is painted before each interruption.
            if ((flags & 0xF) && hwnd && PeekMessageA(&waiting, hwnd, 0, 0, PM_NOREMOVE | PM_NOYIELD)) {
                const int32_t bottom = place.top + line->height;
                // The altered paintHeight is also the signal by which RepaintEditedParagraph
                // learns that painting stopped early.
                paintHeight = bottom - yOffset;
                RECT* pending = &doc->pendingRepaint;
                pending->top = bottom;
                // A remainder of one unit or less is not worth resuming: with a pending bottom of
                // 2000, stopping at 1998 keeps the paragraph pending, while 1999 clears the
                // rectangle.
                if (bottom < pending->bottom - 1) {
                    doc->pendingRepaintPar = parIndex;
                } else {
                    doc->pendingRepaintPar = -1;
                    pending->bottom = 0;
                    pending->top = 0;
                }
                break;
            }
        }
    }

    // Comes after the line loop, since the line backgrounds and text would otherwise cover the
    // highlight. An interrupted paint gets here too.
    if (!(flags & 0x10)) RepaintSelectionInParagraph(parIndex);
    DrawParagraphBorder(doc, dc, par, xOffset, yOffset, 0);
    // The bottom edge and shadow of the paragraph above lie a few twips
    // above this paragraph's first line, mostly in the same row of device
    // pixels, which the line backgrounds just covered: that border is
    // drawn again.
    if (fill && laidOut && parIndex > 0) DrawParagraphBorder(doc, dc, ParAt(doc, parIndex - 1), xOffset, yOffset, 0);
    return 1;
}

// Answers 1 when painting ran to its end, and 0 when input interrupted it or there was no
// paragraph or device context.
int RepaintEditedParagraph(TEXTCTX* ctx, int32_t parIndex, int paintFlags, int bracketFlags) {
    TEXT* doc = ctx->text;
    const TEXTPAR* par = doc ? ParAt(doc, parIndex) : nullptr;
    if (!par) return 0;
    if (!ctx->hdc && ctx->hwnd) ctx->AcquireDC();
    if (!ctx->hdc) return 0;
    const int32_t saved[4] = {ctx->paintTop, ctx->paintLeft, ctx->paintHeight, ctx->paintWidth};
    const RECT savedClip = ctx->clip, savedShellClip = ctx->shellClip;
    const int32_t origin = ctx->data ? ctx->data->hOrigin : 0;
    // The paragraph's band across the view, inside the device context's
    // clip box.
    ctx->shellClip = RECT{0, par->top, std::max(doc->docWidth, PixelsToTwipsX(doc->clientWidth) + origin),
                          par->top + par->height};
    ctx->GetClipRectDoc(&ctx->clip);
    ctx->BeginOffscreenPaint(bracketFlags);
    // Read after the bracket opens and compared before it closes, so that only a change made by
    // PaintParagraph counts.
    const int32_t height = ctx->paintHeight;
    ctx->PaintParagraph(parIndex, kParEnd, paintFlags);
    // Painting that gave way to waiting input leaves the rest of the band to
    // the window's next repaint.
    const bool whole = ctx->paintHeight == height;
    ctx->EndOffscreenPaint();
    // The caller's area and clips go back even after an interrupted paint; what remains to be
    // painted is recorded in the document, not in the context.
    ctx->paintTop = saved[0];
    ctx->paintLeft = saved[1];
    ctx->paintHeight = saved[2];
    ctx->paintWidth = saved[3];
    ctx->clip = savedClip;
    ctx->shellClip = savedShellClip;
    return whole ? 1 : 0;
}
