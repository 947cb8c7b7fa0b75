/*
 * Computes where a page border lies and paints it. A style number selects a row of widths, and the
 * row's total, plus the shadow if there is one, is kept free between the margins and the page edge
 * when GetInnerRect places the border. DrawBorder starts from that rectangle, protects the content
 * on screen, then paints the shadow and after it the outer and inner lines. The setters store
 * style and segment values unchecked, so they are tested where they are used.
 */
#include "BorderStyle.h"

#include <uisupport/SaveDC.h>

// Each row is outer, gap, inner. The first three are single lines; row 5, for example, is 20 + 20
// + 60, a border 100 wide.
const CBorderStyle::LOOKUP CBorderStyle::m_lookup[9] = {
    {20, 0, 0},   {40, 0, 0},   {60, 0, 0},   {20, 20, 20}, {20, 20, 40},
    {20, 20, 60}, {40, 20, 20}, {40, 20, 40}, {40, 20, 60},
};

namespace {

struct Sides {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};

Sides SidesOf(CBorderStyle::VISIBLE_SEGMENTS segments) {
    Sides s;
    switch (segments) {
    case 0: s.left = s.right = s.top = s.bottom = true; break;
    case 1: s.left = s.top = true; break;
    case 2: s.right = s.top = true; break;
    case 3: s.right = s.bottom = true; break;
    case 4: s.left = s.bottom = true; break;
    case 5: s.top = s.bottom = true; break;
    case 6: s.top = true; break;
    case 7: s.bottom = true; break;
    case 8: s.left = true; break;
    default: break;  // any other value draws no side
    }
    return s;
}

// One line of the border along the chosen sides of r, clockwise from the
// top, each side a straight line.
void DrawFrameLine(CDC* dc, const CRect& r, const Sides& sides, int width, COLORREF color) {
    CPen pen(PS_INSIDEFRAME, width, color);
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    const struct {
        bool drawn;
        POINT from;
        POINT to;
    } segments[] = {
        {sides.top, {r.left, r.top}, {r.right, r.top}},
        {sides.right, {r.right, r.top}, {r.right, r.bottom}},
        {sides.bottom, {r.right, r.bottom}, {r.left, r.bottom}},
        {sides.left, {r.left, r.bottom}, {r.left, r.top}},
    };
    for (const auto& s : segments) {
        if (!s.drawn)
            continue;
        dc->MoveTo(s.from);
        dc->LineTo(s.to);
    }
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

}  // namespace

CBorderStyle::CBorderStyle() { SetDefault(); }

// A new field has to be added both here and in the assignment operator.
CBorderStyle::CBorderStyle(const CBorderStyle& other)
    : CObject(),
      m_lineStyle(other.m_lineStyle),
      m_visibleSegments(other.m_visibleSegments),
      m_bShadow(other.m_bShadow),
      m_nFromMargin(other.m_nFromMargin),
      m_crOutside(other.m_crOutside),
      m_crInside(other.m_crInside) {}

CBorderStyle& CBorderStyle::operator=(const CBorderStyle& other) {
    m_lineStyle = other.m_lineStyle;
    m_visibleSegments = other.m_visibleSegments;
    m_bShadow = other.m_bShadow;
    m_nFromMargin = other.m_nFromMargin;
    m_crOutside = other.m_crOutside;
    m_crInside = other.m_crInside;
    return *this;
}

void CBorderStyle::SetDefault() {
    m_lineStyle = 0;
    m_visibleSegments = 0;
    m_bShadow = FALSE;
    m_nFromMargin = 5;
    m_crOutside = 0;
    m_crInside = 0;
}

int CBorderStyle::GetBorderWidth(LINE_STYLE style) {
    // An invalid style has no row; it draws nothing and takes no room.
    if (!IsValidLineStyle(style))
        return 0;
    const LOOKUP& row = m_lookup[style];
    return row.outer + row.gap + row.inner;
}

BOOL CBorderStyle::EnableInnerColor() const {
    return IsValidLineStyle(m_lineStyle) && m_lookup[m_lineStyle].inner > 0;
}

// fromMargin moves each edge from the margin (0) towards the page edge (10). With 1440 units
// between them, style 0 and no shadow, 1440 - 20 leaves 1420 of room, and 5 moves the edge out by
// 710. A value of 10 would leave exactly the 20 that the line needs.
CRect CBorderStyle::GetInnerRectStatic(const CRect& margin, const CRect& page, LINE_STYLE style, BOOL shadow,
                                       int fromMargin) {
    int w = style < 0 ? 0 : GetBorderWidth(style);
    if (shadow)
        w += GetShadowWidth();
    // A margin narrower than the border gives no room, and the edge then stays on the margin
    // instead of moving inwards.
    auto room = [](int space) { return space < 0 ? 0 : space; };
    int left = room(margin.left - page.left - w);
    int right = room(page.right - margin.right - w);
    int top = room(margin.top - page.top - w);
    int bottom = room(page.bottom - margin.bottom - w);
    const int most = GetMaxFromMargin();
    return CRect(margin.left - fromMargin * left / most, margin.top - fromMargin * top / most,
                 margin.right + fromMargin * right / most, margin.bottom + fromMargin * bottom / most);
}

CRect CBorderStyle::GetInnerRect(const CRect& margin, const CRect& page) const {
    return GetInnerRectStatic(margin, page, m_lineStyle, m_bShadow, m_nFromMargin);
}

void CBorderStyle::DrawBorder(CDC* pDC, const CRect& margin, const CRect& page) const {
    if (!pDC || !IsValidLineStyle(m_lineStyle))
        return;
    // Has to precede the clip cut, which no other line here undoes.
    kvuilib100::CSaveDC saved(pDC);
    const Sides sides = SidesOf(m_visibleSegments);
    CRect inner = GetInnerRect(margin, page);

    // On screen nothing of the border may paint into the content: the inner
    // rectangle, one device pixel in from its edge, is cut from the clip.
    if (!pDC->IsPrinting()) {
        CRect content = inner;
        pDC->LPtoDP(&content);
        // A mapping that flips an axis leaves the corners swapped, and deflating would then
        // enlarge the rectangle.
        content.NormalizeRect();
        content.DeflateRect(1, 1);
        pDC->DPtoLP(&content);
        pDC->ExcludeClipRect(&content);
    }

    const LOOKUP& row = m_lookup[m_lineStyle];
    // Style 8 is 40, 20, 60: half is 30, so the two paths lie 30 and 90 units out from the inner
    // edge.
    const int half = row.inner / 2;
    // The centre lines of the two lines: the inner one half its width out
    // from the inner edge, the outer one beyond it by its width and the gap.
    CRect outer = inner;
    outer.InflateRect(row.outer + row.gap + half, row.outer + row.gap + half);
    inner.InflateRect(half, half);

    if (m_bShadow && (sides.bottom || sides.right)) {
        const int width = GetShadowWidth();
        // 90 for a width of 60: the bottom bar starts that far in from the left, and the right bar
        // that far down from the top.
        const int indent = width * 3 / 2;
        CPen pen(PS_INSIDEFRAME, 0, RGB(0, 0, 0));
        CPen* oldPen = pDC->SelectObject(&pen);
        CGdiObject* oldBrush = pDC->SelectStockObject(BLACK_BRUSH);
        if (sides.bottom)
            pDC->Rectangle(outer.left + indent, outer.bottom, outer.right + width, outer.bottom + width);
        if (sides.right)
            pDC->Rectangle(outer.right, outer.top + indent, outer.right + width, outer.bottom + width);
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
    }
    if (row.outer > 0)
        DrawFrameLine(pDC, outer, sides, row.outer, m_crOutside);
    // A single-line style has an inner width of 0, and a pen of width 0 would still draw a line
    // one pixel wide.
    if (row.inner > 0)
        DrawFrameLine(pDC, inner, sides, row.inner, m_crInside);
}
