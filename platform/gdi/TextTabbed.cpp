// TabbedTextOut and GetTabbedTextExtent: a line split at its tabs, each
// piece placed at the next tab stop from the tab origin and drawn with
// ExtTextOut.
#include "TextSupport.h"

#include <winbase.h>
#include <winuser.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace platform::gdi {

TabStops MakeTabStops(int count, const INT* positions, int defaultInterval) {
    TabStops tabs;
    tabs.interval = std::max(1, defaultInterval);
    if (count <= 0 || !positions) return tabs;
    if (count == 1) {
        if (positions[0] != 0) tabs.interval = std::abs(positions[0]);
        return tabs;
    }
    tabs.stops.assign(positions, positions + count);
    return tabs;
}

int TabStops::NextStop(int x, bool& rightAligned) const {
    rightAligned = false;
    for (int stop : stops) {
        if (std::abs(stop) > x) {
            rightAligned = stop < 0;
            return std::abs(stop);
        }
    }
    // Past the explicit stops (or without any): the next multiple of the
    // interval.
    const long long n = static_cast<long long>(std::floor(static_cast<double>(x) / interval)) + 1;
    return static_cast<int>(std::clamp<long long>(n * interval, INT32_MIN, INT32_MAX));
}

namespace {

template <class Ch>
std::vector<TabSegment> Layout(const DeviceContext& dc, const FontInstance& font, std::basic_string_view<Ch> line,
                               const TabStops& tabs, int originOffset, int* width) {
    std::vector<TabSegment> segments;
    int x = 0;
    size_t begin = 0;
    bool first = true;
    while (true) {
        size_t end = line.find(Ch('\t'), begin);
        if (end == std::basic_string_view<Ch>::npos) end = line.size();
        TabSegment s;
        s.begin = begin;
        s.end = end;
        s.width = LogicalTextExtent(dc, font, line.substr(begin, end - begin)).cx;
        if (first) {
            s.x = 0;
        } else {
            bool right = false;
            const int stop = tabs.NextStop(x + originOffset, right) - originOffset;
            // Right-aligned stops end the piece on the stop, never before
            // where the previous piece ended.
            s.x = right ? std::max(x, stop - s.width) : stop;
        }
        x = s.x + s.width;
        segments.push_back(s);
        first = false;
        if (end >= line.size()) break;
        begin = end + 1;
    }
    if (width) *width = x;
    return segments;
}

// TabbedTextOut: the whole line aligns on the reference point by the DC's
// horizontal alignment; each piece is drawn left-aligned at its stop with
// the DC's vertical alignment.  Under TA_UPDATECP the line starts at the
// current position, which then moves past it.
template <class Ch>
LONG TabbedOut(HDC hdc, int x, int y, const Ch* text, int count, int nTabs, const INT* tabs, int origin) {
    auto dc = LookupDC(hdc);
    if (!dc) return 0;
    if (count < 0 || (count > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto font = FontOf(*dc);
    if (!font) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const std::basic_string_view<Ch> line(count > 0 ? text : nullptr, static_cast<size_t>(count));
    const TEXTMETRICA tm = LogicalTextMetrics(*dc, *font);
    const TabStops stops = MakeTabStops(nTabs, tabs, 8 * tm.tmAveCharWidth);
    const UINT align = dc->state.textAlign;
    const bool updateCp = (align & TA_UPDATECP) != 0;
    const POINT start = updateCp ? dc->state.currentPos : POINT{x, y};
    // Tabs expand from the tab origin wherever the line ends up.
    int width = 0;
    std::vector<TabSegment> segments = Layout(*dc, *font, line, stops, start.x - origin, &width);
    int left = start.x;
    const UINT horizontal = align & (TA_LEFT | TA_RIGHT | TA_CENTER);
    if (horizontal == TA_RIGHT) left -= width;
    else if (horizontal == TA_CENTER) left -= width / 2;
    if (horizontal != TA_LEFT) segments = Layout(*dc, *font, line, stops, left - origin, &width);
    // In OPAQUE mode the gaps the tabs leave are background too.
    const bool opaque = dc->state.bkMode == OPAQUE;
    const int yDir = TextScaleOf(*dc).yUp ? -1 : 1;
    int cellTop = start.y;
    switch (align & (TA_TOP | TA_BOTTOM | TA_BASELINE)) {
    case TA_BASELINE:
        cellTop -= yDir * tm.tmAscent;
        break;
    case TA_BOTTOM:
        cellTop -= yDir * tm.tmHeight;
        break;
    default:
        break;
    }
    bool ok = true;
    {
        ScopedTextAlign scoped(*dc, align & (TA_TOP | TA_BOTTOM | TA_BASELINE));
        int previousEnd = 0;
        for (const TabSegment& s : segments) {
            if (opaque && s.x > previousEnd) {
                const RECT gap{left + previousEnd, cellTop, left + s.x, cellTop + yDir * tm.tmHeight};
                ok = FillTextRect(*dc, gap, dc->state.bkColor) && ok;
            }
            previousEnd = s.x + s.width;
            if (s.end == s.begin && segments.size() > 1) continue;
            ok = ExtTextOutOn(*dc, left + s.x, start.y, 0, nullptr, line.substr(s.begin, s.end - s.begin), nullptr) &&
                 ok;
        }
    }
    if (updateCp) {
        if (horizontal == TA_LEFT) dc->state.currentPos.x = start.x + width;
        else if (horizontal == TA_RIGHT) dc->state.currentPos.x = start.x - width;
    }
    if (!ok) return 0;
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(tm.tmHeight)));
}

template <class Ch>
DWORD TabbedExtent(HDC hdc, const Ch* text, int count, int nTabs, const INT* tabs) {
    auto dc = LookupDC(hdc);
    if (!dc) return 0;
    if (count < 0 || (count > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto font = FontOf(*dc);
    if (!font) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const std::basic_string_view<Ch> line(count > 0 ? text : nullptr, static_cast<size_t>(count));
    const TEXTMETRICA tm = LogicalTextMetrics(*dc, *font);
    int width = 0;
    Layout(*dc, *font, line, MakeTabStops(nTabs, tabs, 8 * tm.tmAveCharWidth), 0, &width);
    return MAKELONG(static_cast<WORD>(width), static_cast<WORD>(tm.tmHeight));
}

}  // namespace

std::vector<TabSegment> LayoutTabbed(const DeviceContext& dc, const FontInstance& font, std::string_view line,
                                     const TabStops& tabs, int originOffset, int* width) {
    return Layout(dc, font, line, tabs, originOffset, width);
}

std::vector<TabSegment> LayoutTabbed(const DeviceContext& dc, const FontInstance& font, std::u16string_view line,
                                     const TabStops& tabs, int originOffset, int* width) {
    return Layout(dc, font, line, tabs, originOffset, width);
}

ScopedTextAlign::ScopedTextAlign(DeviceContext& dc, UINT align) : dc_(dc), saved_(dc.state.textAlign) {
    if (align == saved_) return;
    dc_.state.textAlign = align;
    if (dc_.sink) dc_.sink->SetTextAlign(align);
}

ScopedTextAlign::~ScopedTextAlign() {
    if (dc_.state.textAlign == saved_) return;
    dc_.state.textAlign = saved_;
    if (dc_.sink) dc_.sink->SetTextAlign(saved_);
}

}  // namespace platform::gdi

using namespace platform::gdi;

extern "C" {

LONG WINAPI TabbedTextOutA(HDC hdc, int x, int y, LPCSTR lpString, int chCount, int nTabPositions,
                           const INT* lpnTabStopPositions, int nTabOrigin) {
    return TabbedOut(hdc, x, y, lpString, chCount, nTabPositions, lpnTabStopPositions, nTabOrigin);
}

LONG WINAPI TabbedTextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int chCount, int nTabPositions,
                           const INT* lpnTabStopPositions, int nTabOrigin) {
    return TabbedOut(hdc, x, y, lpString, chCount, nTabPositions, lpnTabStopPositions, nTabOrigin);
}

DWORD WINAPI GetTabbedTextExtentA(HDC hdc, LPCSTR lpString, int chCount, int nTabPositions,
                                  const INT* lpnTabStopPositions) {
    return TabbedExtent(hdc, lpString, chCount, nTabPositions, lpnTabStopPositions);
}

DWORD WINAPI GetTabbedTextExtentW(HDC hdc, LPCWSTR lpString, int chCount, int nTabPositions,
                                  const INT* lpnTabStopPositions) {
    return TabbedExtent(hdc, lpString, chCount, nTabPositions, lpnTabStopPositions);
}

}  // extern "C"
