// What the edit control shows: font metrics, the formatting rectangle,
// positions of characters in the window, scrolling, the caret, the window
// scroll bars and painting.
#include "EditControl.h"

#include <algorithm>
#include <vector>

namespace platform::user::edit {

void EditControl::UpdateMetrics() {
    HDC dc = GetDC(hwnd_);
    if (dc) {
        HGDIOBJ old = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT));
        INT widths[256];
        if (GetCharWidth32A(dc, 0, 255, widths)) {
            for (int i = 0; i < 256; ++i) metrics_.widths[static_cast<size_t>(i)] = std::max(0, widths[i]);
        }
        TEXTMETRICA tm{};
        if (GetTextMetricsA(dc, &tm)) metrics_.lineHeight = std::max<LONG>(1, tm.tmHeight);
        // The average width the way dialog units take it: the letters of
        // the alphabet in both cases.
        SIZE sz{};
        if (GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &sz)) {
            metrics_.aveCharWidth = std::max<LONG>(1, (sz.cx / 26 + 1) / 2);
        }
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
    }
    // Tab stops are in dialog units of the control's font (a quarter of its
    // average width); by default one every 32.
    const int ave = metrics_.aveCharWidth;
    metrics_.defaultTab = 32 * ave / 4;
    metrics_.tabStops.clear();
    for (int du : tabStopsDU_) metrics_.tabStops.push_back(std::max(1, du * ave / 4));
}

void EditControl::SetMargins(UINT which, int left, int right) {
    // EC_USEFONTINFO: a narrow margin taken from the font, a third of its
    // average character width.
    const int fromFont = metrics_.aveCharWidth / 3;
    if (which & EC_LEFTMARGIN) leftMargin_ = left == EC_USEFONTINFO || left == -1 ? fromFont : std::max(0, left);
    if (which & EC_RIGHTMARGIN)
        rightMargin_ = right == EC_USEFONTINFO || right == -1 ? fromFont : std::max(0, right);
    formatSet_ = false;
    ResetFormatRect();
}

void EditControl::ResetFormatRect() {
    if (formatSet_) return;
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    rc.left += leftMargin_;
    rc.right -= rightMargin_;
    if (rc.right < rc.left) rc.right = rc.left;
    if (!Multiline()) {
        // A single line sits in the middle of a taller control.
        const int h = rc.bottom - rc.top;
        if (h > metrics_.lineHeight) rc.top += (h - metrics_.lineHeight) / 2;
        rc.bottom = rc.top + metrics_.lineHeight;
    }
    format_ = rc;
}

int EditControl::VisibleLines() const {
    return std::max(1, static_cast<int>((format_.bottom - format_.top) / std::max(1, metrics_.lineHeight)));
}

std::string EditControl::DisplayText() const {
    if (Password()) return std::string(buffer_.Length(), passwordChar_);
    return buffer_.Text();
}

void EditControl::Relayout() {
    const bool wrap = Multiline() && (Style() & (ES_AUTOHSCROLL | WS_HSCROLL)) == 0;
    EditLayout::Delimiter delimiter;
    if (wordBreak_) delimiter = [this](DWORD p) { return IsDelimiterAt(p); };
    layout_.Reflow(DisplayText(), metrics_, Multiline(), wrap, format_.right - format_.left, delimiter);
    const int maxFirst = std::max(0, layout_.LineCount() - VisibleLines());
    firstLine_ = std::clamp(firstLine_, 0, maxFirst);
}

bool EditControl::Fits(const EditLayout& layout) const {
    const DWORD style = Style();
    if (!Multiline()) {
        return (style & ES_AUTOHSCROLL) || layout.Line(0).width < format_.right - format_.left;
    }
    if (style & (ES_AUTOVSCROLL | WS_VSCROLL)) return true;
    return layout.LineCount() <= VisibleLines();
}

int EditControl::LineX(int line) const {
    const int width = format_.right - format_.left;
    const int lw = layout_.Line(line).width;
    int align = 0;
    const DWORD style = Style();
    if (lw < width) {
        if (style & ES_RIGHT) align = width - lw - 1;  // room for the caret at the end
        else if (style & ES_CENTER) align = (width - lw) / 2;
    }
    return format_.left + std::max(0, align) - xOffset_;
}

POINT EditControl::PosOfChar(DWORD pos) const {
    const int line = Multiline() ? layout_.LineFromChar(pos) : 0;
    const int x = LineX(line) + layout_.XOfChar(line, pos);
    const int y = format_.top + (line - firstLine_) * metrics_.lineHeight;
    return {x, y};
}

DWORD EditControl::CharAtPoint(POINT pt) const {
    int line = 0;
    if (Multiline()) {
        const int dy = pt.y - format_.top;
        const int h = std::max(1, metrics_.lineHeight);
        const int rel = dy >= 0 ? dy / h : -((-dy + h - 1) / h);
        line = std::clamp(firstLine_ + rel, 0, layout_.LineCount() - 1);
    }
    return layout_.CharAtX(line, pt.x - LineX(line));
}

void EditControl::ScrollCaretIntoView() {
    int line = firstLine_;
    int x = xOffset_;
    const DWORD caret = buffer_.Caret();
    const int cl = Multiline() ? layout_.LineFromChar(caret) : 0;
    if (Multiline()) {
        const int visible = VisibleLines();
        if (cl < line) line = cl;
        if (cl >= line + visible) line = cl - visible + 1;
    }
    const DWORD style = Style();
    const bool scrollsSideways = Multiline() ? (style & (ES_AUTOHSCROLL | WS_HSCROLL)) != 0
                                             : (style & ES_AUTOHSCROLL) != 0;
    if (scrollsSideways) {
        const int width = std::max(1, static_cast<int>(format_.right - format_.left));
        const int cx = layout_.XOfChar(cl, caret);
        // Past an edge the text jumps by a third of the width, as the
        // classic control does, so that typing does not scroll every key.
        if (cx < x) x = std::max(0, cx - width / 3);
        else if (cx >= x + width) x = cx - width + width / 3;
    } else {
        x = 0;
    }
    if (line != firstLine_ || x != xOffset_) {
        firstLine_ = line;
        xOffset_ = x;
        Invalidate();
        UpdateScrollBars();
    }
}

bool EditControl::ScrollTo(int line, int x) {
    line = std::clamp(line, 0, std::max(0, layout_.LineCount() - VisibleLines()));
    const DWORD style = Style();
    const bool wrap = Multiline() && (style & (ES_AUTOHSCROLL | WS_HSCROLL)) == 0;
    const int width = format_.right - format_.left;
    x = wrap ? 0 : std::clamp(x, 0, std::max(0, layout_.MaxWidth() + 1 - width));
    if (line == firstLine_ && x == xOffset_) return false;
    firstLine_ = line;
    xOffset_ = x;
    Invalidate();
    UpdateScrollBars();
    PlaceCaret();
    return true;
}

void EditControl::UpdateScrollBars() {
    const DWORD style = Style();
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    // The bars stay shown while the style has them, disabled when there is
    // nothing to scroll, so that the client area does not change size.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    if ((style & WS_VSCROLL) && Multiline()) {
        si.nMin = 0;
        si.nMax = std::max(0, layout_.LineCount() - 1);
        si.nPage = static_cast<UINT>(VisibleLines());
        si.nPos = firstLine_;
        SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
    }
    if (style & WS_HSCROLL) {
        si.nMin = 0;
        si.nMax = std::max(0, layout_.MaxWidth());
        si.nPage = static_cast<UINT>(std::max<LONG>(0, format_.right - format_.left));
        si.nPos = xOffset_;
        SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
    }
}

void EditControl::PlaceCaret() {
    if (!focused_) return;
    const POINT p = PosOfChar(buffer_.Caret());
    SetCaretPos(p.x, p.y);
}

void EditControl::Invalidate() { InvalidateRect(hwnd_, nullptr, FALSE); }

void EditControl::Paint(HDC hdc, const RECT& clip) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    const bool readOnly = ReadOnly();
    // The parent chooses the colours; a read-only or disabled control asks
    // as a static one does.
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(readOnly || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
    HBRUSH brush = nullptr;
    if (HWND parent = GetParent(hwnd_)) {
        brush = reinterpret_cast<HBRUSH>(SendMessageA(parent, readOnly || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                                      reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd_)));
    }
    if (!brush) brush = GetSysColorBrush(readOnly || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
    FillRect(hdc, &client, brush);

    const int saved = SaveDC(hdc);
    IntersectClipRect(hdc, std::max(client.left, clip.left), std::max(client.top, clip.top),
                      std::min(client.right, clip.right), std::min(client.bottom, clip.bottom));
    IntersectClipRect(hdc, format_.left, format_.top, format_.right, format_.bottom);
    SelectObject(hdc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT));
    SetBkMode(hdc, TRANSPARENT);
    const COLORREF normal = enabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    const COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    HBRUSH highlight = GetSysColorBrush(COLOR_HIGHLIGHT);

    const bool showSelection = buffer_.HasSelection() && (focused_ || (Style() & ES_NOHIDESEL));
    const DWORD selStart = showSelection ? buffer_.SelStart() : 0;
    const DWORD selEnd = showSelection ? buffer_.SelEnd() : 0;
    const std::string text = DisplayText();
    const int lh = metrics_.lineHeight;
    std::vector<INT> dx;

    auto drawRun = [&](int line, DWORD from, DWORD to, int x0, int y) {
        DWORD i = from;
        while (i < to) {
            if (text[i] == '\t') {
                ++i;
                continue;
            }
            DWORD j = i;
            while (j < to && text[j] != '\t') ++j;
            dx.clear();
            for (DWORD k = i; k < j; ++k) dx.push_back(metrics_.CharWidth(static_cast<unsigned char>(text[k])));
            ExtTextOutA(hdc, x0 + layout_.XOfChar(line, i), y, 0, nullptr, text.data() + i, j - i, dx.data());
            i = j;
        }
    };

    const int lines = Multiline() ? layout_.LineCount() : 1;
    for (int line = Multiline() ? firstLine_ : 0; line < lines; ++line) {
        const int y = format_.top + (line - firstLine_) * lh;
        if (y >= format_.bottom && Multiline()) break;
        const EditLine& l = layout_.Line(line);
        const int x0 = LineX(line);
        const DWORD a = l.start;
        const DWORD z = l.start + l.length;
        const DWORD s = std::clamp(selStart, a, z);
        const DWORD e = std::clamp(selEnd, a, z);
        SetTextColor(hdc, normal);
        drawRun(line, a, s, x0, y);
        drawRun(line, e, z, x0, y);
        if (e > s) {
            RECT r{x0 + layout_.XOfChar(line, s), y, x0 + layout_.XOfChar(line, e), y + lh};
            FillRect(hdc, &r, highlight);
            SetTextColor(hdc, highlightText);
            drawRun(line, s, e, x0, y);
        }
    }
    RestoreDC(hdc, saved);
}

}  // namespace platform::user::edit
