// The runtime's conversions between numbers and text: _itoa and its wider
// forms, _atoi64, _strtoi64 and _strtoui64.
#include <platform/kernel/crt.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Writes `magnitude` in `radix` with a leading '-' when `negative`.  An
// unusable radix gives an empty string.
char* Write(UINT64 magnitude, bool negative, char* buffer, int radix) {
    if (!buffer) return buffer;
    if (radix < 2 || radix > 36) {
        buffer[0] = '\0';
        return buffer;
    }
    char digits[72];
    size_t n = 0;
    do {
        unsigned digit = static_cast<unsigned>(magnitude % static_cast<unsigned>(radix));
        digits[n++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        magnitude /= static_cast<unsigned>(radix);
    } while (magnitude);
    char* out = buffer;
    if (negative) *out++ = '-';
    while (n) *out++ = digits[--n];
    *out = '\0';
    return buffer;
}

// Signed values: radix 10 writes a sign, other radixes the two's complement
// of the value's own width.
template <class Signed, class Unsigned>
char* WriteSigned(Signed value, char* buffer, int radix) {
    const Unsigned bits = static_cast<Unsigned>(value);
    if (radix == 10 && value < 0) return Write(static_cast<Unsigned>(Unsigned(0) - bits), true, buffer, radix);
    return Write(bits, false, buffer, radix);
}

}  // namespace

extern "C" char* _itoa(int value, char* buffer, int radix) {
    return WriteSigned<int, unsigned int>(value, buffer, radix);
}
extern "C" char* _ltoa(LONG value, char* buffer, int radix) { return WriteSigned<LONG, ULONG>(value, buffer, radix); }
extern "C" char* _ultoa(ULONG value, char* buffer, int radix) { return Write(value, false, buffer, radix); }
extern "C" char* _i64toa(__int64 value, char* buffer, int radix) {
    return WriteSigned<__int64, UINT64>(value, buffer, radix);
}
extern "C" char* _ui64toa(UINT64 value, char* buffer, int radix) { return Write(value, false, buffer, radix); }

extern "C" __int64 _atoi64(const char* str) { return str ? std::strtoll(str, nullptr, 10) : 0; }
extern "C" __int64 _strtoi64(const char* str, char** endptr, int base) { return std::strtoll(str, endptr, base); }
extern "C" UINT64 _strtoui64(const char* str, char** endptr, int base) { return std::strtoull(str, endptr, base); }
