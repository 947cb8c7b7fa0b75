// Lookups in the generated Unicode tables (UnicodeData.inc, written by
// UnicodeData.py).
#include "UnicodeData.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_map>

namespace platform::kernel::unicode {
namespace {

// Answers case, character class and composition queries for single UTF-16 units by searching
// sorted tables. Case and class tables store runs, found through the last run that starts at or
// before the character. Decompositions are found by binary search on the composed character, and
// Compose builds a hash map from the same entries for the reverse direction.
struct CaseRun {
    char16_t first;
    char16_t last;
    std::int32_t delta;
    std::int32_t stride;
};

struct ClassRun {
    char16_t first;
    char16_t last;
    CharClass value;
};

struct Decomposition {
    char16_t composed;
    char16_t base;
    char16_t mark;
    bool composes;
};

#include "UnicodeData.inc"

char16_t MapCase(const CaseRun* begin, const CaseRun* end, char16_t c) {
    // The last run starting at or before c.
    auto it = std::upper_bound(begin, end, c, [](char16_t v, const CaseRun& r) { return v < r.first; });
    // The character lies before the first run, so there is no earlier entry to step back to.
    if (it == begin) return c;
    --it;
    // The stride skips characters inside a run: with first 0x0100 and stride 2, 0x0102 is mapped
    // but 0x0103 is returned unchanged.
    if (c > it->last || (c - it->first) % it->stride != 0) return c;
    return static_cast<char16_t>(c + it->delta);
}

const Decomposition* FindDecomposition(char16_t c) {
    auto begin = std::begin(kDecompositions), end = std::end(kDecompositions);
    auto it = std::lower_bound(begin, end, c, [](const Decomposition& d, char16_t v) { return d.composed < v; });
    return it != end && it->composed == c ? it : nullptr;
}

}  // namespace

CharClass ClassOf(char16_t c) {
    auto begin = std::begin(kClasses), end = std::end(kClasses);
    auto it = std::upper_bound(begin, end, c, [](char16_t v, const ClassRun& r) { return v < r.first; });
    return std::prev(it)->value;  // the table covers U+0000..U+FFFF without gaps
}

char16_t ToUpper(char16_t c) { return MapCase(std::begin(kToUpper), std::end(kToUpper), c); }
char16_t ToLower(char16_t c) { return MapCase(std::begin(kToLower), std::end(kToLower), c); }

char16_t Decompose(char16_t c, std::u16string* marks) {
    const Decomposition* d = FindDecomposition(c);
    if (!d) return c;
    // The base is split first, so inner marks precede outer ones: U+1EA4 as U+00C2 plus U+0301
    // yields A with marks U+0302, U+0301. Marks are appended to what the string already holds.
    char16_t base = Decompose(d->base, marks);
    if (marks) *marks += d->mark;
    return base;
}

char16_t Compose(char16_t base, char16_t mark) {
    // Built once on first use and never freed, so it stays usable during shutdown.
    static const auto* table = [] {
        auto* map = new std::unordered_map<std::uint32_t, char16_t>;
        for (const Decomposition& d : kDecompositions)
            if (d.composes) map->emplace((std::uint32_t(d.base) << 16) | d.mark, d.composed);
        return map;
    }();
    // Both halves are 16 bits wide, so keys cannot collide: U+0041 with U+0301 is 0x00410301. A
    // pair without an entry gives 0.
    auto it = table->find((std::uint32_t(base) << 16) | mark);
    return it == table->end() ? 0 : it->second;
}

}  // namespace platform::kernel::unicode
