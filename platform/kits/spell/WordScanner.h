// The words of a text: runs of letters and digits, with the apostrophes and
// hyphens that stand between two of them.
#pragma once
#include <cstddef>
#include <string_view>

namespace platform::spell {

class CharSet;

struct TextWord {
    size_t start = 0;
    size_t length = 0;
};

// The first word starting at or after `position`; a position inside a word
// goes on to the next one.  False when no word is left.
bool NextWord(std::string_view text, size_t position, const CharSet& cs, TextWord& word);

}  // namespace platform::spell
