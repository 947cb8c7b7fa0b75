// The layout of the rich-edit control's text: where lines break (at each
// paragraph end and, with word wrap, after the last blank that fits) and
// where each character sits, measured with the widths of each character's
// own font.  Coordinates are pixels from the formatting rectangle's
// top-left corner, before scrolling.
#pragma once
#include "RichText.h"

#include <array>
#include <functional>
#include <vector>

namespace platform::richedit {

// Twips (1/1440 inch) at a resolution of `ppi` pixels per inch.
inline int TwipsToPixels(LONG twips, int ppi) { return static_cast<int>(static_cast<long long>(twips) * ppi / 1440); }

// What the layout needs to know of one character format's font.
struct FontMetrics {
    std::array<int, 256> widths{};  // advance of each Windows-1252 character
    int ascent = 12;
    int descent = 3;
    int offset = 0;   // baseline raise (yOffset) in pixels
    bool allCaps = false;
    int Width(unsigned char c) const;
};

struct RichLine {
    LONG start = 0;    // first character
    LONG length = 0;   // characters shown (trailing blanks of a wrapped line included, the paragraph end not)
    LONG next = 0;     // first character of the following line
    bool paragraphEnd = false;  // ends at a paragraph end (or the end of the text)
    int y = 0;         // top
    int height = 0;
    int ascent = 0;    // baseline below the top
    int x = 0;         // left edge of the first character (indent and alignment)
    int width = 0;     // of the characters shown
};

class RichLayout {
public:
    using MetricsOf = std::function<const FontMetrics&(FormatId)>;

    // Lays the text out in a rectangle `width` pixels wide (`twipsToPx`
    // converts paragraph indents and spacing).  A single-line control has
    // one line.
    void Reflow(const RichText& text, const MetricsOf& metrics, bool multiline, bool wrap, int width,
                int pixelsPerInch);

    // The distance of the tab stops after a paragraph's own (half an inch
    // unless set).
    LONG DefaultTab() const { return defaultTab_; }
    void SetDefaultTab(LONG twips) { defaultTab_ = twips; }

    int LineCount() const { return static_cast<int>(lines_.size()); }
    const RichLine& Line(int i) const { return lines_[static_cast<size_t>(i)]; }
    // The line holding `pos`; a position at a wrap point belongs to the
    // following line; past the end, the last line.
    int LineFromChar(LONG pos) const;
    // The line at `y` (clamped to the first and last line).
    int LineAtY(int y) const;
    int TotalHeight() const;
    int MaxWidth() const;

    // The left edge of the character at `pos` on its line (the line's end
    // for a position past its characters).
    int XOfChar(int line, LONG pos) const;
    // The caret position nearest to `x` on a line.
    LONG CharAtX(int line, int x) const;

private:
    std::vector<RichLine> lines_{RichLine{}};
    LONG defaultTab_ = 720;
    std::vector<int> charX_;  // each character's left edge, relative to its line's x
    std::vector<int> charW_;  // each character's advance (tabs expanded)
};

}  // namespace platform::richedit
