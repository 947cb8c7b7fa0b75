// Parsing and case folding of resource types and names.
#include "ResourceKey.h"

#include <platform/resources/resources.h>
#include <platform/text.h>

#include <string_view>

namespace platform::resources {
namespace {

// "#123" names the number 123; anything else after '#' stays a string.
template <class Char>
std::optional<WORD> NumberAfterHash(std::basic_string_view<Char> s) {
    // Six characters leave room for '#' and five digits, so value stays at or below 99999 and
    // can't overflow.
    if (s.size() < 2 || s[0] != Char('#') || s.size() > 6) return std::nullopt;
    DWORD value = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i] < Char('0') || s[i] > Char('9')) return std::nullopt;
        value = value * 10 + static_cast<DWORD>(s[i] - Char('0'));
    }
    // "#65535" is a number, but "#70000" doesn't fit a WORD and stays a string.
    if (value > 0xFFFF) return std::nullopt;
    return static_cast<WORD>(value);
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length of the sequence; a continuation byte in its place gives
        // 0.
        size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        // Lead bytes 0xC0 and 0xC1 would encode ASCII in two bytes, which UTF-8 forbids.
        if (len == 0 || i + len > s.size() || (len == 2 && b < 0xC2)) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

}  // namespace

char16_t FoldCase(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - 0x20;
    if (c < 0xE0) return c;
    // In this range upper case lies 0x20 lower, except that 0xF7 is the division sign and has no
    // case.
    if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;
    if (c == 0xFF) return 0x178;
    // Latin Extended-A pairs its cases as (upper, lower) = (even, odd) in
    // 0100-0137 and 014A-0177, and (odd, even) in 0139-0148 and 0179-017E.
    if (c >= 0x100 && c <= 0x137) return c & ~1;
    // Odd units are the capitals here, so 0x13A folds down to 0x139.
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return c & ~1;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
    // Final sigma, 0x3C2, is left alone because no capital lies 0x20 below it.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

std::u16string FoldCase(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out) c = FoldCase(c);
    return out;
}

std::optional<ResourceKey> KeyFromAnsi(LPCSTR s) {
    // This test must precede the string_view, since a small number in the pointer is not an
    // address to read. Null passes the test too and is sorted out inside.
    if (IS_INTRESOURCE(s)) {
        if (s == nullptr) return std::nullopt;
        return ResourceKey::Number(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(s)));
    }
    std::string_view text(s);
    if (text.empty()) return std::nullopt;
    if (auto id = NumberAfterHash(text)) return ResourceKey::Number(*id);
    return ResourceKey{FoldCase(AnsiToUtf16(text)), 0};
}

std::optional<ResourceKey> KeyFromWide(LPCWSTR s) {
    if (IS_INTRESOURCE(s)) {
        if (s == nullptr) return std::nullopt;
        return ResourceKey::Number(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(s)));
    }
    std::u16string_view text(s);
    if (text.empty()) return std::nullopt;
    if (auto id = NumberAfterHash(text)) return ResourceKey::Number(*id);
    return ResourceKey{FoldCase(text), 0};
}

ResourceKey KeyFromTable(const char* name, WORD id) {
    // An empty name counts as no name, because ResourceKey uses an empty string to mark a number.
    if (name == nullptr || *name == '\0') return ResourceKey::Number(id);
    std::string_view text(name);
    // The bytes C3 A9 and a lone E9 both end up as the key U+00C9, the first read as UTF-8 and the
    // second as Windows-1252.
    return ResourceKey{FoldCase(IsValidUtf8(text) ? Utf8ToUtf16(text) : AnsiToUtf16(text)), 0};
}

}  // namespace platform::resources
