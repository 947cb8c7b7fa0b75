// The units the text object model moves and measures by, over the
// control's text: characters, words (where Ctrl+arrows stop), lines of the
// layout, paragraphs and the whole story; and finding a string.
#pragma once
#include "RichEditControl.h"

namespace platform::richedit {

// A set of characters to move over or up to: the characters of a string,
// or character types as a mask of the C1_ bits (upper 1, lower 2, digit 4,
// space 8, punctuation 0x10, control 0x20, blank 0x40, hex digit 0x80,
// letter 0x100).
class CharSet {
public:
    // E_INVALIDARG for anything but a string or a whole number.
    static HRESULT From(const VARIANT* v, CharSet& out);
    bool Has(char c) const;

private:
    std::string chars_;
    LONG types_ = 0;
};

class TextUnits {
public:
    TextUnits(const RichEditControl& control) : c_(control) {}

    static bool Supported(LONG unit);
    // Whether a unit starts (or the story ends) at `pos`.
    bool IsBoundary(LONG unit, LONG pos) const;
    // The nearest boundary after `pos` (the story's end at most), and before
    // it (0 at least).
    LONG Next(LONG unit, LONG pos) const;
    LONG Previous(LONG unit, LONG pos) const;
    // Moves `pos` by `count` units; answers how many it passed.  A position
    // inside a unit first goes to that unit's edge, which counts as one.
    LONG Move(LONG unit, LONG count, LONG& pos) const;

    // How many characters from `pos` on (before it when `count` < 0), at
    // most |count|, are in the set (`until`: are not; `found` then tells
    // whether one in the set follows within reach).
    LONG Span(const CharSet& set, LONG pos, LONG count, bool until, bool& found) const;

    // Where `what` occurs between `from` and `to` (the whole match inside),
    // first from the start (forward) or from the end; -1 when nowhere.
    LONG Find(const std::string& what, LONG from, LONG to, bool forward, LONG flags) const;

private:
    bool MatchesAt(const std::string& what, LONG pos, LONG flags) const;
    const RichEditControl& c_;
};

}  // namespace platform::richedit
