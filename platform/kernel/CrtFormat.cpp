// The runtime's bounded formatting: _snprintf, _vsnprintf, _scprintf and
// _vscprintf, with the platform's rule for output that does not fit and its
// size prefixes (I64, I32, I) turned into the C library's.  Numbers are
// always formatted in the C locale, whatever locale the program has set.
#include <platform/kernel/crt.h>

#include <algorithm>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

// Makes the calling thread use the C locale while it lives.
class CLocaleScope {
public:
    CLocaleScope() {
        static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        previous_ = c ? uselocale(c) : static_cast<locale_t>(0);
    }
    ~CLocaleScope() {
        if (previous_) uselocale(previous_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

// The format with %I64x written %llx, %I32x written %x and %Ix written %zx.
std::string HostFormat(const char* format) {
    std::string out;
    for (const char* p = format; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        out += *p++;
        if (*p == '%') {
            out += *p++;
            continue;
        }
        while (*p && std::strchr("-+ #0123456789.*", *p)) out += *p++;
        if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            out += "ll";
            p += 3;
        } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
            p += 3;
        } else if (p[0] == 'I' && p[1] && std::strchr("diouxX", p[1])) {
            out += 'z';
            p += 1;
        }
    }
    return out;
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

extern "C" int _vscprintf(const char* format, va_list argptr) {
    if (!format) {
        errno = EINVAL;
        return -1;
    }
    std::string f = HostFormat(format);
    CLocaleScope cLocale;
    return std::vsnprintf(nullptr, 0, f.c_str(), argptr);
}

extern "C" int _vsnprintf(char* buffer, size_t count, const char* format, va_list argptr) {
    if (!format || (!buffer && count)) {
        errno = EINVAL;
        return -1;
    }
    std::string f = HostFormat(format);
    CLocaleScope cLocale;
    va_list measure;
    va_copy(measure, argptr);
    int length = std::vsnprintf(nullptr, 0, f.c_str(), measure);
    va_end(measure);
    if (length < 0) return -1;
    const size_t needed = static_cast<size_t>(length);
    if (needed < count) return std::vsnprintf(buffer, count, f.c_str(), argptr);
    // It does not fit with its terminator: as much as fits, unterminated.
    std::string full(needed + 1, '\0');
    std::vsnprintf(full.data(), full.size(), f.c_str(), argptr);
    std::memcpy(buffer, full.data(), std::min(needed, count));
    return needed == count ? length : -1;
}

#pragma GCC diagnostic pop

extern "C" int _snprintf(char* buffer, size_t count, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = _vsnprintf(buffer, count, format, args);
    va_end(args);
    return result;
}

extern "C" int _scprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = _vscprintf(format, args);
    va_end(args);
    return result;
}
