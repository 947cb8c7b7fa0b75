// The layout of the edit control's text: where lines break (hard breaks
// at "\r\n", soft breaks where word wrap puts them) and where each
// character sits horizontally, with tabs expanded.  It measures with a
// table of character widths, so the same numbers serve drawing (each
// character is drawn at the position measured here) and hit testing.
#pragma once
#include <platform/export.h>
#include <windef.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::user::edit {

struct PLATFORM_API EditMetrics {
    std::array<int, 256> widths{};  // advance of each Windows-1252 character
    int lineHeight = 16;
    int aveCharWidth = 7;          // the font's average width (dialog units, margins)
    std::vector<int> tabStops;     // pixels from the line's left; empty: every defaultTab
    int defaultTab = 56;

    // Fills `widths` with one width for every character (tests, fixed fonts).
    void SetFixedWidth(int w) { widths.fill(w); aveCharWidth = w; defaultTab = 8 * w; }
    // Where a tab that starts at `x` ends.  One stop repeats; after the last
    // of several stops, tabs go on at the spacing of the last two.
    int NextTab(int x) const;
    int CharWidth(unsigned char c) const { return widths[c]; }
};

struct EditLine {
    DWORD start = 0;   // first character
    DWORD length = 0;  // characters shown (a soft break's trailing spaces included)
    DWORD next = 0;    // first character of the following line
    bool soft = false; // ends in a soft break (word wrap)
    int width = 0;     // pixels
};

class PLATFORM_API EditLayout {
public:
    // Whether a character is a word delimiter (EM_SETWORDBREAKPROC's
    // WB_ISDELIMITER); by default the blank and the tab.
    using Delimiter = std::function<bool(DWORD pos)>;

    // Lays the text out.  A single-line control has one line holding all
    // of its text; a multi-line control breaks at every "\r\n" and, with
    // `wrap`, wherever a line would pass `width` pixels: after the last
    // delimiter that fits (blanks past the edge stay on the line), or
    // within a word longer than the whole width.
    void Reflow(const std::string& text, const EditMetrics& metrics, bool multiline, bool wrap, int width,
                const Delimiter& delimiter = {});

    int LineCount() const { return static_cast<int>(lines_.size()); }
    const EditLine& Line(int i) const { return lines_[static_cast<size_t>(i)]; }
    const std::vector<EditLine>& Lines() const { return lines_; }
    // The line holding `pos` (a position at a soft break is the next
    // line's start); past the end, the last line.
    int LineFromChar(DWORD pos) const;
    // The widest line (horizontal scrolling range).
    int MaxWidth() const;

    // Pixels from the line's left edge to the character at `pos` (clamped
    // to the line), tabs expanded.
    int XOfChar(int line, DWORD pos) const;
    // The caret position nearest to `x` pixels from the line's left edge.
    DWORD CharAtX(int line, int x) const;
    // The width of `count` characters from `start` when the first of them
    // begins at `x` (tabs depend on where they start).
    int Measure(DWORD start, DWORD count, int x = 0) const;

private:
    // Copies of what the layout was made from, so that it stays valid on
    // its own.
    std::string text_;
    EditMetrics metrics_;
    std::vector<EditLine> lines_{EditLine{}};
    int Advance(char c, int x) const;
    void WrapParagraph(DWORD start, DWORD end, bool hardEnd, int width, const Delimiter& delimiter);
};

}  // namespace platform::user::edit
