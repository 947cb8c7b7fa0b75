// CBorderStyle: the border of a page or section.  One of nine line styles
// (a single line, or an outer and an inner line with a gap), the sides that
// are drawn, an optional drop shadow, the outer and inner colours, and how
// far the border stands out from the text margins towards the page edge.
// All lengths are twips in the device context's logical units.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CBorderStyle : public CObject {
public:
    typedef int LINE_STYLE;        // 0-8, a row of the style table
    typedef int VISIBLE_SEGMENTS;  // 0-8, which sides are drawn

    struct LOOKUP {
        int outer;
        int gap;
        int inner;
    };

    CBorderStyle();
    CBorderStyle(const CBorderStyle& other);
    CBorderStyle& operator=(const CBorderStyle& other);

    void SetDefault();

    LINE_STYLE GetLineStyle() const { return m_lineStyle; }
    void SetLineStyle(LINE_STYLE style) { m_lineStyle = style; }
    VISIBLE_SEGMENTS GetVisibleSegments() const { return m_visibleSegments; }
    void SetVisibleSegments(VISIBLE_SEGMENTS segments) { m_visibleSegments = segments; }
    BOOL GetShadow() const { return m_bShadow; }
    void SetShadow(BOOL shadow) { m_bShadow = shadow; }
    int GetFromMargin() const { return m_nFromMargin; }
    void SetFromMargin(int distance) { m_nFromMargin = distance; }
    COLORREF GetColorOutside() const { return m_crOutside; }
    void SetColorOutside(COLORREF color) { m_crOutside = color; }
    COLORREF GetColorInside() const { return m_crInside; }
    void SetColorInside(COLORREF color) { m_crInside = color; }

    static int GetStyleCnt() { return 9; }
    static BOOL IsValidLineStyle(LINE_STYLE style) { return style >= 0 && style < GetStyleCnt(); }
    static int GetShadowWidth() { return 60; }
    static int GetMaxFromMargin() { return 10; }

    int GetBorderWidth() const { return GetBorderWidth(m_lineStyle); }
    // TRUE when the style has an inner line, whose colour can then be chosen.
    BOOL EnableInnerColor() const;

    // The rectangle on which the border's inner edge lies, between the
    // margin rectangle and the page rectangle.
    static CRect GetInnerRectStatic(const CRect& margin, const CRect& page, LINE_STYLE style, BOOL shadow,
                                    int fromMargin);
    CRect GetInnerRect(const CRect& margin, const CRect& page) const;

    void DrawBorder(CDC* pDC, const CRect& margin, const CRect& page) const;

    void AssertValid() const override {}

protected:
    static int GetBorderWidth(LINE_STYLE style);

    static const LOOKUP m_lookup[9];

    LINE_STYLE m_lineStyle;
    VISIBLE_SEGMENTS m_visibleSegments;
    BOOL m_bShadow;
    int m_nFromMargin;
    COLORREF m_crOutside;
    COLORREF m_crInside;
};
