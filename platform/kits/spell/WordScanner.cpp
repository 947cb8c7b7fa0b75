/*
 * Finds the next word of a text in one forward pass over its bytes, with the character set
 * deciding what is a letter, digit or apostrophe.
 */
#include "WordScanner.h"

#include "CharSet.h"

namespace platform::spell {

namespace {

bool IsWordChar(const CharSet& cs, unsigned char c) { return cs.IsLetter(c) || cs.IsDigit(c); }

bool IsJoiner(const CharSet& cs, unsigned char c) { return c == '-' || cs.IsApostrophe(c); }

}  // namespace

bool NextWord(std::string_view text, size_t position, const CharSet& cs, TextWord& word) {
    auto at = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    size_t i = position;
    // Looks back up to two bytes: in "well-known" the "k" is inside a word, as a hyphen and a
    // letter precede it, while in "-known" it starts one.
    if (i > 0 && i < text.size() && IsWordChar(cs, at(i)) &&
        (IsWordChar(cs, at(i - 1)) || (IsJoiner(cs, at(i - 1)) && i >= 2 && IsWordChar(cs, at(i - 2))))) {
        // Inside a word: skip the rest of it.
        while (i < text.size() &&
               (IsWordChar(cs, at(i)) ||
                (IsJoiner(cs, at(i)) && i + 1 < text.size() && IsWordChar(cs, at(i + 1)))))
            ++i;
    }
    while (i < text.size() && !IsWordChar(cs, at(i))) ++i;
    // Also the way out for a position past the end; `word` is left untouched.
    if (i >= text.size()) return false;
    size_t end = i;
    while (end < text.size()) {
        // A joiner counts only with a word character right after it, and both are taken at once.
        // "don't" is one word, the last apostrophe of "dogs'" stays out, and "a--b" gives "a".
        if (IsWordChar(cs, at(end)))
            ++end;
        else if (IsJoiner(cs, at(end)) && end + 1 < text.size() && IsWordChar(cs, at(end + 1)))
            end += 2;
        else
            break;
    }
    word.start = i;
    word.length = end - i;
    return true;
}

}  // namespace platform::spell
