// Character data of the Basic Multilingual Plane used by case mapping,
// character classes, comparison and composition.  Internal to the kernel.
#pragma once
#include <cstdint>
#include <string>

namespace platform::kernel::unicode {

enum class CharClass : std::uint8_t {
    kUpper,    // upper- and title-case letters
    kLower,    // lower-case letters
    kLetter,   // letters without case
    kDigit,    // decimal digits
    kMark,     // combining marks
    kSpace,    // spaces and the white-space controls
    kControl,  // other controls
    kPunct,    // punctuation and symbols
    kOther,    // unassigned, private use, surrogates, formats
};

CharClass ClassOf(char16_t c);
inline bool IsLetter(char16_t c) {
    CharClass k = ClassOf(c);
    return k == CharClass::kUpper || k == CharClass::kLower || k == CharClass::kLetter;
}

// Simple (one-to-one) case mappings; characters without one map to
// themselves.
char16_t ToUpper(char16_t c);
char16_t ToLower(char16_t c);

// The base character of `c` after full canonical decomposition; the
// combining marks that followed it are appended to `marks` when given.
char16_t Decompose(char16_t c, std::u16string* marks = nullptr);
// The precomposed character for base + mark, or 0 when there is none.
char16_t Compose(char16_t base, char16_t mark);

}  // namespace platform::kernel::unicode
