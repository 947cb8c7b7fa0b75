// The units the text object model moves and measures by, over the
// control's text: characters, words (where Ctrl+arrows stop), lines of the
// layout, paragraphs and the whole story; and finding a string.
#pragma once
#include "RichEditControl.h"

namespace platform::richedit {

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

    // Where `what` occurs between `from` and `to` (the whole match inside),
    // first from the start (forward) or from the end; -1 when nowhere.
    LONG Find(const std::string& what, LONG from, LONG to, bool forward, LONG flags) const;

private:
    bool MatchesAt(const std::string& what, LONG pos, LONG flags) const;
    const RichEditControl& c_;
};

}  // namespace platform::richedit
