// FreeType faces opened once per file and the table values the font metrics
// are computed from.
#include "FontFace.h"
#include "SymbolFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <map>

namespace platform::gdi {

struct FontFace::Impl {
    FT_Face face = nullptr;
    FT_CharMap unicodeMap = nullptr;
    FT_CharMap symbolMap = nullptr;
    // The advance of each glyph in font units, -1 until first asked for:
    // measuring text reads it without a lock and without FreeType.
    std::unique_ptr<std::atomic<long>[]> advances;
    long glyphCount = 0;
};

namespace {

// FreeType's library object is shared by every face; opening and closing
// faces goes through this lock.
std::mutex& LibraryMutex() {
    static std::mutex m;
    return m;
}

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Open(const std::string& file, int index) {
    std::lock_guard lock(LibraryMutex());
    // Faces stay open for the process: instances, the cache and drawing all
    // refer to them, and the set of installed files is small.
    static std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>>* faces =
        new std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>>;
    auto key = std::make_pair(file, index);
    if (auto it = faces->find(key); it != faces->end()) return it->second;
    FT_Library lib = Library();
    if (!lib) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), index, &face) != 0 || !FT_IS_SCALABLE(face)) {
        if (face) FT_Done_Face(face);
        return nullptr;
    }
    std::shared_ptr<FontFace> f(new FontFace);
    f->impl_ = std::make_unique<Impl>();
    f->impl_->face = face;
    f->impl_->glyphCount = face->num_glyphs > 0 ? face->num_glyphs : 0;
    f->impl_->advances = std::make_unique<std::atomic<long>[]>(static_cast<size_t>(f->impl_->glyphCount));
    for (long g = 0; g < f->impl_->glyphCount; ++g) f->impl_->advances[g].store(-1, std::memory_order_relaxed);
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap map = face->charmaps[i];
        if (map->encoding == FT_ENCODING_UNICODE && !f->impl_->unicodeMap) f->impl_->unicodeMap = map;
        if (map->encoding == FT_ENCODING_MS_SYMBOL || map->encoding == FT_ENCODING_ADOBE_CUSTOM ||
            map->encoding == FT_ENCODING_ADOBE_STANDARD) {
            if (!f->impl_->symbolMap || map->encoding == FT_ENCODING_MS_SYMBOL) f->impl_->symbolMap = map;
        }
    }
    f->hasSymbolEncoding = f->impl_->symbolMap != nullptr || FT_HAS_GLYPH_NAMES(face);

    f->unitsPerEm = face->units_per_EM ? face->units_per_EM : 1000;
    f->familyName = face->family_name ? face->family_name : "";
    f->styleName = face->style_name ? face->style_name : "";
    f->fullName = f->familyName + (f->styleName.empty() || f->styleName == "Regular" ? "" : " " + f->styleName);
    f->hheaAscender = face->ascender;
    f->hheaDescender = face->descender;
    f->hheaLineGap = face->height - face->ascender + face->descender;
    f->maxAdvance = face->max_advance_width;
    f->fixedPitch = FT_IS_FIXED_WIDTH(face);
    f->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    f->weightClass = (face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
    f->winAscent = face->ascender;
    f->typoAscender = face->ascender;
    f->typoDescender = face->descender;
    f->winDescent = -face->descender;
    f->underlinePosition = face->underline_position;
    f->underlineThickness = face->underline_thickness;
    f->bbox = RECT{static_cast<LONG>(face->bbox.xMin), static_cast<LONG>(face->bbox.yMax),
                   static_cast<LONG>(face->bbox.xMax), static_cast<LONG>(face->bbox.yMin)};
    f->strikeoutSize = face->underline_thickness;
    f->strikeoutPosition = f->unitsPerEm / 4;

    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
        f->hheaAscender = hhea->Ascender;
        f->hheaDescender = hhea->Descender;
        f->hheaLineGap = hhea->Line_Gap;
        f->maxAdvance = hhea->advance_Width_Max;
    }
    if (auto* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD)))
        f->lowestRecPPEM = head->Lowest_Rec_PPEM;
    if (auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST))) {
        f->italicAngle = static_cast<int>((post->italicAngle * 10) / 65536);
        f->underlinePosition = post->underlinePosition;
        f->underlineThickness = post->underlineThickness;
    }
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
        f->typoAscender = os2->sTypoAscender;
        f->typoDescender = os2->sTypoDescender;
        f->typoLineGap = os2->sTypoLineGap;
        f->winAscent = os2->usWinAscent;
        f->winDescent = os2->usWinDescent;
        f->avgCharWidth = os2->xAvgCharWidth;
        f->weightClass = os2->usWeightClass;
        f->fsSelection = os2->fsSelection;
        f->fsType = os2->fsType;
        f->strikeoutSize = os2->yStrikeoutSize;
        f->strikeoutPosition = os2->yStrikeoutPosition;
        f->subscriptX = os2->ySubscriptXSize;
        f->subscriptY = os2->ySubscriptYSize;
        f->subscriptXOffset = os2->ySubscriptXOffset;
        f->subscriptYOffset = os2->ySubscriptYOffset;
        f->superscriptX = os2->ySuperscriptXSize;
        f->superscriptY = os2->ySuperscriptYSize;
        f->superscriptXOffset = os2->ySuperscriptXOffset;
        f->superscriptYOffset = os2->ySuperscriptYOffset;
        if (os2->version >= 2) {
            f->capHeight = os2->sCapHeight;
            f->xHeight = os2->sxHeight;
        }
        const FT_Byte* p = os2->panose;
        f->panose = PANOSE{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]};
        f->unicodeRange[0] = static_cast<DWORD>(os2->ulUnicodeRange1);
        f->unicodeRange[1] = static_cast<DWORD>(os2->ulUnicodeRange2);
        f->unicodeRange[2] = static_cast<DWORD>(os2->ulUnicodeRange3);
        f->unicodeRange[3] = static_cast<DWORD>(os2->ulUnicodeRange4);
        if (os2->version >= 1) {
            f->codePageRange[0] = static_cast<DWORD>(os2->ulCodePageRange1);
            f->codePageRange[1] = static_cast<DWORD>(os2->ulCodePageRange2);
        }
    }
    if (f->winAscent + f->winDescent <= 0) {
        f->winAscent = f->unitsPerEm * 4 / 5;
        f->winDescent = f->unitsPerEm / 5;
    }
    faces->emplace(key, f);
    return f;
}

FontFace::~FontFace() {
    if (impl_ && impl_->face) {
        std::lock_guard lock(LibraryMutex());
        FT_Done_Face(impl_->face);
    }
}

unsigned long FontFace::UnicodeGlyph(char32_t cp) {
    std::lock_guard lock(mutex_);
    if (!impl_->unicodeMap) return 0;
    FT_Set_Charmap(impl_->face, impl_->unicodeMap);
    return FT_Get_Char_Index(impl_->face, cp);
}

unsigned long FontFace::SymbolGlyph(unsigned code) {
    std::lock_guard lock(mutex_);
    FT_Face face = impl_->face;
    // A TrueType symbol map places the codes at U+F000 + code.
    if (impl_->symbolMap && impl_->symbolMap->encoding == FT_ENCODING_MS_SYMBOL) {
        FT_Set_Charmap(face, impl_->symbolMap);
        if (FT_UInt g = FT_Get_Char_Index(face, 0xF000 + code)) return g;
        return FT_Get_Char_Index(face, code);
    }
    // PostScript symbol faces: the encoding's glyph names.
    if (FT_HAS_GLYPH_NAMES(face) && code < 0x100) {
        const char* name = SymbolGlyphName(static_cast<unsigned char>(code));
        if (!name) return 0;
        if (FT_UInt g = FT_Get_Name_Index(face, name)) return g;
    }
    if (!impl_->symbolMap) return 0;
    FT_Set_Charmap(face, impl_->symbolMap);
    return FT_Get_Char_Index(face, code);
}

FontFace::GlyphMetrics FontFace::Metrics(unsigned long glyph) {
    std::lock_guard lock(mutex_);
    GlyphMetrics m;
    if (FT_Load_Glyph(impl_->face, static_cast<FT_UInt>(glyph),
                      FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM) != 0)
        return m;
    const FT_Glyph_Metrics& gm = impl_->face->glyph->metrics;
    m.advance = gm.horiAdvance;
    if (gm.width > 0) {
        m.xMin = gm.horiBearingX;
        m.xMax = gm.horiBearingX + gm.width;
    }
    return m;
}

long FontFace::Advance(unsigned long glyph) {
    if (glyph >= static_cast<unsigned long>(impl_->glyphCount)) return Metrics(glyph).advance;
    std::atomic<long>& slot = impl_->advances[glyph];
    long advance = slot.load(std::memory_order_relaxed);
    if (advance < 0) {
        advance = std::max(0L, Metrics(glyph).advance);
        slot.store(advance, std::memory_order_relaxed);
    }
    return advance;
}

bool FontFace::HasKerning() {
    std::lock_guard lock(mutex_);
    return FT_HAS_KERNING(impl_->face);
}

long FontFace::Kerning(unsigned long left, unsigned long right) {
    std::lock_guard lock(mutex_);
    FT_Vector v{0, 0};
    if (FT_Get_Kerning(impl_->face, static_cast<FT_UInt>(left), static_cast<FT_UInt>(right),
                       FT_KERNING_UNSCALED, &v) != 0)
        return 0;
    return v.x;
}

}  // namespace platform::gdi
