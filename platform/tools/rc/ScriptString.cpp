#include "ScriptString.h"

#include <cstdint>
#include <vector>

namespace cvrc {

namespace {

// Windows-1252 0x80..0x9F; the five undefined bytes map to the C1 control of
// the same value, as the platform does.
const char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t ansiChar(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? kHigh1252[c - 0x80] : c;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes the escapes of a literal body into code units: bytes for narrow
// strings, UTF-16 units for wide ones.  Plain characters are copied as
// written (still in the source code page) and flagged so that the caller can
// convert them.
struct Unit {
    std::uint32_t value;
    bool escaped;
};

std::vector<Unit> decodeEscapes(const std::string& body, bool wide) {
    std::vector<Unit> out;
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '"' && i + 1 < body.size() && body[i + 1] == '"') {
            out.push_back({'"', true});
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 >= body.size()) {
            out.push_back({static_cast<unsigned char>(c), false});
            continue;
        }
        char e = body[++i];
        switch (e) {
            case 'n':
                out.push_back({'\n', true});
                break;
            case 't':
                out.push_back({'\t', true});
                break;
            case 'r':
                out.push_back({'\r', true});
                break;
            // Menus right-align what follows a backspace; scripts write it \a.
            case 'a':
                out.push_back({'\b', true});
                break;
            case 'b':
                out.push_back({'\b', true});
                break;
            case 'f':
                out.push_back({'\f', true});
                break;
            case 'v':
                out.push_back({'\v', true});
                break;
            case '\\':
                out.push_back({'\\', true});
                break;
            case '"':
                out.push_back({'"', true});
                break;
            case '\'':
                out.push_back({'\'', true});
                break;
            case '?':
                out.push_back({'?', true});
                break;
            case 'x':
            case 'X': {
                std::uint32_t v = 0;
                std::size_t n = 0, maxDigits = wide ? 4 : 2;
                while (n < maxDigits && i + 1 < body.size() && hexValue(body[i + 1]) >= 0) {
                    v = v * 16 + static_cast<std::uint32_t>(hexValue(body[++i]));
                    ++n;
                }
                if (n == 0) {
                    out.push_back({'\\', false});
                    out.push_back({static_cast<unsigned char>(e), false});
                } else {
                    out.push_back({v, true});
                }
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    std::uint32_t v = static_cast<std::uint32_t>(e - '0');
                    std::size_t n = 1;
                    while (n < 3 && i + 1 < body.size() && body[i + 1] >= '0' && body[i + 1] <= '7') {
                        v = v * 8 + static_cast<std::uint32_t>(body[++i] - '0');
                        ++n;
                    }
                    out.push_back({wide ? v : (v & 0xFF), true});
                } else {
                    // An unknown escape keeps its backslash.
                    out.push_back({'\\', false});
                    out.push_back({static_cast<unsigned char>(e), false});
                }
        }
    }
    return out;
}

// Converts runs of unescaped source characters from the code page to UTF-16.
std::u16string convertPlain(const std::string& run, int codePage) {
    return codePage == 65001 ? utf8ToUtf16(run) : ansiToUtf16(run);
}

std::u16string unitsToWide(const std::vector<Unit>& units, bool wide, int codePage) {
    std::u16string out;
    std::string run;
    for (const Unit& u : units) {
        if (!u.escaped) {
            run += static_cast<char>(u.value);
            continue;
        }
        out += convertPlain(run, codePage);
        run.clear();
        // An escaped byte of a narrow string is a 1252 character; an escaped
        // unit of a wide string is UTF-16 already.
        out += wide ? static_cast<char16_t>(u.value) : ansiChar(static_cast<unsigned char>(u.value));
    }
    out += convertPlain(run, codePage);
    return out;
}

}  // namespace

std::u16string ansiToUtf16(const std::string& ansi) {
    std::u16string out;
    out.reserve(ansi.size());
    for (char c : ansi) out += ansiChar(static_cast<unsigned char>(c));
    return out;
}

std::string utf16ToAnsi(const std::u16string& wide) {
    std::string out;
    for (char16_t c : wide) {
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            out += static_cast<char>(c);
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i)
            if (kHigh1252[i] == c) mapped = static_cast<char>(0x80 + i);
        out += mapped;
    }
    return out;
}

std::u16string utf8ToUtf16(const std::string& utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp;
        std::size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            cp = 0xFFFD;
            len = 1;
        }
        if (len > 1) {
            if (i + len > utf8.size()) {
                cp = 0xFFFD;
                len = utf8.size() - i;
            } else {
                for (std::size_t k = 1; k < len; ++k) {
                    unsigned char d = static_cast<unsigned char>(utf8[i + k]);
                    if ((d & 0xC0) != 0x80) {
                        cp = 0xFFFD;
                        len = k;
                        break;
                    }
                    cp = (cp << 6) | (d & 0x3F);
                }
            }
        }
        i += len;
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp > 0x10FFFF ? 0xFFFD : cp);
        }
    }
    return out;
}

std::u16string decodeWide(const Token& literal) {
    bool wide = literal.kind == TokenKind::WideString;
    return unitsToWide(decodeEscapes(literal.text, wide), wide, literal.codePage);
}

std::string decodeNarrow(const Token& literal) {
    bool wide = literal.kind == TokenKind::WideString;
    if (wide || literal.codePage == 65001) return utf16ToAnsi(decodeWide(literal));
    std::string out;
    for (const Unit& u : decodeEscapes(literal.text, false)) out += static_cast<char>(u.value);
    return out;
}

std::string decodeFileName(const Token& literal) {
    std::string name;
    const std::string& s = literal.text;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
            name += s[++i];
            continue;
        }
        if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
        name += s[i];
    }
    if (literal.codePage == 65001) return name;
    // File names reach the operating system as UTF-8.
    std::string utf8;
    for (char16_t c : ansiToUtf16(name)) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

}  // namespace cvrc
