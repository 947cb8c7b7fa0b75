// The runtime's string helpers: comparison without case, case conversion,
// reversal and duplication.  Case follows the C locale: only ASCII letters
// change, and comparison is of the lower-case forms, as the runtime does.
#include <platform/kernel/crt.h>

#include <algorithm>
#include <cctype>

namespace {

int Lower(char c) { return std::tolower(static_cast<unsigned char>(c)); }

}  // namespace

extern "C" int _stricmp(const char* string1, const char* string2) {
    for (;; ++string1, ++string2) {
        int a = Lower(*string1), b = Lower(*string2);
        if (a != b || a == 0) return a - b;
    }
}

extern "C" int _strnicmp(const char* string1, const char* string2, size_t count) {
    for (; count > 0; --count, ++string1, ++string2) {
        int a = Lower(*string1), b = Lower(*string2);
        if (a != b || a == 0) return a - b;
    }
    return 0;
}

extern "C" int _memicmp(const void* buffer1, const void* buffer2, size_t count) {
    const char* a = static_cast<const char*>(buffer1);
    const char* b = static_cast<const char*>(buffer2);
    for (size_t i = 0; i < count; ++i) {
        int x = Lower(a[i]), y = Lower(b[i]);
        if (x != y) return x - y;
    }
    return 0;
}

extern "C" char* _strlwr(char* str) {
    for (char* p = str; p && *p; ++p) *p = static_cast<char>(Lower(*p));
    return str;
}

extern "C" char* _strupr(char* str) {
    for (char* p = str; p && *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return str;
}

extern "C" char* _strrev(char* str) {
    if (str) std::reverse(str, str + std::strlen(str));
    return str;
}

extern "C" char* _strdup(const char* strSource) {
    if (!strSource) return nullptr;
    size_t n = std::strlen(strSource) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy) std::memcpy(copy, strSource, n);
    return copy;
}
