// Line breaking and character positions of the edit control.
#include "EditLayout.h"

#include <algorithm>

namespace platform::user::edit {

int EditMetrics::NextTab(int x) const {
    if (tabStops.empty() || (tabStops.size() == 1 && tabStops[0] <= 0)) {
        const int step = std::max(1, defaultTab);
        return (x / step + 1) * step;
    }
    if (tabStops.size() == 1) return (x / tabStops[0] + 1) * tabStops[0];
    for (int stop : tabStops) {
        if (stop > x) return stop;
    }
    const int last = tabStops.back();
    const int step = std::max(1, last - tabStops[tabStops.size() - 2]);
    return last + ((x - last) / step + 1) * step;
}

int EditLayout::Advance(char c, int x) const {
    if (c == '\t') return metrics_.NextTab(x) - x;
    return metrics_.CharWidth(static_cast<unsigned char>(c));
}

int EditLayout::Measure(DWORD start, DWORD count, int x) const {
    const int x0 = x;
    const DWORD end = std::min<DWORD>(start + count, static_cast<DWORD>(text_.size()));
    for (DWORD i = start; i < end; ++i) x += Advance(text_[i], x);
    return x - x0;
}

void EditLayout::Reflow(const std::string& text, const EditMetrics& metrics, bool multiline, bool wrap, int width,
                        const Delimiter& delimiter) {
    text_ = text;
    metrics_ = metrics;
    lines_.clear();
    const DWORD len = static_cast<DWORD>(text_.size());
    if (!multiline) {
        lines_.push_back({0, len, len, false, Measure(0, len)});
        return;
    }
    DWORD start = 0;
    for (;;) {
        const size_t br = text_.find("\r\n", start);
        const DWORD end = br == std::string::npos ? len : static_cast<DWORD>(br);
        const bool hard = br != std::string::npos;
        if (wrap) {
            WrapParagraph(start, end, hard, width, delimiter);
        } else {
            lines_.push_back({start, end - start, hard ? end + 2 : end, false, Measure(start, end - start)});
        }
        if (!hard) break;
        start = end + 2;
    }
}

void EditLayout::WrapParagraph(DWORD start, DWORD end, bool hardEnd, int width, const Delimiter& delimiter) {
    auto isDelimiter = [&](DWORD pos) {
        if (delimiter) return delimiter(pos);
        return text_[pos] == ' ' || text_[pos] == '\t';
    };
    DWORD pos = start;
    for (;;) {
        // The first character that does not fit.
        DWORD k = pos;
        int x = 0;
        while (k < end) {
            const int adv = Advance(text_[k], x);
            if (x + adv > width) break;
            x += adv;
            ++k;
        }
        if (k >= end) {
            lines_.push_back({pos, end - pos, hardEnd ? end + 2 : end, false, Measure(pos, end - pos)});
            return;
        }
        DWORD cut;
        if (isDelimiter(k)) {
            // Blanks at the edge hang past it on this line.
            cut = k;
            while (cut < end && isDelimiter(cut)) ++cut;
        } else {
            cut = k;
            while (cut > pos && !isDelimiter(cut - 1)) --cut;
            if (cut == pos) cut = std::max(k, pos + 1);  // a word wider than the line breaks inside
        }
        if (cut >= end) {
            lines_.push_back({pos, end - pos, hardEnd ? end + 2 : end, false, Measure(pos, end - pos)});
            return;
        }
        lines_.push_back({pos, cut - pos, cut, true, Measure(pos, cut - pos)});
        pos = cut;
    }
}

int EditLayout::LineFromChar(DWORD pos) const {
    // The last line that starts at or before pos.
    auto it = std::upper_bound(lines_.begin(), lines_.end(), pos,
                               [](DWORD p, const EditLine& l) { return p < l.start; });
    if (it == lines_.begin()) return 0;
    return static_cast<int>(it - lines_.begin()) - 1;
}

int EditLayout::MaxWidth() const {
    int w = 0;
    for (const EditLine& l : lines_) w = std::max(w, l.width);
    return w;
}

int EditLayout::XOfChar(int line, DWORD pos) const {
    if (line < 0 || line >= LineCount()) return 0;
    const EditLine& l = lines_[static_cast<size_t>(line)];
    const DWORD p = std::clamp(pos, l.start, l.start + l.length);
    return Measure(l.start, p - l.start);
}

DWORD EditLayout::CharAtX(int line, int x) const {
    if (line < 0 || line >= LineCount()) return 0;
    const EditLine& l = lines_[static_cast<size_t>(line)];
    int cx = 0;
    DWORD end = l.start + l.length;
    // A soft break's last position is the next line's first: stop before it
    // so that a click at the end of a wrapped line stays on that line.
    if (l.soft && end > l.start) --end;
    for (DWORD i = l.start; i < end; ++i) {
        const int adv = Advance(text_[i], cx);
        if (x < cx + (adv + 1) / 2) return i;
        cx += adv;
    }
    return end;
}

}  // namespace platform::user::edit
