// Independent FreeType readings of the installed faces, for comparing the
// font engine's metrics against the faces' own tables.
#pragma once
#include <wingdi.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace font_test {

// The regular face file of an installed family, found through fontconfig.
inline std::string FamilyFile(const char* family, int weight = FC_WEIGHT_REGULAR, int slant = FC_SLANT_ROMAN) {
    FcInit();
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(p, FC_WEIGHT, weight);
    FcPatternAddInteger(p, FC_SLANT, slant);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult r;
    FcPattern* m = FcFontMatch(nullptr, p, &r);
    FcPatternDestroy(p);
    std::string file;
    FcChar8* s = nullptr;
    if (m && FcPatternGetString(m, FC_FILE, 0, &s) == FcResultMatch) file = reinterpret_cast<const char*>(s);
    if (m) FcPatternDestroy(m);
    return file;
}

// A face opened on its own FreeType library.
class Face {
public:
    explicit Face(const std::string& file) {
        FT_Init_FreeType(&lib_);
        if (FT_New_Face(lib_, file.c_str(), 0, &face_) != 0) face_ = nullptr;
    }
    ~Face() {
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(lib_);
    }
    FT_Face get() const { return face_; }
    const TT_OS2& os2() const { return *static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2)); }
    const TT_HoriHeader& hhea() const { return *static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA)); }
    // The unhinted advance of a Unicode character in font units.
    long Advance(FT_ULong cp) const {
        FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
        FT_UInt g = FT_Get_Char_Index(face_, cp);
        FT_Load_Glyph(face_, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
        return face_->glyph->metrics.horiAdvance;
    }
    FT_UInt Glyph(FT_ULong cp) const {
        FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
        return FT_Get_Char_Index(face_, cp);
    }

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

inline LOGFONTA MakeLogFont(const char* face, LONG height, LONG weight = FW_NORMAL, bool italic = false,
                            BYTE charSet = DEFAULT_CHARSET) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = charSet;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

}  // namespace font_test
