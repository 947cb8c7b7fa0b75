// The tooltip window's look: a one-pixel frame around the text on the info
// background (COLOR_INFOBK, COLOR_INFOTEXT unless the program set colours),
// the margins of TTM_SETMARGIN, one line or, after TTM_SETMAXTIPWIDTH,
// word-wrapped lines that also break at "\n" and "\r\n".  TTS_BALLOON tips
// are drawn the same way, as plain rectangles.
#include "ToolTipState.h"

namespace platform::comctl::tooltip {
namespace {

// Frame and the inner padding between the frame and the text.
constexpr int kFrame = 1;
constexpr int kPadX = 2;
constexpr int kPadY = 1;

HFONT FontOf(const ToolTipState& s) { return s.font ? s.font : DefaultControlFont(); }

}  // namespace

UINT TextFormat(HWND tip, const ToolTipState& s) {
    UINT format = DT_LEFT | DT_TOP | DT_EXPANDTABS;
    if (GetWindowLongA(tip, GWL_STYLE) & TTS_NOPREFIX) format |= DT_NOPREFIX;
    format |= s.maxWidth >= 0 ? DT_WORDBREAK : DT_SINGLELINE;
    return format;
}

void AdjustRect(const ToolTipState& s, bool larger, RECT& r) {
    const int left = kFrame + kPadX + s.margin.left, right = kFrame + kPadX + s.margin.right;
    const int top = kFrame + kPadY + s.margin.top, bottom = kFrame + kPadY + s.margin.bottom;
    if (larger) {
        r.left -= left;
        r.top -= top;
        r.right += right;
        r.bottom += bottom;
    } else {
        r.left += left;
        r.top += top;
        r.right -= right;
        r.bottom -= bottom;
    }
}

SIZE BubbleSize(HWND tip, const ToolTipState& s, const std::string& text) {
    HDC dc = GetDC(tip);
    RECT r{0, 0, 0, 0};
    if (dc) {
        HGDIOBJ old = SelectObject(dc, FontOf(s));
        if (s.maxWidth >= 0) {
            RECT outer{0, 0, s.maxWidth, 0};
            AdjustRect(s, false, outer);
            r.right = outer.right > outer.left ? outer.right - outer.left : 1;
        }
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, TextFormat(tip, s) | DT_CALCRECT);
        SelectObject(dc, old);
        ReleaseDC(tip, dc);
    }
    AdjustRect(s, true, r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void PaintTip(HWND tip, HDC dc) {
    ToolTipState* s = StateOf(tip);
    if (!s || !dc) return;
    RECT client{};
    GetClientRect(tip, &client);
    const std::string text = s->shownText;
    const Tool* tool = s->shown >= 0 && s->shown < static_cast<int>(s->tools.size()) ? &s->tools[s->shown] : nullptr;

    NMTTCUSTOMDRAW cd{};
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = client;
    cd.uDrawFlags = TextFormat(tip, *s);
    HWND owner = tool ? tool->hwnd : nullptr;
    const UINT_PTR id = tool ? tool->id : 0;
    auto customDraw = [&](DWORD stage) -> DWORD {
        if (!owner) return CDRF_DODEFAULT;
        cd.nmcd.dwDrawStage = stage;
        cd.nmcd.hdr.hwndFrom = tip;
        cd.nmcd.hdr.idFrom = id;
        cd.nmcd.hdr.code = NM_CUSTOMDRAW;
        return static_cast<DWORD>(SendMessageA(owner, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&cd)));
    };

    const COLORREF bk = s->background, fg = s->textColor;
    HFONT font = FontOf(*s);
    const DWORD answer = customDraw(CDDS_PREPAINT);
    if (!(answer & CDRF_SKIPDEFAULT)) {
        HBRUSH back = CreateSolidBrush(bk);
        FillRect(dc, &client, back);
        DeleteObject(back);
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
        FrameRect(dc, &client, frame);
        DeleteObject(frame);
        RECT textRect = client;
        AdjustRect(*s, false, textRect);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, fg);
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect, cd.uDrawFlags);
        SelectObject(dc, oldFont);
    }
    if (answer & CDRF_NOTIFYPOSTPAINT) customDraw(CDDS_POSTPAINT);
}

}  // namespace platform::comctl::tooltip
