// Line breaking and character positions of the rich-edit control.
#include "RichLayout.h"

#include <algorithm>

namespace platform::richedit {
namespace {

// Where a tab that starts at `x` ends: the paragraph's stops, then every
// `every` twips.
int NextTab(int x, const PARAFORMAT2& pf, int ppi, LONG everyTwips) {
    for (int i = 0; i < pf.cTabCount && i < MAX_TAB_STOPS; ++i) {
        const int stop = TwipsToPixels(pf.rgxTabs[i] & 0x00FFFFFF, ppi);
        if (stop > x) return stop;
    }
    const int every = std::max(1, TwipsToPixels(everyTwips, ppi));
    return (x / every + 1) * every;
}

}  // namespace

int FontMetrics::Width(unsigned char c) const {
    if (allCaps) {
        char s[2] = {static_cast<char>(c), 0};
        CharUpperA(s);
        c = static_cast<unsigned char>(s[0]);
    }
    return widths[c];
}

void RichLayout::Reflow(const RichText& text, const MetricsOf& metrics, bool multiline, bool wrap, int width,
                        int ppi) {
    const std::string& s = text.Text();
    const LONG len = text.Length();
    lines_.clear();
    charX_.assign(s.size(), 0);
    charW_.assign(s.size(), 0);
    int y = 0;
    LONG pStart = 0;
    int para = 0;
    while (true) {
        LONG pEnd = pStart;
        while (pEnd < len && s[static_cast<size_t>(pEnd)] != '\r') ++pEnd;
        const PARAFORMAT2& pf = text.Para(std::min(para, text.ParagraphCount() - 1)).pf;
        const int startIndent = TwipsToPixels(pf.dxStartIndent, ppi);
        const int rightIndent = TwipsToPixels(pf.dxRightIndent, ppi);
        const int restIndent = startIndent + TwipsToPixels(pf.dxOffset, ppi);
        bool firstLine = true;
        LONG lineStart = pStart;
        y += TwipsToPixels(pf.dySpaceBefore, ppi);
        do {
            const int indent = firstLine ? startIndent : restIndent;
            const int avail = std::max(1, width - indent - rightIndent);
            int x = 0;
            LONG lastBreak = -1;  // the position after the last blank seen
            LONG i = lineStart;
            LONG lineEnd = pEnd;
            for (; i < pEnd; ++i) {
                const unsigned char c = static_cast<unsigned char>(s[static_cast<size_t>(i)]);
                const FontMetrics& m = metrics(text.FormatIdAt(i));
                const int w = c == '\t' ? NextTab(x, pf, ppi, defaultTab_) - x : m.Width(c);
                if (multiline && wrap && x + w > avail && i > lineStart && c != ' ') {
                    lineEnd = lastBreak > lineStart ? lastBreak : i;
                    break;
                }
                charX_[static_cast<size_t>(i)] = x;
                charW_[static_cast<size_t>(i)] = w;
                x += w;
                if (c == ' ' || c == '\t') lastBreak = i + 1;
            }
            RichLine line;
            line.start = lineStart;
            line.length = lineEnd - lineStart;
            line.paragraphEnd = lineEnd == pEnd;
            line.next = line.paragraphEnd ? (pEnd < len ? pEnd + 1 : len) : lineEnd;
            // Height: the tallest font on the line (its paragraph end's
            // font, or the insertion font, on an empty line).
            int ascent = 0, descent = 0;
            auto take = [&](FormatId id) {
                const FontMetrics& m = metrics(id);
                ascent = std::max(ascent, m.ascent + std::max(0, m.offset));
                descent = std::max(descent, m.descent - std::min(0, m.offset));
            };
            for (LONG k = lineStart; k < lineEnd; ++k) take(text.FormatIdAt(k));
            if (line.length == 0) take(pEnd < len ? text.FormatIdAt(pEnd) : text.FormatForInsertAt(pEnd));
            // The width that counts for alignment leaves out trailing blanks.
            LONG shownEnd = lineEnd;
            while (shownEnd > lineStart && s[static_cast<size_t>(shownEnd - 1)] == ' ') --shownEnd;
            int shownWidth = 0;
            for (LONG k = lineStart; k < shownEnd; ++k) shownWidth += charW_[static_cast<size_t>(k)];
            for (LONG k = lineStart; k < lineEnd; ++k) line.width += charW_[static_cast<size_t>(k)];
            // Characters after the break are measured again on the next line.
            line.x = indent;
            if (pf.wAlignment == PFA_RIGHT) line.x += std::max(0, avail - shownWidth);
            else if (pf.wAlignment == PFA_CENTER) line.x += std::max(0, (avail - shownWidth) / 2);
            line.ascent = ascent;
            line.height = ascent + descent;
            line.y = y;
            y += line.height;
            lines_.push_back(line);
            firstLine = false;
            lineStart = lineEnd;
        } while (lineStart < pEnd);
        y += TwipsToPixels(pf.dySpaceAfter, ppi);
        if (pEnd >= len) break;
        pStart = pEnd + 1;
        ++para;
        if (!multiline) break;
    }
    if (lines_.empty()) lines_.push_back(RichLine{});
}

int RichLayout::LineFromChar(LONG pos) const {
    for (size_t i = 0; i + 1 < lines_.size(); ++i)
        if (pos < lines_[i + 1].start) return static_cast<int>(i);
    return LineCount() - 1;
}

int RichLayout::LineAtY(int y) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (y < lines_[i].y + lines_[i].height) return static_cast<int>(i);
    return LineCount() - 1;
}

int RichLayout::TotalHeight() const { return lines_.back().y + lines_.back().height; }

int RichLayout::MaxWidth() const {
    int w = 0;
    for (const RichLine& l : lines_) w = std::max(w, l.x + l.width);
    return w;
}

int RichLayout::XOfChar(int line, LONG pos) const {
    const RichLine& l = Line(std::clamp(line, 0, LineCount() - 1));
    if (pos < l.start) return l.x;
    if (pos >= l.start + l.length) return l.x + l.width;
    return l.x + charX_[static_cast<size_t>(pos)];
}

LONG RichLayout::CharAtX(int line, int x) const {
    const RichLine& l = Line(std::clamp(line, 0, LineCount() - 1));
    const int rel = x - l.x;
    LONG end = l.start + l.length;
    // A wrapped line's last blank belongs to it, but the caret stays before
    // the next line's first character only at a paragraph end.
    if (!l.paragraphEnd && l.length > 0) --end;
    for (LONG p = l.start; p < end; ++p) {
        const int mid = charX_[static_cast<size_t>(p)] + charW_[static_cast<size_t>(p)] / 2;
        if (rel < mid) return p;
    }
    return end;
}

}  // namespace platform::richedit
