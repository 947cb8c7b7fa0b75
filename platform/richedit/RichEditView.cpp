// What the rich-edit control shows: the fonts of its character formats,
// the formatting rectangle, positions of characters in the window,
// scrolling, the caret, the scroll bar and painting.
#include "RichEditControl.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::richedit {
namespace {

// The underline colours the high nibble of bUnderlineType picks (0 is the
// text's own colour).
constexpr COLORREF kUnderlineColors[16] = {
    0,                  RGB(0, 0, 0),       RGB(0, 0, 255),   RGB(0, 255, 255), RGB(0, 255, 0),   RGB(255, 0, 0),
    RGB(255, 0, 255),   RGB(255, 255, 0),   RGB(255, 255, 255), RGB(0, 0, 128), RGB(0, 128, 128), RGB(0, 128, 0),
    RGB(128, 0, 0),     RGB(128, 0, 128),   RGB(128, 128, 0), RGB(128, 128, 128),
};

bool Superscript(const CHARFORMAT2A& cf) { return (cf.dwEffects & CFE_SUPERSCRIPT) != 0; }
bool Subscript(const CHARFORMAT2A& cf) { return (cf.dwEffects & CFE_SUBSCRIPT) != 0; }

void FillColor(HDC hdc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(hdc, &r, b);
    DeleteObject(b);
}

// Draws one underline kind from x0 to x1 with its top at y.
void DrawUnderline(HDC hdc, int kind, int x0, int x1, int y, int thickness, COLORREF color) {
    if (x1 <= x0) return;
    int style = PS_SOLID;
    switch (kind) {
    case CFU_UNDERLINEDOTTED: style = PS_DOT; break;
    case CFU_UNDERLINEDASH: style = PS_DASH; break;
    case CFU_UNDERLINEDASHDOT: style = PS_DASHDOT; break;
    case CFU_UNDERLINEDASHDOTDOT: style = PS_DASHDOTDOT; break;
    default: break;
    }
    const int width = kind == CFU_UNDERLINETHICK ? 2 * thickness : (kind == CFU_UNDERLINEHAIRLINE ? 1 : thickness);
    HPEN pen = CreatePen(style, style == PS_SOLID ? width : 1, color);
    HGDIOBJ old = SelectObject(hdc, pen);
    auto line = [&](int yy) {
        MoveToEx(hdc, x0, yy, nullptr);
        LineTo(hdc, x1, yy);
    };
    if (kind == CFU_UNDERLINEWAVE) {
        // A zigzag two pixels high, a crest every four pixels.
        std::vector<POINT> pts;
        for (int x = x0, i = 0; x <= x1; x += 2, ++i) pts.push_back({x, y + ((i & 1) ? 0 : 2)});
        if (pts.size() >= 2) Polyline(hdc, pts.data(), static_cast<int>(pts.size()));
    } else if (kind == CFU_UNDERLINEDOUBLE) {
        line(y);
        line(y + thickness + 1);
    } else {
        line(y);
    }
    SelectObject(hdc, old);
    DeleteObject(pen);
}

}  // namespace

HFONT RichEditControl::FontOf(FormatId id) {
    MetricsOf(id);
    return fonts_[id].font;
}

const FontMetrics& RichEditControl::MetricsOf(FormatId id) {
    auto it = fonts_.find(id);
    if (it != fonts_.end()) return it->second.metrics;
    const CHARFORMAT2A& cf = text_.Format(id).cf;
    LOGFONTA lf{};
    int height = std::max(1, TwipsToPixels(cf.yHeight, ppi_));
    if (Superscript(cf) || Subscript(cf)) height = std::max(1, height * 2 / 3);
    lf.lfHeight = -height;
    lf.lfWeight = cf.wWeight ? cf.wWeight : ((cf.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL);
    if ((cf.dwEffects & CFE_BOLD) && lf.lfWeight < FW_BOLD) lf.lfWeight = FW_BOLD;
    lf.lfItalic = (cf.dwEffects & CFE_ITALIC) ? TRUE : FALSE;
    lf.lfCharSet = cf.bCharSet;
    lf.lfPitchAndFamily = cf.bPitchAndFamily;
    std::memcpy(lf.lfFaceName, cf.szFaceName, LF_FACESIZE);
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    Font f;
    f.font = CreateFontIndirectA(&lf);
    f.metrics.allCaps = (cf.dwEffects & CFE_ALLCAPS) != 0;
    f.metrics.offset = TwipsToPixels(cf.yOffset, ppi_);
    HDC dc = GetDC(hwnd_);
    if (dc) {
        HGDIOBJ old = SelectObject(dc, f.font ? static_cast<HGDIOBJ>(f.font) : GetStockObject(DEFAULT_GUI_FONT));
        INT widths[256];
        if (GetCharWidth32A(dc, 0, 255, widths))
            for (int i = 0; i < 256; ++i) f.metrics.widths[static_cast<size_t>(i)] = std::max(0, widths[i]);
        TEXTMETRICA tm{};
        if (GetTextMetricsA(dc, &tm)) {
            f.metrics.ascent = tm.tmAscent;
            f.metrics.descent = tm.tmDescent;
        }
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
    }
    // Superscript sits a third of the full height up, subscript a fifth down.
    if (Superscript(cf)) f.metrics.offset += height / 2;
    if (Subscript(cf)) f.metrics.offset -= height / 4;
    return fonts_.emplace(id, f).first->second.metrics;
}

void RichEditControl::DropFonts() {
    for (auto& [id, f] : fonts_)
        if (f.font) DeleteObject(f.font);
    fonts_.clear();
}

void RichEditControl::ResetFormatRect() {
    if (formatSet_) return;
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    // A narrow inset keeps the caret off the border.
    rc.left += 1;
    if (rc.right < rc.left) rc.right = rc.left;
    format_ = rc;
}

int RichEditControl::VisibleHeight() const { return std::max<int>(1, format_.bottom - format_.top); }

int RichEditControl::FirstLineY() const { return layout_.Line(std::min(firstLine_, layout_.LineCount() - 1)).y; }

bool RichEditControl::Wraps() const {
    return wrap_ && Multiline() && (Style() & (ES_AUTOHSCROLL | WS_HSCROLL)) == 0;
}

void RichEditControl::Relayout() {
    const bool wrap = Wraps();
    if (wrap) xOffset_ = 0;
    layout_.Reflow(
        text_, [this](FormatId id) -> const FontMetrics& { return MetricsOf(id); }, Multiline(), wrap,
        format_.right - format_.left, ppi_);
    firstLine_ = std::clamp(firstLine_, 0, layout_.LineCount() - 1);
}

POINT RichEditControl::PosOfChar(LONG pos) const {
    const int line = layout_.LineFromChar(pos);
    return POINT{format_.left - xOffset_ + layout_.XOfChar(line, pos), format_.top + layout_.Line(line).y - FirstLineY()};
}

LONG RichEditControl::CharAtPoint(POINT pt) const {
    const int y = pt.y - format_.top + FirstLineY();
    const int line = y < 0 ? std::max(0, firstLine_ - 1) : layout_.LineAtY(y);
    return layout_.CharAtX(line, pt.x - format_.left + xOffset_);
}

bool RichEditControl::ScrollToLine(int line) {
    // The last first line that still shows the end of the text.
    int maxFirst = layout_.LineCount() - 1;
    const int total = layout_.TotalHeight();
    while (maxFirst > 0 && total - layout_.Line(maxFirst - 1).y <= VisibleHeight()) --maxFirst;
    if (!Multiline()) maxFirst = 0;
    line = std::clamp(line, 0, maxFirst);
    if (line == firstLine_) return false;
    firstLine_ = line;
    UpdateScrollBars();
    Invalidate();
    PlaceCaret();
    return true;
}

void RichEditControl::ScrollCaretIntoView() {
    const LONG caret = text_.Caret();
    const int cl = layout_.LineFromChar(caret);
    if (Multiline()) {
        if (cl < firstLine_) firstLine_ = cl;
        const RichLine& l = layout_.Line(cl);
        while (firstLine_ < cl && l.y + l.height - FirstLineY() > VisibleHeight()) ++firstLine_;
    }
    // Lines that do not wrap scroll sideways to keep the caret in view.
    if (!Wraps()) {
        const int x = layout_.XOfChar(cl, caret);
        const int width = format_.right - format_.left;
        if (x < xOffset_) xOffset_ = std::max(0, x - width / 3);
        else if (x >= xOffset_ + width) xOffset_ = x - width + width / 3;
    }
}

void RichEditControl::UpdateScrollBars() {
    if (!(Style() & WS_VSCROLL)) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = std::max(0, layout_.TotalHeight() - 1);
    si.nPage = static_cast<UINT>(VisibleHeight());
    si.nPos = FirstLineY();
    SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
}

void RichEditControl::PlaceCaret() {
    if (!focused_) return;
    const int line = layout_.LineFromChar(text_.Caret());
    const int h = layout_.Line(line).height;
    DestroyCaret();
    CreateCaret(hwnd_, nullptr, 1, std::max(1, h));
    const POINT p = PosOfChar(text_.Caret());
    SetCaretPos(p.x, p.y);
    ShowCaret(hwnd_);
}

void RichEditControl::Invalidate() { InvalidateRect(hwnd_, nullptr, FALSE); }

void RichEditControl::Unfreeze() {
    if (frozen_ > 0 && --frozen_ == 0 && paintPending_) {
        paintPending_ = false;
        Invalidate();
    }
}

COLORREF RichEditControl::Background() const { return systemBackground_ ? GetSysColor(COLOR_WINDOW) : background_; }

void RichEditControl::Paint(HDC hdc, const RECT& clip) {
    FillColor(hdc, clip, Background());
    const int saved = SaveDC(hdc);
    IntersectClipRect(hdc, format_.left, format_.top, format_.right, format_.bottom);
    SetBkMode(hdc, TRANSPARENT);
    SetTextAlign(hdc, TA_BASELINE | TA_LEFT);
    const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    const bool showSel =
        text_.HasSelection() && !hideSelection_ && (focused_ || showSelection_ || (Style() & ES_NOHIDESEL));
    const LONG selStart = text_.SelStart(), selEnd = text_.SelEnd();
    const std::string& s = text_.Text();
    const int ox = format_.left - xOffset_;
    const int oy = format_.top - FirstLineY();
    for (int li = firstLine_; li < layout_.LineCount(); ++li) {
        const RichLine& l = layout_.Line(li);
        const int top = oy + l.y;
        if (top >= format_.bottom || top >= clip.bottom) break;
        if (top + l.height <= clip.top) continue;
        const int baseline = top + l.ascent;
        const LONG end = l.start + l.length;
        // A selected paragraph end shows as a little block after the line.
        if (showSel && l.paragraphEnd && end < text_.Length() && end >= selStart && end < selEnd) {
            const int x = ox + l.x + l.width;
            FillColor(hdc, RECT{x, top, x + std::max(2, l.height / 4), top + l.height}, GetSysColor(COLOR_HIGHLIGHT));
        }
        for (LONG a = l.start; a < end;) {
            const FormatId id = text_.FormatIdAt(a);
            const bool selected = showSel && a >= selStart && a < selEnd;
            LONG b = a + 1;
            while (b < end && text_.FormatIdAt(b) == id && (showSel ? (b >= selStart && b < selEnd) == selected : true))
                ++b;
            const CHARFORMAT2A& cf = text_.Format(id).cf;
            const FontMetrics& m = MetricsOf(id);
            const int x0 = ox + layout_.XOfChar(li, a);
            const int x1 = ox + (b >= end ? l.x + l.width : layout_.XOfChar(li, b));
            if (selected) FillColor(hdc, RECT{x0, top, x1, top + l.height}, GetSysColor(COLOR_HIGHLIGHT));
            else if (!(cf.dwEffects & CFE_AUTOBACKCOLOR)) FillColor(hdc, RECT{x0, top, x1, top + l.height}, cf.crBackColor);
            COLORREF color = (cf.dwEffects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : cf.crTextColor;
            if (!enabled) color = GetSysColor(COLOR_GRAYTEXT);
            if (selected) color = GetSysColor(COLOR_HIGHLIGHTTEXT);
            // The characters, each at the place the layout gave it.
            std::string run = s.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
            std::vector<INT> dx(run.size());
            for (size_t k = 0; k < run.size(); ++k) {
                const LONG p = a + static_cast<LONG>(k);
                const int next = p + 1 >= end ? l.x + l.width : layout_.XOfChar(li, p + 1);
                dx[k] = next - layout_.XOfChar(li, p);
                if (run[k] == '\t') run[k] = ' ';
            }
            if (m.allCaps) CharUpperBuffA(run.data(), static_cast<DWORD>(run.size()));
            const int y = baseline - m.offset;
            HGDIOBJ oldFont = SelectObject(hdc, FontOf(id));
            SetTextColor(hdc, color);
            ExtTextOutA(hdc, x0, y, 0, nullptr, run.data(), static_cast<UINT>(run.size()), dx.data());
            SelectObject(hdc, oldFont);
            // Underline and strikeout are drawn here, so that every kind
            // and colour of underline looks the same on every device.
            const int thickness = std::max(1, (m.ascent + m.descent) / 14);
            int kind = (cf.dwEffects & CFE_UNDERLINE) ? (cf.bUnderlineType & CFU_UNDERLINEKINDMASK) : 0;
            if ((cf.dwEffects & CFE_UNDERLINE) && kind == 0) kind = CFU_UNDERLINE;
            if (kind != 0) {
                const int index = (cf.bUnderlineType >> 4) & 0x0F;
                const COLORREF uc = index == 0 || selected ? color : kUnderlineColors[index];
                const int uy = y + std::max(1, m.descent / 2);
                if (kind == CFU_UNDERLINEWORD) {
                    // Under the words only, not the blanks between them.
                    for (LONG p = a; p < b;) {
                        while (p < b && (s[static_cast<size_t>(p)] == ' ' || s[static_cast<size_t>(p)] == '\t')) ++p;
                        LONG q = p;
                        while (q < b && s[static_cast<size_t>(q)] != ' ' && s[static_cast<size_t>(q)] != '\t') ++q;
                        if (q > p)
                            DrawUnderline(hdc, CFU_UNDERLINE, ox + layout_.XOfChar(li, p),
                                          ox + (q >= end ? l.x + l.width : layout_.XOfChar(li, q)), uy, thickness, uc);
                        p = q;
                    }
                } else {
                    DrawUnderline(hdc, kind, x0, x1, uy, thickness, uc);
                }
            }
            if (cf.dwEffects & CFE_STRIKEOUT) DrawUnderline(hdc, CFU_UNDERLINE, x0, x1, y - m.ascent / 3, thickness, color);
            a = b;
        }
    }
    RestoreDC(hdc, saved);
}

}  // namespace platform::richedit
