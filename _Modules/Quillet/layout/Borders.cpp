/*
 * Draws paragraph borders and horizontal rules onto a GDI device context. DrawParagraphBorder
 * selects a pen, lays one or two nested frames around the paragraph's box and then adds the shadow
 * strips. The frame and strip helpers select no pen of their own, so they must run between its
 * SelectObject calls. Border ends also depend on the global g_printCorrection. DrawStyledRule
 * works apart from these and builds its dashes and dots from short solid lines.
 */
#include "layout/Borders.h"

#include "layout/Units.h"
#include "model/Text.h"
#include "shell/EngineState.h"

// For a non-negative a this is the largest multiple of b not above it: 20 by 6 gives 18. A zero b
// returns a unchanged instead of dividing by zero.
int32_t RoundDown(int32_t a, int32_t b) { return b == 0 ? a : b * (a / b); }

// Equal x values mean a vertical line, thickened towards larger x; anything else is thickened
// towards larger y. An n of zero or less draws nothing.
void DrawThickLine(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t n) {
    const bool vertical = x1 == x2;
    for (int32_t i = 0; i < n; ++i) {
        int32_t dx = vertical ? i : 0, dy = vertical ? 0 : i;
        MoveToEx(dc, x1 + dx, y1 + dy, nullptr);
        LineTo(dc, x2 + dx, y2 + dy);
    }
}

// b is how far the frame lies outside the box, and c lengthens each side past its corners. With
// top 100, height 50, spaceBefore 10, spaceAfter 5, b 1 and yOffset 0, topY is 90 and bottomY 156.
void DrawBorderFrame(HDC dc, const TEXTPAR* par, int32_t x, int32_t yOffset, int32_t b, int32_t c) {
    const int32_t L = par->leftEdge, W = par->textWidth, T = par->top, H = par->height;
    const int32_t B = par->spaceBefore, A = par->spaceAfter, p = g_printCorrection;
    const int32_t bits = par->borders;
    const int32_t topY = T - B - b - yOffset + 1;
    const int32_t rightX = x + L + W + b;
    const int32_t bottomY = A + T + b + H - yOffset;
    const int32_t leftX = x + L - b;
    auto segment = [&](int32_t bit, int32_t xa, int32_t ya, int32_t xb, int32_t yb) {
        MoveToEx(dc, xa, ya, nullptr);
        if (bits & bit) LineTo(dc, xb, yb);
    };
    // The sides run clockwise, and p shortens each at its far end. LineTo leaves out its end
    // point, hence the extra 1. Top and bottom depend on the kBorderDraw bits, not on kBorderTop
    // and kBorderBottom.
    segment(kBorderDrawTop, leftX - c, topY, rightX + c - p + 1, topY);
    segment(kBorderRight, rightX, topY - c, rightX, bottomY + c - p + 1);
    segment(kBorderDrawBottom, rightX + c, bottomY, leftX + p - c - 1, bottomY);
    segment(kBorderLeft, leftX, bottomY + c, leftX, T + p - b - B - yOffset - c);
}

void DrawParagraphBorder(TEXT*, HDC dc, const TEXTPAR* par, int32_t xOffset, int32_t yOffset, int32_t extraWidth) {
    if (!par || !(par->borders & kBorderSides)) return;
    const int32_t bits = par->borders;
    // Multiplying before dividing keeps the fraction: 15 twips a pixel would give 45 / 4 = 11.
    HPEN pen = CreatePen(PS_SOLID, PixelsToTwipsY(1) * 3 / 4, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int32_t x = -xOffset;
    const int32_t style = (bits >> 8) & 7;
    // Offset of the outermost frame line; the shadow starts one unit beyond it.
    int32_t outer = 1;
    if (style == kBorderStyleThick) {
        DrawBorderFrame(dc, par, x, yOffset, 1, 1);
        DrawBorderFrame(dc, par, x, yOffset, 2, 0);
        outer = 2;
    } else if (style == kBorderStyleDouble) {
        // Offsets 1 and 3 leave a gap between the two lines.
        DrawBorderFrame(dc, par, x, yOffset, 1, 0);
        DrawBorderFrame(dc, par, x, yOffset, 3, 0);
        outer = 3;
    } else {
        DrawBorderFrame(dc, par, x, yOffset, 1, 0);
    }
    if (bits & kBorderShadow) {
        constexpr int32_t depth = 3;
        const int32_t L = par->leftEdge, W = par->textWidth, T = par->top, H = par->height;
        const int32_t B = par->spaceBefore, A = par->spaceAfter;
        if (bits & kBorderRight) {
            const bool boxTop = (bits & kBorderTop) && (bits & kBorderBottom) && (bits & kBorderDrawTop);
            // A box with its top drawn has its right shadow start 3 units lower; otherwise the
            // strip starts level with the space before the paragraph.
            const int32_t s = boxTop ? 3 : 0;
            const int32_t sx = x + L + W + outer + 1;
            DrawThickLine(dc, sx, T + s - B - yOffset, sx, T + A + H + depth - yOffset + 1, depth);
        }
        if (bits & kBorderDrawBottom) {
            const int32_t sy = A + T + H + outer - yOffset + 1;
            const int32_t secondCorrection = 0;
            DrawThickLine(dc, x + L + 2, sy,
                          x + L + W + outer + depth + extraWidth - g_printCorrection - secondCorrection, sy, depth);
        }
    }
    // GDI cannot delete a pen that is still selected, so the old one goes back first.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

namespace {

struct RulePiece {
    int32_t offset;  // pixels from the grid point
    int32_t length;  // pixels
    // Chooses the slack for a piece that x1 cuts into: 3 pixels for a dash, 1 for a dot.
    bool dash;
};

}  // namespace

void DrawStyledRule(HDC dc, int32_t x1, int32_t x2, int32_t y, int32_t width, int32_t style, COLORREF colour) {
    if (x1 == x2) return;
    if (x2 < x1) x1 = x2;
    // Each piece is followed by a 2-pixel gap, which the periods below include: dash-dot is 4 + 2
    // + 2 + 2 = 10. A changed piece needs its period changed too.
    static const RulePiece kDash[] = {{0, 4, true}};
    static const RulePiece kDot[] = {{0, 2, false}};
    static const RulePiece kDashDot[] = {{0, 4, true}, {6, 2, false}};
    static const RulePiece kDashDotDot[] = {{0, 4, true}, {6, 2, false}, {10, 2, false}};
    const RulePiece* pieces = nullptr;
    int32_t pieceCount = 0, periodPixels = 0;
    switch (style) {
        case PS_SOLID: break;
        case PS_DASH: pieces = kDash, pieceCount = 1, periodPixels = 6; break;
        case PS_DOT: pieces = kDot, pieceCount = 1, periodPixels = 4; break;
        case PS_DASHDOT: pieces = kDashDot, pieceCount = 2, periodPixels = 10; break;
        case PS_DASHDOTDOT: pieces = kDashDotDot, pieceCount = 3, periodPixels = 14; break;
        default: return;
    }
    HPEN pen = CreatePen(PS_SOLID, width, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    auto line = [&](int32_t from, int32_t to) {
        MoveToEx(dc, from, y, nullptr);
        LineTo(dc, to, y);
    };
    if (!pieces) {
        line(x1, x2);
    } else {
        const int32_t period = PixelsToTwipsX(periodPixels);
        // Patterns are anchored to multiples of the period, not to x1, so rules of one style that
        // meet stay in phase.
        int32_t grid = RoundDown(x1, period);
        // The period that holds x1: its dash from x1 when x1 lies at most 3
        // pixels into it; each dot from the later of x1 and its start when
        // x1 lies at most 1 pixel into it.
        for (int32_t i = 0; i < pieceCount; ++i) {
            const int32_t start = grid + PixelsToTwipsX(pieces[i].offset);
            const int32_t end = start + PixelsToTwipsX(pieces[i].length);
            const int32_t slack = PixelsToTwipsX(pieces[i].dash ? 3 : 1);
            // In pixels, a dash-dot rule from 17 has its grid point at 10: the dash is 7 pixels
            // back and skipped, but the dot at 16 is only 1 back and is drawn from 17 to 18.
            if (x1 - start > slack || start >= x2) continue;
            const int32_t from = x1 > start ? x1 : start;
            line(from, end < x2 ? end : x2);
        }
        // From the next grid point on, whole pieces while they end before
        // x2; the piece reached at the end is cut at x2.
        bool done = period <= 0;
        // A period of zero or less would never move the grid on, so done then starts true and the
        // loop is not entered.
        for (grid += period; !done; grid += period) {
            for (int32_t i = 0; i < pieceCount; ++i) {
                const int32_t start = grid + PixelsToTwipsX(pieces[i].offset);
                const int32_t end = start + PixelsToTwipsX(pieces[i].length);
                if (start >= x2) {
                    done = true;
                    break;
                }
                // For dashes with x2 at pixel 32, the piece at 24 is drawn to 28, and the one at
                // 30 would end at 34, so it is cut at 32 and the loop ends.
                if (end < x2) {
                    line(start, end);
                } else {
                    line(start, x2);
                    done = true;
                    break;
                }
            }
        }
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}
