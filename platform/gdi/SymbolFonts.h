// Code-point tables for symbol faces that have no Linux counterpart: each
// 8-bit code of the face maps onto a Unicode character drawn from an
// installed text face.  Private to the GDI layer.
#pragma once
#include <platform/export.h>

#include <array>

namespace platform::gdi {

enum class FontEncoding;

// The Unicode characters that draw `code` of a table-mapped symbol face, best
// first (a later one is a shape close to it for faces without the first).
// Unused slots are 0; all slots 0 when the code draws nothing in that face.
PLATFORM_API std::array<char32_t, 2> SymbolCandidates(FontEncoding encoding, unsigned char code);

// The glyph name of a code of the Adobe Symbol encoding, or null for codes
// the encoding leaves undefined.
PLATFORM_API const char* SymbolGlyphName(unsigned char code);

}  // namespace platform::gdi
