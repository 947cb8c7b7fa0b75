// The process environment seen through the Windows functions, and the
// command line.
//
// Variables live in the process's own environment, in UTF-8; the A forms
// read and write 1252.  Names compare without regard to case, as on
// Windows: an exact match wins, else the first variable whose name matches
// ignoring case.
#include <winbase.h>
#include <platform/text.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>

extern char** environ;

namespace {

std::mutex& EnvironmentLock() {
    static auto* m = new std::mutex;
    return *m;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

// The name under which `name` (UTF-8) is stored, if it is.  Call with the
// lock held.
std::optional<std::string> StoredName(const std::string& name) {
    if (std::getenv(name.c_str())) return name;
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (eq && eq != *e && SameNameIgnoringCase(std::string_view(*e, eq - *e), name))
            return std::string(*e, eq - *e);
    }
    return std::nullopt;
}

std::optional<std::string> Lookup(const std::string& name) {
    std::lock_guard lock(EnvironmentLock());
    std::optional<std::string> stored = StoredName(name);
    if (!stored) return std::nullopt;
    return std::string(std::getenv(stored->c_str()));
}

bool ValidName(std::string_view name) { return !name.empty() && name.find('=') == std::string_view::npos; }

BOOL Set(const std::string& name, const char* value) {
    if (!ValidName(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(EnvironmentLock());
    std::string stored = StoredName(name).value_or(name);
    int r = value ? setenv(stored.c_str(), value, 1) : unsetenv(stored.c_str());
    if (r != 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return TRUE;
}

// %NAME% becomes the variable's value; unknown names and a lone '%' stay as
// they are written.
std::string Expand(std::string_view src) {
    std::string out;
    for (size_t i = 0; i < src.size();) {
        if (src[i] != '%') {
            out += src[i++];
            continue;
        }
        size_t end = src.find('%', i + 1);
        if (end == std::string_view::npos) {
            out += src.substr(i);
            break;
        }
        std::string_view name = src.substr(i + 1, end - i - 1);
        std::optional<std::string> value;
        if (!name.empty()) value = Lookup(platform::AnsiToUtf8(name));
        if (value) {
            out += platform::Utf8ToAnsi(*value);
            i = end + 1;
        } else {
            // Left as written; the closing '%' may open the next name.
            out += src.substr(i, end - i);
            i = end;
        }
    }
    return out;
}

template <class Char>
DWORD CopyOut(const std::basic_string<Char>& value, Char* buffer, DWORD size, bool countsTerminator) {
    DWORD needed = static_cast<DWORD>(value.size()) + 1;
    if (!buffer || size < needed) return needed;
    std::memcpy(buffer, value.c_str(), needed * sizeof(Char));
    return countsTerminator ? needed : needed - 1;
}

std::string Block() {
    std::lock_guard lock(EnvironmentLock());
    std::string block;
    for (char** e = environ; e && *e; ++e) {
        block += *e;
        block += '\0';
    }
    if (block.empty()) block += '\0';
    block += '\0';
    return block;
}

// Quotes one argument so that the usual Windows rules read it back:
// backslashes are literal except before a quote.
std::string QuoteArgument(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') out.append(backslashes * 2 + 1, '\\');
        else out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    out += '"';
    return out;
}

const std::string& CommandLineUtf8() {
    static const std::string* line = [] {
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto* text = new std::string;
        size_t start = 0;
        for (size_t i = 0; start < raw.size(); ++i) {
            std::string arg = raw.substr(start, raw.find('\0', start) - start);
            start += arg.size() + 1;
            if (!text->empty()) *text += ' ';
            // The program name is only ever quoted, never escaped.
            if (i == 0) *text += arg.find_first_of(" \t") == std::string::npos ? arg : "\"" + arg + "\"";
            else *text += QuoteArgument(arg);
        }
        return text;
    }();
    return *line;
}

}  // namespace

extern "C" DWORD WINAPI GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize) {
    std::optional<std::string> value = lpName ? Lookup(platform::AnsiToUtf8(lpName)) : std::nullopt;
    if (!value) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    if (value->empty()) SetLastError(ERROR_SUCCESS);
    return CopyOut(platform::Utf8ToAnsi(*value), lpBuffer, nSize, false);
}

extern "C" DWORD WINAPI GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize) {
    std::optional<std::string> value = lpName ? Lookup(platform::Utf16ToUtf8(lpName)) : std::nullopt;
    if (!value) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    if (value->empty()) SetLastError(ERROR_SUCCESS);
    return CopyOut(platform::Utf8ToUtf16(*value), lpBuffer, nSize, false);
}

extern "C" BOOL WINAPI SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue) {
    if (!lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!lpValue) return Set(platform::AnsiToUtf8(lpName), nullptr);
    return Set(platform::AnsiToUtf8(lpName), platform::AnsiToUtf8(lpValue).c_str());
}

extern "C" BOOL WINAPI SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue) {
    if (!lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!lpValue) return Set(platform::Utf16ToUtf8(lpName), nullptr);
    return Set(platform::Utf16ToUtf8(lpName), platform::Utf16ToUtf8(lpValue).c_str());
}

extern "C" DWORD WINAPI ExpandEnvironmentStringsA(LPCSTR lpSrc, LPSTR lpDst, DWORD nSize) {
    if (!lpSrc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return CopyOut(Expand(lpSrc), lpDst, nSize, true);
}

extern "C" DWORD WINAPI ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize) {
    if (!lpSrc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Expanded in 1252 would lose characters: expand the UTF-8 form instead.
    std::string utf8 = platform::Utf16ToUtf8(lpSrc);
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        size_t end = utf8[i] == '%' ? utf8.find('%', i + 1) : std::string::npos;
        std::optional<std::string> value;
        if (end != std::string::npos && end > i + 1) value = Lookup(utf8.substr(i + 1, end - i - 1));
        if (value) {
            out += *value;
            i = end + 1;
        } else if (end != std::string::npos) {
            out += utf8.substr(i, end - i);
            i = end;
        } else {
            out += utf8[i++];
        }
    }
    return CopyOut(platform::Utf8ToUtf16(out), lpDst, nSize, true);
}

extern "C" LPSTR WINAPI GetEnvironmentStringsA() {
    std::string block = platform::Utf8ToAnsi(Block());
    auto* copy = new char[block.size()];
    std::memcpy(copy, block.data(), block.size());
    return copy;
}

extern "C" LPWSTR WINAPI GetEnvironmentStringsW() {
    std::u16string block = platform::Utf8ToUtf16(Block());
    auto* copy = new char16_t[block.size()];
    std::memcpy(copy, block.data(), block.size() * sizeof(char16_t));
    return copy;
}

extern "C" BOOL WINAPI FreeEnvironmentStringsA(LPSTR penv) {
    delete[] penv;
    return TRUE;
}

extern "C" BOOL WINAPI FreeEnvironmentStringsW(LPWSTR penv) {
    delete[] penv;
    return TRUE;
}

extern "C" LPSTR WINAPI GetCommandLineA() {
    static std::string* line = new std::string(platform::Utf8ToAnsi(CommandLineUtf8()));
    return line->data();
}

extern "C" LPWSTR WINAPI GetCommandLineW() {
    static std::u16string* line = new std::u16string(platform::Utf8ToUtf16(CommandLineUtf8()));
    return line->data();
}
