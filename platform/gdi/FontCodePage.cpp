// The code pages of fonts' 8-bit text, as 256-entry tables made once from
// the kernel's conversions.
#include "FontCodePage.h"

#include <winnls.h>

#include <array>

namespace platform::gdi {
namespace {

struct PageTable {
    UINT codePage;
    BYTE charSet;
    std::array<char16_t, 256> chars;
};

PageTable MakeTable(UINT codePage, BYTE charSet) {
    PageTable t{codePage, charSet, {}};
    char bytes[256];
    for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
    WCHAR wide[256];
    if (MultiByteToWideChar(codePage, 0, bytes, 256, wide, 256) == 256) {
        for (int b = 0; b < 256; ++b) t.chars[b] = wide[b];
    } else {
        // Only pages the kernel has are listed below; keep ASCII regardless.
        for (int b = 0; b < 256; ++b) t.chars[b] = b < 0x80 ? static_cast<char16_t>(b) : u'?';
    }
    return t;
}

const std::array<PageTable, 7>& Tables() {
    static const std::array<PageTable, 7> tables = {
        MakeTable(1252, ANSI_CHARSET),     MakeTable(1250, EASTEUROPE_CHARSET), MakeTable(1251, RUSSIAN_CHARSET),
        MakeTable(1253, GREEK_CHARSET),    MakeTable(1254, TURKISH_CHARSET),    MakeTable(1257, BALTIC_CHARSET),
        MakeTable(437, OEM_CHARSET),
    };
    return tables;
}

const PageTable* TableOf(UINT codePage) {
    for (const PageTable& t : Tables())
        if (t.codePage == codePage) return &t;
    return nullptr;
}

}  // namespace

UINT CodePageOfCharSet(BYTE charSet) {
    if (charSet == DEFAULT_CHARSET) charSet = ANSI_CHARSET;  // the system's ANSI code page is 1252
    for (const PageTable& t : Tables())
        if (t.charSet == charSet) return t.codePage;
    return 0;
}

char32_t CodePageCharToUnicode(UINT codePage, unsigned char c) {
    const PageTable* t = TableOf(codePage);
    if (!t) t = TableOf(1252);
    return t->chars[c];
}

int UnicodeToCodePageChar(UINT codePage, char32_t c) {
    const PageTable* t = TableOf(codePage);
    if (!t) t = TableOf(1252);
    for (int b = 0; b < 256; ++b)
        if (t->chars[b] == c) return b;
    return -1;
}

}  // namespace platform::gdi
