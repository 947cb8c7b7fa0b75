#include "ThesaurusText.h"

#include <platform/text.h>

#include <algorithm>
#include <locale.h>
#include <vector>
#include <wctype.h>

namespace platform::thesaurus {

std::string LowerUtf8(std::string_view text) {
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    std::u16string wide = Utf8ToUtf16(text);
    std::string out;
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t cp = wide[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < wide.size()) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        if (loc) cp = static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), loc));
        AppendUtf8(out, cp);
    }
    return out;
}

int Distance(std::string_view a, std::string_view b, int limit) {
    if (static_cast<int>(std::max(a.size(), b.size()) - std::min(a.size(), b.size())) > limit) return limit + 1;
    // Rows i - 2, i - 1 and i of the table; swapping two neighbours is one edit.
    const size_t width = b.size() + 1;
    std::vector<int> table(3 * width);
    auto cell = [&](size_t i, size_t j) -> int& { return table[(i % 3) * width + j]; };
    for (size_t j = 0; j < width; ++j) cell(0, j) = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        cell(i, 0) = static_cast<int>(i);
        int best = cell(i, 0);
        for (size_t j = 1; j < width; ++j) {
            int v = std::min({cell(i - 1, j) + 1, cell(i, j - 1) + 1, cell(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) v = std::min(v, cell(i - 2, j - 2) + 1);
            cell(i, j) = v;
            best = std::min(best, v);
        }
        if (best > limit) return limit + 1;
    }
    return std::min(cell(a.size(), b.size()), limit + 1);
}

}  // namespace platform::thesaurus
