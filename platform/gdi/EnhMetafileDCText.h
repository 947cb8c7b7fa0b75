// The advance arrays metafile text records carry.  Private to the
// metafile sources.
#pragma once
#include <platform/gdi/DeviceContext.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::gdi::metafile {

// The logical advances the DC would use for `text` (device widths with the
// character extra and the justification, or the glyph widths with
// ETO_GLYPH_INDEX), converted by running sums so that the positions played
// back round to the drawn ones: one per UTF-16 unit (the low half of a
// surrogate pair advances 0), two per unit with ETO_PDY (y advances 0).
// `deviceExtent` receives the string's width in device units.
std::vector<INT> LogicalAdvances(const DeviceContext& dc, std::u16string_view text, UINT options, int* deviceExtent);

// The UTF-16 form of a font's 8-bit text, one unit per byte, that draws the
// same glyphs: a text face's bytes through its code page, a symbol face's
// codes as U+F0xx (1252 without a font).
std::u16string WideTextOfFont(const FontInstance* font, std::string_view bytes);

}  // namespace platform::gdi::metafile
