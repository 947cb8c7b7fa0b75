// Integer literals as scripts and directives write them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace cvrc {

struct IntegerLiteral {
    std::uint64_t value = 0;
    bool isUnsigned = false;  // U suffix
    bool isLong = false;      // L suffix: a 32-bit value where a script would write 16 bits
};

enum class OctalRule {
    C,        // 017 is octal, as in #if
    Decimal,  // 017 is seventeen, as resource statements read numbers
};

// Decimal, 0x hexadecimal or octal digits with optional U and L suffixes in
// any order and case; nullopt when the text is not a valid integer.
std::optional<IntegerLiteral> parseInteger(const std::string& text, OctalRule octal);

}  // namespace cvrc
