// CString::Format and FormatMessage: printf and message-insert formatting of
// the class library, in the C locale whatever the process locale is.
//
// The printf engine parses each conversion itself, so that the platform's
// length prefixes (%I64d, %I32d, %Id, %ws, %hs) and the 32-bit width of
// %ld work, then has the C library write the number under a C locale.
#include <afx.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <vector>

#include <platform/text.h>

namespace {

// Makes the C locale current for the calling thread while it lives, so that
// snprintf writes '.' as the decimal point under any process locale.
class CLocaleScope {
public:
    CLocaleScope() {
        static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        m_previous = cLocale ? uselocale(cLocale) : nullptr;
    }
    ~CLocaleScope() {
        if (m_previous) uselocale(m_previous);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

enum class ArgSize { Char, Short, Int32, Int64 };

// Where the values of the conversions come from.
class ArgSource {
public:
    virtual ~ArgSource() = default;
    virtual long long NextInt(ArgSize size) = 0;
    virtual double NextDouble() = 0;
    virtual const void* NextPointer() = 0;
};

class VaListSource final : public ArgSource {
public:
    explicit VaListSource(va_list& args) : m_args(args) {}
    long long NextInt(ArgSize size) override {
        if (size == ArgSize::Int64) return va_arg(m_args, long long);
        return va_arg(m_args, int);
    }
    double NextDouble() override { return va_arg(m_args, double); }
    const void* NextPointer() override { return va_arg(m_args, const void*); }

private:
    va_list& m_args;
};

// One parsed conversion: flags, width, precision, length and type.
struct Spec {
    std::string flags;
    bool leftAlign = false;
    bool zeroPad = false;
    int width = -1;  // -1: none
    bool widthStar = false;
    int precision = -1;  // -1: none
    bool precisionStar = false;
    ArgSize size = ArgSize::Int32;
    bool sizeGiven = false;
    bool wide = false;    // l or w on c/s
    bool narrow = false;  // h on c/s
    char conversion = 0;
};

// Parses the conversion after '%' at `p`; returns the position after it,
// or nullptr when it is not a valid conversion.
const char* ParseSpec(const char* p, Spec& spec) {
    for (;; ++p) {
        char c = *p;
        if (c == '-') spec.leftAlign = true;
        else if (c == '0') spec.zeroPad = true;
        else if (c != '+' && c != ' ' && c != '#') break;
        spec.flags += c;
    }
    if (*p == '*') {
        spec.widthStar = true;
        ++p;
    } else if (*p >= '0' && *p <= '9') {
        spec.width = 0;
        while (*p >= '0' && *p <= '9') spec.width = std::min(spec.width * 10 + (*p++ - '0'), 100000);
    }
    if (*p == '.') {
        ++p;
        spec.precision = 0;
        if (*p == '*') {
            spec.precisionStar = true;
            ++p;
        } else {
            while (*p >= '0' && *p <= '9') spec.precision = std::min(spec.precision * 10 + (*p++ - '0'), 100000);
        }
    }
    // Length prefixes; a Windows long is 32 bits.
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
        spec.size = ArgSize::Int64, p += 3;
    } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
        spec.size = ArgSize::Int32, p += 3;
    } else if (p[0] == 'I') {
        spec.size = ArgSize::Int64, ++p;
    } else if (p[0] == 'h' && p[1] == 'h') {
        spec.size = ArgSize::Char, spec.narrow = true, p += 2;
    } else if (p[0] == 'h') {
        spec.size = ArgSize::Short, spec.narrow = true, ++p;
    } else if (p[0] == 'l' && p[1] == 'l') {
        spec.size = ArgSize::Int64, p += 2;
    } else if (p[0] == 'l' || p[0] == 'w') {
        spec.size = ArgSize::Int32, spec.wide = true, ++p;
    } else if (p[0] == 'L' || p[0] == 'q' || p[0] == 'j') {
        spec.size = ArgSize::Int64, ++p;
    } else if (p[0] == 'z' || p[0] == 't') {
        spec.size = ArgSize::Int64, ++p;
    } else {
        spec.sizeGiven = false;
    }
    switch (*p) {
        case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
        case 'c': case 'C': case 's': case 'S': case 'p': case 'n': case '%':
            spec.conversion = *p;
            return p + 1;
        default:
            return nullptr;
    }
}

void Pad(std::string& out, std::string_view text, const Spec& spec) {
    size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
    size_t fill = text.size() < width ? width - text.size() : 0;
    if (!spec.leftAlign) out.append(fill, spec.zeroPad ? '0' : ' ');
    out.append(text);
    if (spec.leftAlign) out.append(fill, ' ');
}

// Writes one value with its printf conversion rebuilt for the C library.
template <class T>
void PrintNumber(std::string& out, const Spec& spec, const char* length, char conversion, T value) {
    std::string format = "%" + spec.flags;
    if (spec.width >= 0) format += std::to_string(spec.width);
    if (spec.precision >= 0) format += "." + std::to_string(spec.precision);
    format += length;
    format += conversion;
    char small[128];
    int n = std::snprintf(small, sizeof small, format.c_str(), value);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof small) {
        out.append(small, static_cast<size_t>(n));
    } else {
        std::string big(static_cast<size_t>(n) + 1, '\0');
        std::snprintf(big.data(), big.size(), format.c_str(), value);
        out.append(big.data(), static_cast<size_t>(n));
    }
}

void FormatOne(std::string& out, Spec spec, ArgSource& args) {
    if (spec.widthStar) {
        int w = static_cast<int>(args.NextInt(ArgSize::Int32));
        if (w < 0) {
            spec.leftAlign = true;
            spec.flags += '-';
            w = -w;
        }
        spec.width = std::min(w, 100000);
    }
    if (spec.precisionStar) {
        int prec = static_cast<int>(args.NextInt(ArgSize::Int32));
        spec.precision = prec < 0 ? -1 : std::min(prec, 100000);
    }
    switch (spec.conversion) {
        case '%':
            out += '%';
            return;
        case 'd':
        case 'i': {
            long long v = args.NextInt(spec.size);
            if (spec.size == ArgSize::Short) v = static_cast<short>(v);
            if (spec.size == ArgSize::Char) v = static_cast<signed char>(v);
            if (spec.size == ArgSize::Int32) v = static_cast<int>(v);
            PrintNumber(out, spec, "ll", 'd', v);
            return;
        }
        case 'u':
        case 'o':
        case 'x':
        case 'X': {
            unsigned long long v = static_cast<unsigned long long>(args.NextInt(spec.size));
            if (spec.size == ArgSize::Short) v = static_cast<unsigned short>(v);
            if (spec.size == ArgSize::Char) v = static_cast<unsigned char>(v);
            if (spec.size == ArgSize::Int32) v = static_cast<unsigned int>(v);
            PrintNumber(out, spec, "ll", spec.conversion, v);
            return;
        }
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
            PrintNumber(out, spec, "", spec.conversion, args.NextDouble());
            return;
        case 'p': {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%016llX",
                          static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(args.NextPointer())));
            Spec padOnly = spec;
            padOnly.zeroPad = false;
            Pad(out, buf, padOnly);
            return;
        }
        case 'n':
            // Writing the count through a pointer is disabled, as the
            // platform's C run time does by default.
            args.NextPointer();
            return;
        case 'c':
        case 'C': {
            bool wide = spec.conversion == 'C' ? !spec.narrow : spec.wide;
            long long v = args.NextInt(ArgSize::Int32);
            char ch;
            if (wide) {
                int c = platform::UnicodeToAnsiChar(static_cast<char16_t>(v));
                ch = c < 0 ? '?' : static_cast<char>(c);
            } else {
                ch = static_cast<char>(v);
            }
            Pad(out, std::string_view(&ch, 1), spec);
            return;
        }
        case 's':
        case 'S': {
            bool wide = spec.conversion == 'S' ? !spec.narrow : spec.wide;
            const void* p = args.NextPointer();
            std::string text;
            if (p == nullptr) {
                text = "(null)";
            } else if (wide) {
                const char16_t* w = static_cast<const char16_t*>(p);
                size_t n = 0;
                while (w[n] != 0 && (spec.precision < 0 || n < static_cast<size_t>(spec.precision))) ++n;
                text = platform::Utf16ToAnsi(std::u16string_view(w, n));
            } else {
                const char* s = static_cast<const char*>(p);
                size_t n = spec.precision < 0 ? std::strlen(s) : strnlen(s, static_cast<size_t>(spec.precision));
                text.assign(s, n);
            }
            if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision))
                text.resize(static_cast<size_t>(spec.precision));
            Pad(out, text, spec);
            return;
        }
        default:
            return;
    }
}

void FormatPrintf(std::string& out, const char* format, ArgSource& args) {
    CLocaleScope cLocale;
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            const char* next = std::strchr(p, '%');
            size_t n = next ? static_cast<size_t>(next - p) : std::strlen(p);
            out.append(p, n);
            p += n;
            continue;
        }
        Spec spec;
        const char* end = ParseSpec(p + 1, spec);
        if (end == nullptr) {
            // Not a conversion: copied as it stands.
            out += *p++;
            continue;
        }
        FormatOne(out, spec, args);
        p = end;
    }
}

// ---------------------------------------------------------------------------
// The insert form of FormatMessage.

enum class ArgKind { Unknown, Int32, Int64, Double, Pointer };

ArgKind KindOf(const Spec& spec) {
    switch (spec.conversion) {
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
            return ArgKind::Double;
        case 's': case 'S': case 'p': case 'n':
            return ArgKind::Pointer;
        case '%':
            return ArgKind::Unknown;
        default:
            return spec.size == ArgSize::Int64 ? ArgKind::Int64 : ArgKind::Int32;
    }
}

struct ArgValue {
    long long i = 0;
    double d = 0;
    const void* p = nullptr;
};

// Hands out stored insert values in order, starting at a given insert.
class StoredSource final : public ArgSource {
public:
    StoredSource(const std::vector<ArgValue>& values, size_t first) : m_values(values), m_next(first) {}
    long long NextInt(ArgSize) override { return Take().i; }
    double NextDouble() override { return Take().d; }
    const void* NextPointer() override { return Take().p; }

private:
    const ArgValue& Take() {
        static const ArgValue none;
        return m_next < m_values.size() ? m_values[m_next++] : none;
    }
    const std::vector<ArgValue>& m_values;
    size_t m_next;
};

struct Insert {
    int number;  // 1..99
    Spec spec;
};

// Parses "%n" or "%n!spec!" at p (p[0] == '%', p[1] a digit 1-9).
const char* ParseInsert(const char* p, Insert& insert) {
    ++p;
    int n = *p++ - '0';
    if (*p >= '0' && *p <= '9') n = n * 10 + (*p++ - '0');
    insert.number = n;
    insert.spec = Spec();
    insert.spec.conversion = 's';
    if (*p == '!') {
        const char* close = std::strchr(p + 1, '!');
        if (close != nullptr) {
            std::string body(p + 1, close);
            Spec spec;
            const char* end = ParseSpec(body.c_str(), spec);
            if (end != nullptr && *end == '\0') {
                insert.spec = spec;
                return close + 1;
            }
        }
    }
    return p;
}

void FormatInserts(std::string& out, const char* format, va_list& args) {
    // First pass: what type each insert number takes, so that the arguments
    // can be read in order; '*' widths take the following numbers.
    std::vector<ArgKind> kinds(104, ArgKind::Unknown);
    size_t highest = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (p[0] != '%') continue;
        if (p[1] >= '1' && p[1] <= '9') {
            Insert insert;
            const char* end = ParseInsert(p, insert);
            size_t index = static_cast<size_t>(insert.number);
            if (insert.spec.widthStar) kinds[index++] = ArgKind::Int32;
            if (insert.spec.precisionStar && index < kinds.size()) kinds[index++] = ArgKind::Int32;
            if (index < kinds.size()) kinds[index] = KindOf(insert.spec);
            highest = std::max(highest, std::min(index, kinds.size() - 1));
            p = end - 1;
        } else if (p[1] != '\0') {
            ++p;
        }
    }
    std::vector<ArgValue> values(highest + 1);
    for (size_t i = 1; i <= highest; ++i) {
        switch (kinds[i]) {
            case ArgKind::Int32: values[i].i = va_arg(args, int); break;
            case ArgKind::Int64: values[i].i = va_arg(args, long long); break;
            case ArgKind::Double: values[i].d = va_arg(args, double); break;
            case ArgKind::Pointer:
            case ArgKind::Unknown:
                // An unused number still occupies one argument slot.
                values[i].p = va_arg(args, const void*);
                values[i].i = reinterpret_cast<intptr_t>(values[i].p);
                break;
        }
    }

    CLocaleScope cLocale;
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        char c = p[1];
        if (c >= '1' && c <= '9') {
            Insert insert;
            const char* end = ParseInsert(p, insert);
            StoredSource source(values, static_cast<size_t>(insert.number));
            FormatOne(out, insert.spec, source);
            p = end;
            continue;
        }
        switch (c) {
            case '0': return;  // ends the message
            case 'n': out += "\r\n"; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '\0': out += '%'; return;
            default: out += c; break;  // %% %. %! and %space
        }
        p += 2;
    }
}

}  // namespace

void CString::FormatV(LPCSTR lpszFormat, va_list argList) {
    m_str.clear();
    AppendFormatV(lpszFormat, argList);
}

void CString::AppendFormatV(LPCSTR lpszFormat, va_list argList) {
    if (lpszFormat == nullptr) AfxThrowInvalidArgException();
    va_list args;
    va_copy(args, argList);
    VaListSource source(args);
    std::string out;
    FormatPrintf(out, lpszFormat, source);
    va_end(args);
    m_str += out;
}

void AFX_CDECL CString::Format(LPCSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

namespace {
CString LoadFormat(UINT nID) {
    CString format;
    if (!format.LoadString(nID)) AfxThrowResourceException();
    return format;
}
}  // namespace

void AFX_CDECL CString::Format(UINT nFormatID, ...) {
    CString format = LoadFormat(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(format.GetString(), args);
    va_end(args);
}

void AFX_CDECL CString::AppendFormat(LPCSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    AppendFormatV(lpszFormat, args);
    va_end(args);
}

void AFX_CDECL CString::AppendFormat(UINT nFormatID, ...) {
    CString format = LoadFormat(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    AppendFormatV(format.GetString(), args);
    va_end(args);
}

void CString::FormatMessageV(LPCSTR lpszFormat, va_list* pArgList) {
    if (lpszFormat == nullptr || pArgList == nullptr) AfxThrowInvalidArgException();
    std::string out;
    FormatInserts(out, lpszFormat, *pArgList);
    m_str.swap(out);
}

void AFX_CDECL CString::FormatMessage(LPCSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    FormatMessageV(lpszFormat, &args);
    va_end(args);
}

void AFX_CDECL CString::FormatMessage(UINT nFormatID, ...) {
    CString format = LoadFormat(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatMessageV(format.GetString(), &args);
    va_end(args);
}
