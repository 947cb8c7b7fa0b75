/*
 * Turns the text of an integer literal into its value and suffix flags in three passes: prefix,
 * digits, suffixes. Anything left over fails the whole parse.
 */
#include "Number.h"

#include <cctype>

namespace cvrc {

std::optional<IntegerLiteral> parseInteger(const std::string& text, OctalRule octal) {
    IntegerLiteral lit;
    std::size_t i = 0;
    unsigned base = 10;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        i = 2;
    } else if (text.size() >= 2 && text[0] == '0' && octal == OctalRule::C) {
        base = 8;
        i = 1;
    }
    std::size_t digits = 0;
    for (; i < text.size(); ++i) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else
            break;
        // Under the C rule the base is 8, so "08" is refused here instead of ending the digits.
        if (d >= base) return std::nullopt;
        lit.value = lit.value * base + d;
        ++digits;
    }
    // A lone "0x" has no digits and fails. In base 8 the leading 0 was already skipped, so "0u" is
    // a valid zero.
    if (digits == 0 && !(base == 8)) return std::nullopt;
    for (; i < text.size(); ++i) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        if (c == 'u' && !lit.isUnsigned)
            lit.isUnsigned = true;
        else if (c == 'l')
            lit.isLong = true;
        else
            return std::nullopt;
    }
    return lit;
}

}  // namespace cvrc
