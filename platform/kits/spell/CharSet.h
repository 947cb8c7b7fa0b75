// The 8-bit character sets of the spelling engine: the ISO 8859 parts 1 to
// 9 (part 1 read as Windows-1252), with the letters, case pairs and
// apostrophes of each, and the conversion of words to a dictionary's own
// encoding and back.
#pragma once
#include "../common/Recode.h"

#include <string>
#include <string_view>

namespace platform::spell {

class CharSet {
public:
    // The table of part `part` (1 to 9); null for any other number.
    static const CharSet* Part(int part);

    int PartNumber() const { return part_; }
    // The name iconv knows the set by.
    const std::string& IconvName() const { return iconvName_; }

    bool IsLetter(unsigned char c) const { return letter_[c]; }
    bool IsDigit(unsigned char c) const { return c >= '0' && c <= '9'; }
    bool IsUpper(unsigned char c) const { return letter_[c] && lower_[c] != c; }
    bool IsApostrophe(unsigned char c) const { return c == '\'' || (part_ == 1 && c == 0x92); }
    unsigned char ToLower(unsigned char c) const { return lower_[c]; }
    unsigned char ToUpper(unsigned char c) const { return upper_[c]; }

    std::string Lower(std::string_view word) const;
    std::string Upper(std::string_view word) const;
    // The word with its first letter in capitals and the rest in lower case.
    std::string Capitalised(std::string_view word) const;

    // How a word is written: all lower case (or without letters), a capital
    // first letter and no other capital, all capitals, or any other mix.
    enum class Case { Lower, Initial, Upper, Mixed };
    Case CaseOf(std::string_view word) const;
    // `word` written the way `pattern` is (Initial or Upper; others as is).
    std::string WithCaseOf(std::string_view word, Case pattern) const;

private:
    explicit CharSet(int part);
    // `s` with its first letter in capitals.
    std::string WithFirstLetterUpper(std::string s) const;

    int part_;
    std::string iconvName_;
    bool letter_[256] = {};
    unsigned char lower_[256] = {};
    unsigned char upper_[256] = {};
};

using kits::Converter;
using kits::IconvEncodingName;

}  // namespace platform::spell
