// Text conversions at the boundary with the operating system (our extension).
//
// The program's 8-bit text is Windows-1252; Linux speaks UTF-8, and wide text
// is UTF-16.  Characters that the target cannot represent become '?'.
#pragma once
#include <string>
#include <string_view>
#include <winnt.h>

namespace platform {

PLATFORM_API std::string AnsiToUtf8(std::string_view ansi);
PLATFORM_API std::string Utf8ToAnsi(std::string_view utf8);
PLATFORM_API std::u16string AnsiToUtf16(std::string_view ansi);
PLATFORM_API std::string Utf16ToAnsi(std::u16string_view wide);
PLATFORM_API std::u16string Utf8ToUtf16(std::string_view utf8);
PLATFORM_API std::string Utf16ToUtf8(std::u16string_view wide);

// Appends the UTF-8 form of one code point (at most U+10FFFF).
PLATFORM_API void AppendUtf8(std::string& out, char32_t codePoint);

// The Unicode code point of a Windows-1252 byte; undefined bytes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as Windows does.
PLATFORM_API char32_t AnsiCharToUnicode(unsigned char c);
// The Windows-1252 byte for a code point, or -1 when it has none.
PLATFORM_API int UnicodeToAnsiChar(char32_t cp);

// A path as the program writes it (1252, '\' or '/') turned into the UTF-8,
// '/'-separated path handed to the operating system.  A drive prefix such as
// "C:" is dropped, so "C:\tmp\x" names /tmp/x.
PLATFORM_API std::string HostPath(std::string_view ansiPath);
// A path from the operating system turned back into the program's 1252 text.
PLATFORM_API std::string AnsiPathFromHost(std::string_view hostPath);

}  // namespace platform
