// Path text at the boundary between the program and the operating system:
// the ANSI and wide forms of the file functions share one implementation
// that works on host (UTF-8, '/') paths, and these traits convert the
// program's text on the way in and out.  Internal to the kernel library.
#pragma once
#include <string>
#include <string_view>
#include <windef.h>

namespace platform::kernel {

// Host path for a path written by the program ('\' or '/', optional drive
// letter), with its components matched without regard to case when the exact
// name does not exist, as Windows file names are.
std::string ResolveHostPath(std::string hostPath);

// The current folder of the process ("/" when it cannot be read).
std::string CurrentHostDirectory();

// The absolute form of a host path: joined to the current folder when
// relative, with ".", ".." and repeated separators resolved by the text
// alone (".." at the root stays at the root); a trailing separator is kept.
std::string FullHostPath(std::string_view hostPath);

// The program's ANSI (Windows-1252) text.
struct AnsiText {
    using Char = char;
    using String = std::string;
    static std::string ToHost(const char* path);  // with ResolveHostPath
    static std::string ToHostLiteral(const char* path);  // no case matching
    static String FromHost(std::string_view hostPath);
    static String FromText(std::string_view utf8);
    static std::string ToUtf8(const char* text);
};

// UTF-16 wide text.
struct WideText {
    using Char = char16_t;
    using String = std::u16string;
    static std::string ToHost(const char16_t* path);
    static std::string ToHostLiteral(const char16_t* path);
    static String FromHost(std::string_view hostPath);
    static String FromText(std::string_view utf8);
    static std::string ToUtf8(const char16_t* text);
};

template <class C>
size_t TextLength(const C* s) {
    size_t n = 0;
    if (s)
        while (s[n]) ++n;
    return n;
}

// Copies `text` with its terminator into `buffer` when it fits in `size`
// chars and returns its length; otherwise writes nothing and returns the size
// needed, terminator included.  The rule of most functions that return a
// string into a caller's buffer.
template <class C>
DWORD CopyStringOut(const std::basic_string<C>& text, C* buffer, DWORD size) {
    if (buffer && size > text.size()) {
        text.copy(buffer, text.size());
        buffer[text.size()] = C(0);
        return static_cast<DWORD>(text.size());
    }
    return static_cast<DWORD>(text.size() + 1);
}

// Copies `text` truncated to fit `size` chars with its terminator (size > 0).
template <class C>
void CopyStringTruncated(const std::basic_string<C>& text, C* buffer, size_t size) {
    if (!buffer || size == 0) return;
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    text.copy(buffer, n);
    buffer[n] = C(0);
}

// Folds one host file name for comparison without regard to case: ASCII and
// Latin-1 letters compare equal to their capitals, as on Windows.
std::u16string FoldName(std::string_view utf8Name);

}  // namespace platform::kernel
