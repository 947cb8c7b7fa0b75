// The OEM code page (437) of fonts created with OEM_CHARSET.  Private to the
// GDI layer.
#pragma once
#include <platform/export.h>

namespace platform::gdi {

// The Unicode character of an OEM (code page 437) byte; bytes below 0x80 are
// ASCII.
PLATFORM_API char32_t OemCharToUnicode(unsigned char c);

}  // namespace platform::gdi
