// A face file opened with FreeType, with the table values the metrics need.
// Shared by every FontInstance of the file; private to the GDI layer.
#pragma once
#include <wingdi.h>

#include <memory>
#include <mutex>
#include <string>

namespace platform::gdi {

class FontFace {
public:
    // The face at `index` of `file`, opened once per process; null when
    // FreeType cannot read it.
    static std::shared_ptr<FontFace> Open(const std::string& file, int index);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Values in font units, from the OS/2, hhea and post tables (or FreeType's
    // generic values when a table is missing).
    int unitsPerEm = 1000;
    int winAscent = 0, winDescent = 0;            // usWinAscent, usWinDescent
    int hheaAscender = 0, hheaDescender = 0;      // descender is negative
    int hheaLineGap = 0;
    int typoAscender = 0, typoDescender = 0, typoLineGap = 0;  // OS/2
    int lowestRecPPEM = 0;                        // head table
    int avgCharWidth = 0;                         // xAvgCharWidth (0 = none)
    int maxAdvance = 0;                           // advanceWidthMax
    int weightClass = FW_NORMAL;
    bool fixedPitch = false;
    bool italic = false;
    PANOSE panose{};
    DWORD unicodeRange[4] = {};
    DWORD codePageRange[2] = {};
    unsigned fsSelection = 0, fsType = 0;
    int underlinePosition = 0, underlineThickness = 0;  // post table
    int strikeoutPosition = 0, strikeoutSize = 0;       // OS/2 table
    int capHeight = 0, xHeight = 0;
    int subscriptX = 0, subscriptY = 0, subscriptXOffset = 0, subscriptYOffset = 0;
    int superscriptX = 0, superscriptY = 0, superscriptXOffset = 0, superscriptYOffset = 0;
    int italicAngle = 0;                          // tenths of a degree
    RECT bbox{};
    std::string familyName, styleName, fullName;
    bool hasSymbolEncoding = false;               // a built-in symbol map

    // Glyph index of a Unicode character, or of a code of the face's own
    // symbol encoding; 0 when absent.
    unsigned long UnicodeGlyph(char32_t cp);
    unsigned long SymbolGlyph(unsigned code);

    // Unhinted metrics of a glyph in font units.
    struct GlyphMetrics {
        long advance = 0;
        long xMin = 0, xMax = 0;  // ink extent; equal when the glyph is blank
    };
    GlyphMetrics Metrics(unsigned long glyph);
    // The glyph's advance in font units, kept once read.
    long Advance(unsigned long glyph);

    // The unscaled legacy kerning between two glyphs (0 when none).
    bool HasKerning();
    long Kerning(unsigned long left, unsigned long right);

private:
    FontFace() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::mutex mutex_;
};

}  // namespace platform::gdi
