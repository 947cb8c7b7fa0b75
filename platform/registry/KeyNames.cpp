/*
 * Folds names for comparison without regard to case and cuts key paths into checked components.
 * Folding works on one UTF-16 unit at a time and never changes a name's length, which lets
 * NamesEqual reject different lengths at once. FoldName and NamesEqual both go through FoldChar,
 * so an index of folded names and a direct comparison agree.
 */
#include "KeyNames.h"

namespace platform::registry {

char16_t FoldChar(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    // Capitals and other units below U+00E0 already stand for themselves. Above it, U+00E9 becomes
    // U+00C9.
    if (c < 0xE0) return c;
    // Latin-1 letters U+00E0..U+00FE fold onto U+00C0..U+00DE, except the
    // division sign U+00F7.
    if (c <= 0xFE) return c == 0xF7 ? c : static_cast<char16_t>(c - 0x20);
    switch (c) {
    case 0x00FF: return 0x0178;  // y with diaeresis
    case 0x0153: return 0x0152;  // oe
    case 0x0161: return 0x0160;  // s with caron
    case 0x017E: return 0x017D;  // z with caron
    default: return c;
    }
}

std::u16string FoldName(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) c = FoldChar(c);
    return folded;
}

bool NamesEqual(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldChar(a[i]) != FoldChar(b[i])) return false;
    }
    return true;
}

LONG SplitKeyPath(std::u16string_view path, std::vector<std::u16string>& components) {
    components.clear();
    while (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
    if (path.empty()) return ERROR_SUCCESS;
    size_t start = 0;
    while (true) {
        size_t end = path.find(u'\\', start);
        std::u16string_view segment = path.substr(start, end == std::u16string_view::npos ? path.npos : end - start);
        // "a\\b" with two backslashes in the middle ends up here.
        if (segment.empty()) return ERROR_BAD_PATHNAME;
        if (segment.size() > kMaxKeyNameChars) return ERROR_INVALID_PARAMETER;
        components.emplace_back(segment);
        // The 513th component is refused; `components` then holds a partial path that callers must
        // not use.
        if (components.size() > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
        if (end == std::u16string_view::npos) break;
        start = end + 1;
    }
    return ERROR_SUCCESS;
}

}  // namespace platform::registry
