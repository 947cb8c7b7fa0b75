// String literals of resource scripts: their escapes (\n \t \r \a \\ \" "",
// octal \ddd and hexadecimal \xhh, four hex digits in L"..." strings) and the
// conversion of the script's code page (Windows-1252, or UTF-8 after
// #pragma code_page(65001)) to the UTF-16 that resources hold.
#pragma once
#include <string>

#include "Token.h"

namespace cvrc {

// A String or WideString token as UTF-16.
std::u16string decodeWide(const Token& literal);
// A String token as Windows-1252 bytes (a WideString is narrowed).
std::string decodeNarrow(const Token& literal);
// A file name as written in the script: "\\" is one separator and a lone
// backslash is kept, so that both "res\\x.bmp" and "res\x.bmp" name res/x.bmp.
std::string decodeFileName(const Token& literal);

// Windows-1252 to UTF-16 and back ('?' for what 1252 lacks).
std::u16string ansiToUtf16(const std::string& ansi);
std::string utf16ToAnsi(const std::u16string& wide);
std::u16string utf8ToUtf16(const std::string& utf8);

}  // namespace cvrc
