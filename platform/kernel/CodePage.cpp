// MultiByteToWideChar, WideCharToMultiByte and the code-page queries.
//
// The single-byte code pages are tables of 256 UTF-16 units; a byte without
// a character is kUndefined.  Conversions towards a single-byte code page
// use the reverse table, then (unless WC_NO_BEST_FIT_CHARS) a best-fit
// mapping: letters lose their accents when the code page lacks the
// accented form, typographic punctuation and box drawing fall back to ASCII.
#include <winnls.h>
#include <platform/text.h>

#include "FailWithError.h"
#include "UnicodeData.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

namespace {

namespace unicode = platform::kernel::unicode;
using platform::kernel::FailWithError;

constexpr char16_t kUndefined = 0xFFFF;
constexpr char kDefaultChar = '?';

using ByteTable = std::array<char16_t, 256>;

// Code page 437: the IBM PC character set.
constexpr char16_t k437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The glyphs code page 437 shows for its control bytes 0x01..0x1F and 0x7F,
// used with MB_USEGLYPHCHARS.
constexpr char16_t k437Glyphs[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char16_t k437Glyph7F = 0x2302;

// Code page 1250 (Central European), bytes 0x80-0xFF; bytes without a character
// in 0x80-0x9F stand for the C1 control of the same value, as in 1252.
constexpr char16_t k1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Code page 1251 (Cyrillic), bytes 0x80-0xFF; bytes without a character
// in 0x80-0x9F stand for the C1 control of the same value, as in 1252.
constexpr char16_t k1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// Code page 1253 (Greek), bytes 0x80-0xFF; bytes without a character
// in 0x80-0x9F stand for the C1 control of the same value, as in 1252.
constexpr char16_t k1253High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x008A, 0x2039, 0x008C, 0x008D, 0x008E, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x009A, 0x203A, 0x009C, 0x009D, 0x009E, 0x009F,  // 98
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0xFFFF, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,  // B8
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,  // C0
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,  // C8
    0x03A0, 0x03A1, 0xFFFF, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,  // D0
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,  // D8
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,  // E0
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,  // E8
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,  // F0
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0xFFFF,  // F8
};

// Code page 1254 (Turkish), bytes 0x80-0xFF; bytes without a character
// in 0x80-0x9F stand for the C1 control of the same value, as in 1252.
constexpr char16_t k1254High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,  // F8
};

// Code page 1257 (Baltic), bytes 0x80-0xFF; bytes without a character
// in 0x80-0x9F stand for the C1 control of the same value, as in 1252.
constexpr char16_t k1257High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x008A, 0x2039, 0x008C, 0x00A8, 0x02C7, 0x00B8,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x009A, 0x203A, 0x009C, 0x00AF, 0x02DB, 0x009F,  // 98
    0x00A0, 0xFFFF, 0x00A2, 0x00A3, 0x00A4, 0xFFFF, 0x00A6, 0x00A7,  // A0
    0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00C6,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00F8, 0x00B9, 0x0157, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00E6,  // B8
    0x0104, 0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112,  // C0
    0x010C, 0x00C9, 0x0179, 0x0116, 0x0122, 0x0136, 0x012A, 0x013B,  // C8
    0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x0172, 0x0141, 0x015A, 0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF,  // D8
    0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119, 0x0113,  // E0
    0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C,  // E8
    0x0161, 0x0144, 0x0146, 0x00F3, 0x014D, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x02D9,  // F8
};

enum class Kind { kSingleByte, kUtf8, kSymbol };

struct CodePage {
    UINT id;
    Kind kind;
    const char* name;
    ByteTable table{};                               // single-byte pages
    std::unordered_map<char16_t, unsigned char> reverse;  // exact mappings
};

CodePage MakeSingleByte(UINT id, const char* name, ByteTable table) {
    CodePage cp{id, Kind::kSingleByte, name, table, {}};
    for (int b = 255; b >= 0; --b)
        if (table[b] != kUndefined) cp.reverse[table[b]] = static_cast<unsigned char>(b);
    return cp;
}

const CodePage* FindCodePage(UINT id) {
    static const auto* pages = [] {
        auto* map = new std::unordered_map<UINT, CodePage>;
        ByteTable t{};
        for (int b = 0; b < 256; ++b) t[b] = static_cast<char16_t>(platform::AnsiCharToUnicode(b));
        map->emplace(1252, MakeSingleByte(1252, "1252  (ANSI - Latin I)", t));
        for (int b = 0; b < 128; ++b) t[b] = static_cast<char16_t>(b);
        for (int b = 128; b < 256; ++b) t[b] = k437High[b - 128];
        map->emplace(437, MakeSingleByte(437, "437   (OEM - United States)", t));
        // The ANSI code pages of the other European character sets (fonts
        // with EASTEUROPE_CHARSET, RUSSIAN_CHARSET, ... draw in them).
        const struct {
            UINT id;
            const char* name;
            const char16_t* high;
        } ansiPages[] = {{1250, "1250  (ANSI - Central Europe)", k1250High},
                         {1251, "1251  (ANSI - Cyrillic)", k1251High},
                         {1253, "1253  (ANSI - Greek)", k1253High},
                         {1254, "1254  (ANSI - Turkish)", k1254High},
                         {1257, "1257  (ANSI - Baltic)", k1257High}};
        for (const auto& page : ansiPages) {
            for (int b = 128; b < 256; ++b) t[b] = page.high[b - 128];
            map->emplace(page.id, MakeSingleByte(page.id, page.name, t));
        }
        for (int b = 128; b < 256; ++b) t[b] = kUndefined;
        map->emplace(20127, MakeSingleByte(20127, "20127 (US-ASCII)", t));
        for (int b = 128; b < 256; ++b) t[b] = static_cast<char16_t>(b);
        map->emplace(28591, MakeSingleByte(28591, "28591 (ISO 8859-1 Latin I)", t));
        map->emplace(CP_UTF8, CodePage{CP_UTF8, Kind::kUtf8, "65001 (UTF-8)", {}, {}});
        map->emplace(CP_SYMBOL, CodePage{CP_SYMBOL, Kind::kSymbol, "42    (Symbol)", {}, {}});
        return map;
    }();
    switch (id) {
    case CP_ACP:
    case CP_THREAD_ACP: id = 1252; break;
    case CP_OEMCP: id = 437; break;
    default: break;
    }
    auto it = pages->find(id);
    return it == pages->end() ? nullptr : &it->second;
}

// Best-fit replacements of characters that a code page lacks.
std::optional<char16_t> BestFitPunctuation(char16_t c) {
    switch (c) {
    case 0x00A0: return u' ';
    case 0x00A9: return u'c';
    case 0x00AE: return u'R';
    case 0x00AB: case 0x2039: return u'<';
    case 0x00BB: case 0x203A: return u'>';
    case 0x00D7: return u'x';
    case 0x02C6: return u'^';
    case 0x02DC: return u'~';
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: return u'-';
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: case 0x00B4: return u'\'';
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: return u'"';
    case 0x2022: case 0x2219: return 0x00B7;
    case 0x2500: case 0x2501: case 0x2550: return u'-';
    case 0x2502: case 0x2503: case 0x2551: return u'|';
    default: break;
    }
    if (c >= 0x250C && c <= 0x256C) return u'+';  // box corners, tees and crossings
    if (c >= 0xFF01 && c <= 0xFF5E) return static_cast<char16_t>(c - 0xFF01 + 0x21);  // full-width ASCII
    return std::nullopt;
}

int ByteFor(const CodePage& cp, char16_t c, bool bestFit) {
    if (auto it = cp.reverse.find(c); it != cp.reverse.end()) return it->second;
    if (!bestFit) return -1;
    if (cp.id == 437) {
        for (int b = 1; b < 32; ++b)
            if (k437Glyphs[b] == c) return b;
        if (c == k437Glyph7F) return 0x7F;
    }
    char16_t base = unicode::Decompose(c);
    if (base != c)
        if (auto it = cp.reverse.find(base); it != cp.reverse.end()) return it->second;
    for (std::optional<char16_t> fit = BestFitPunctuation(c); fit; fit = BestFitPunctuation(*fit)) {
        if (auto it = cp.reverse.find(*fit); it != cp.reverse.end()) return it->second;
        if (*fit == c) break;
    }
    return -1;
}

// UTF-8 decoding with the replacement of each maximal ill-formed subpart by
// U+FFFD, as the Unicode standard recommends.  Returns false on the first
// ill-formed sequence when `strict`.
bool DecodeUtf8(const unsigned char* s, size_t n, bool strict, std::u16string& out) {
    size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        int len;
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t cp;
        if (b >= 0xC2 && b <= 0xDF) { len = 2; cp = b & 0x1F; }
        else if (b >= 0xE0 && b <= 0xEF) {
            len = 3; cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4; cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            if (strict) return false;
            out += u'\xFFFD';
            ++i;
            continue;
        }
        size_t k = 1;
        for (; k < static_cast<size_t>(len) && i + k < n; ++k) {
            unsigned char c = s[i + k];
            unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
            if (c < l || c > h) break;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (k < static_cast<size_t>(len)) {
            if (strict) return false;
            out += u'\xFFFD';
            i += k;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 | (cp >> 10));
            out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    return true;
}

bool EncodeUtf8(const char16_t* s, size_t n, bool strict, std::string& out) {
    for (size_t i = 0; i < n; ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            if (strict) return false;
            cp = 0xFFFD;
        }
        platform::AppendUtf8(out, cp);
    }
    return true;
}

// Copies a converted result into the caller's buffer by the documented
// rules: a zero size asks for the size; a buffer too small fails.
template <class Char>
int DeliverConverted(const std::basic_string<Char>& result, Char* out, int outSize) {
    int needed = static_cast<int>(result.size());
    if (outSize == 0) return needed;
    if (needed > outSize) {
        std::memcpy(out, result.data(), static_cast<size_t>(outSize) * sizeof(Char));
        return FailWithError(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(out, result.data(), result.size() * sizeof(Char));
    return needed;
}

}  // namespace

extern "C" int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                          LPWSTR lpWideCharStr, int cchWideChar) {
    if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (!lpWideCharStr && cchWideChar != 0))
        return FailWithError(ERROR_INVALID_PARAMETER);
    const ::CodePage* cp = FindCodePage(CodePage);
    if (!cp) return FailWithError(ERROR_INVALID_PARAMETER);
    const bool strict = dwFlags & MB_ERR_INVALID_CHARS;
    if (cp->kind == Kind::kUtf8 ? (dwFlags & ~DWORD(MB_ERR_INVALID_CHARS)) != 0
        : cp->kind == Kind::kSymbol ? dwFlags != 0
        : (dwFlags & ~DWORD(MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS)) != 0 ||
              (dwFlags & (MB_PRECOMPOSED | MB_COMPOSITE)) == (MB_PRECOMPOSED | MB_COMPOSITE))
        return FailWithError(ERROR_INVALID_FLAGS);

    size_t n = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    const auto* bytes = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
    std::u16string result;
    result.reserve(n);
    if (cp->kind == Kind::kUtf8) {
        if (!DecodeUtf8(bytes, n, strict, result)) return FailWithError(ERROR_NO_UNICODE_TRANSLATION);
    } else if (cp->kind == Kind::kSymbol) {
        for (size_t i = 0; i < n; ++i) result += static_cast<char16_t>(bytes[i] < 0x20 ? bytes[i] : 0xF000 + bytes[i]);
    } else {
        const bool glyphs = (dwFlags & MB_USEGLYPHCHARS) && cp->id == 437;
        const bool composite = dwFlags & MB_COMPOSITE;
        for (size_t i = 0; i < n; ++i) {
            unsigned char b = bytes[i];
            char16_t c = cp->table[b];
            if (glyphs && b > 0 && b < 0x20) c = k437Glyphs[b];
            if (glyphs && b == 0x7F) c = k437Glyph7F;
            if (c == kUndefined) {
                if (strict) return FailWithError(ERROR_NO_UNICODE_TRANSLATION);
                c = kDefaultChar;
            }
            if (composite) {
                std::u16string marks;
                result += unicode::Decompose(c, &marks);
                result += marks;
            } else {
                result += c;
            }
        }
    }
    return DeliverConverted(result, lpWideCharStr, cchWideChar);
}

extern "C" int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                                          LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                          LPBOOL lpUsedDefaultChar) {
    if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (!lpMultiByteStr && cbMultiByte != 0))
        return FailWithError(ERROR_INVALID_PARAMETER);
    const ::CodePage* cp = FindCodePage(CodePage);
    if (!cp) return FailWithError(ERROR_INVALID_PARAMETER);
    size_t n = 0;
    if (cchWideChar == -1) {
        while (lpWideCharStr[n]) ++n;
        ++n;
    } else {
        n = static_cast<size_t>(cchWideChar);
    }

    std::string result;
    result.reserve(n);
    if (cp->kind == Kind::kUtf8) {
        if (dwFlags & ~DWORD(WC_ERR_INVALID_CHARS)) return FailWithError(ERROR_INVALID_FLAGS);
        if (lpDefaultChar || lpUsedDefaultChar) return FailWithError(ERROR_INVALID_PARAMETER);
        if (!EncodeUtf8(lpWideCharStr, n, dwFlags & WC_ERR_INVALID_CHARS, result))
            return FailWithError(ERROR_NO_UNICODE_TRANSLATION);
        return DeliverConverted(result, lpMultiByteStr, cbMultiByte);
    }

    const char defaultChar = lpDefaultChar ? *lpDefaultChar : kDefaultChar;
    bool usedDefault = false;
    if (cp->kind == Kind::kSymbol) {
        if (dwFlags != 0) return FailWithError(ERROR_INVALID_FLAGS);
        for (size_t i = 0; i < n; ++i) {
            char16_t c = lpWideCharStr[i];
            if (c < 0x100) result += static_cast<char>(c);
            else if (c >= 0xF020 && c <= 0xF0FF) result += static_cast<char>(c - 0xF000);
            else {
                result += defaultChar;
                usedDefault = true;
            }
        }
    } else {
        constexpr DWORD kCompositeModes = WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR;
        if (dwFlags & ~DWORD(WC_COMPOSITECHECK | kCompositeModes | WC_NO_BEST_FIT_CHARS))
            return FailWithError(ERROR_INVALID_FLAGS);
        DWORD mode = dwFlags & kCompositeModes;
        if (mode & (mode - 1)) return FailWithError(ERROR_INVALID_FLAGS);  // at most one of them
        const bool bestFit = !(dwFlags & WC_NO_BEST_FIT_CHARS);
        const bool compose = dwFlags & WC_COMPOSITECHECK;
        for (size_t i = 0; i < n; ++i) {
            char16_t c = lpWideCharStr[i];
            if (c >= 0xD800 && c <= 0xDFFF) {
                // A pair is one character the code page cannot hold.
                if (c <= 0xDBFF && i + 1 < n && lpWideCharStr[i + 1] >= 0xDC00 && lpWideCharStr[i + 1] <= 0xDFFF) ++i;
                result += defaultChar;
                usedDefault = true;
                continue;
            }
            if (compose && i + 1 < n && unicode::ClassOf(lpWideCharStr[i + 1]) == unicode::CharClass::kMark) {
                char16_t mark = lpWideCharStr[i + 1];
                char16_t composed = unicode::Compose(c, mark);
                int b = composed ? ByteFor(*cp, composed, false) : -1;
                if (b >= 0) {
                    result += static_cast<char>(b);
                    ++i;
                    continue;
                }
                if (mode == WC_DISCARDNS || mode == WC_DEFAULTCHAR) {
                    ++i;  // the mark goes with its base
                    if (mode == WC_DEFAULTCHAR) {
                        result += defaultChar;
                        usedDefault = true;
                        continue;
                    }
                }
            }
            int b = ByteFor(*cp, c, bestFit);
            if (b < 0) {
                result += defaultChar;
                usedDefault = true;
            } else {
                result += static_cast<char>(b);
            }
        }
    }
    int r = DeliverConverted(result, lpMultiByteStr, cbMultiByte);
    if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    return r;
}

extern "C" UINT WINAPI GetACP() { return 1252; }
extern "C" UINT WINAPI GetOEMCP() { return 437; }

extern "C" BOOL WINAPI IsValidCodePage(UINT CodePage) {
    // The aliases CP_ACP and friends are not code page numbers.
    if (CodePage == CP_ACP || CodePage == CP_OEMCP || CodePage == CP_MACCP || CodePage == CP_THREAD_ACP) return FALSE;
    return FindCodePage(CodePage) != nullptr;
}

extern "C" BOOL WINAPI GetCPInfoExA(UINT CodePage, DWORD dwFlags, LPCPINFOEXA lpCPInfoEx) {
    if (!lpCPInfoEx || dwFlags != 0) {
        SetLastError(dwFlags != 0 ? ERROR_INVALID_FLAGS : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const ::CodePage* cp = FindCodePage(CodePage);
    if (!cp) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::memset(lpCPInfoEx, 0, sizeof(*lpCPInfoEx));
    lpCPInfoEx->MaxCharSize = cp->kind == Kind::kUtf8 ? 4 : 1;
    lpCPInfoEx->DefaultChar[0] = kDefaultChar;
    lpCPInfoEx->UnicodeDefaultChar = cp->kind == Kind::kUtf8 ? u'\xFFFD' : u'?';
    lpCPInfoEx->CodePage = cp->id;
    std::strncpy(lpCPInfoEx->CodePageName, cp->name, MAX_PATH - 1);
    return TRUE;
}

extern "C" BOOL WINAPI GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo) {
    if (!lpCPInfo) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CPINFOEXA ex;
    if (!GetCPInfoExA(CodePage, 0, &ex)) return FALSE;
    lpCPInfo->MaxCharSize = ex.MaxCharSize;
    std::memcpy(lpCPInfo->DefaultChar, ex.DefaultChar, sizeof(ex.DefaultChar));
    std::memcpy(lpCPInfo->LeadByte, ex.LeadByte, sizeof(ex.LeadByte));
    return TRUE;
}

// None of the supported code pages is a double-byte one.
extern "C" BOOL WINAPI IsDBCSLeadByte(BYTE) { return FALSE; }

extern "C" BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE) {
    if (!FindCodePage(CodePage)) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
