// The code pages that fonts' 8-bit text is drawn and measured in: a font
// created with EASTEUROPE_CHARSET draws its bytes as code page 1250,
// RUSSIAN_CHARSET as 1251, OEM_CHARSET as 437, and so on.  Private to the
// GDI layer.
#pragma once
#include <platform/export.h>
#include <wingdi.h>

namespace platform::gdi {

// The code page of a font's 8-bit text for the character set it realises
// (ANSI_CHARSET and DEFAULT_CHARSET: 1252), or 0 for a character set whose
// code page the layer does not have (SYMBOL_CHARSET among them).
PLATFORM_API UINT CodePageOfCharSet(BYTE charSet);

// The Unicode character of a byte of a single-byte code page that
// CodePageOfCharSet answers; a byte the page leaves undefined is '?'.
PLATFORM_API char32_t CodePageCharToUnicode(UINT codePage, unsigned char c);

// The byte of a code page for a Unicode character, or -1 when the page has
// none (no best fit).
PLATFORM_API int UnicodeToCodePageChar(UINT codePage, char32_t c);

}  // namespace platform::gdi
