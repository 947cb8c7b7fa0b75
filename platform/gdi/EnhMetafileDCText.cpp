// Advance arrays and the UTF-16 text of metafile text records.
#include "EnhMetafileDCText.h"

#include "FontCodePage.h"
#include "TextSupport.h"

#include <platform/gdi/FontMapper.h>

#include <cmath>

namespace platform::gdi::metafile {

// Works in two steps: it finds the device x of each UTF-16 unit, then turns the differences into
// logical advances. With ETO_PDY the array holds pairs and the second of each stays 0. Without a
// font the advances and the extent are 0.
std::vector<INT> LogicalAdvances(const DeviceContext& dc, std::u16string_view text, UINT options, int* deviceExtent) {
    const size_t n = text.size();
    const bool pdy = (options & ETO_PDY) != 0;
    std::vector<INT> advances(n * (pdy ? 2 : 1), 0);
    int extent = 0;
    auto font = dc.Font();
    if (font) {
        std::vector<int> positions(n + 1, 0);  // device x of each UTF-16 unit
        if (options & ETO_GLYPH_INDEX) {
            const TextSpacing spacing = dc.Spacing();
            for (size_t i = 0; i < n; ++i)
                positions[i + 1] = positions[i] + font->GlyphWidth(text[i]) + spacing.charExtra;
            extent = positions[n];
        } else {
            const auto glyphs = font->LayoutW(text, dc.Spacing(), &extent);
            size_t g = 0;
            for (size_t i = 0; i < n; ++i, ++g) {
                // Units beyond the last glyph are placed at the end of the text and so get an
                // advance of 0.
                positions[i] = g < glyphs.size() ? glyphs[g].x : extent;
                const bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < n && text[i + 1] >= 0xDC00 &&
                                  text[i + 1] < 0xE000;
                // A surrogate pair shares one glyph. Its first unit gets advance 0 and the second
                // carries the full width.
                if (pair) {
                    positions[i + 1] = positions[i];
                    ++i;
                }
            }
            positions[n] = extent;
        }
        // Along the baseline, whichever way it turns.
        const double scaleX = TextScaleOf(dc).x > 0 ? TextScaleOf(dc).x : 1.0;
        LONG previous = 0;
        for (size_t i = 0; i < n; ++i) {
            // Rounding positions and not widths keeps errors from adding up: device positions 7,
            // 14, 21 at scale 2 round to 4, 7, 11, giving advances 4, 3, 4.
            const LONG next = static_cast<LONG>(std::lround(positions[i + 1] / scaleX));
            advances[pdy ? 2 * i : i] = next - previous;
            previous = next;
        }
    }
    if (deviceExtent) *deviceExtent = extent;
    return advances;
}

std::u16string WideTextOfFont(const FontInstance* font, std::string_view bytes) {
    const bool codePage = !font || font->Face().encoding == FontEncoding::CodePage;
    const UINT page = font && codePage ? font->Face().codePage : 1252;
    std::u16string wide(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Each byte gives exactly one unit, so lengths stay equal. Fonts without a code page use
        // the private range, where byte 0x41 becomes U+F041.
        wide[i] = static_cast<char16_t>(codePage ? CodePageCharToUnicode(page, c) : 0xF000 + c);
    }
    return wide;
}

}  // namespace platform::gdi::metafile
