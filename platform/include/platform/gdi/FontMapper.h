// The font mapper: turns a LOGFONTA into an installed face, and the HFONT
// object that holds a LOGFONTA.  Internal to the platform layer.
//
// The mapper picks faces through fontconfig after a substitution table:
//   Arial, Helvetica                  -> Liberation Sans
//   Arial Narrow                      -> Liberation Sans Narrow
//   Times New Roman, Times            -> Liberation Serif
//   Courier New, Courier              -> Liberation Mono
//   the dialog faces (MS Sans Serif, MS Shell Dlg, Microsoft Sans Serif,
//   Helv, Tahoma, Verdana, System)    -> DejaVu Sans, so dialog units are stable
//   Symbol                            -> Standard Symbols PS, in its own
//                                        symbol encoding
//   Wingdings and the legacy bullet face
//   "Varmel Bullets"                  -> DejaVu Sans through a code-point table
// A face the table does not name is used when fontconfig has that family;
// otherwise the pitch and family bits choose Times New Roman (FF_ROMAN),
// Courier New (FF_MODERN, FIXED_PITCH or OEM_CHARSET) or Arial, and
// SYMBOL_CHARSET chooses Symbol.  A text face draws its 8-bit codes in the
// code page of the character set asked for (EASTEUROPE_CHARSET 1250,
// RUSSIAN_CHARSET 1251, GREEK_CHARSET 1253, TURKISH_CHARSET 1254,
// BALTIC_CHARSET 1257, OEM_CHARSET 437, others 1252) and reports that
// character set as tmCharSet.
#pragma once
#include <platform/gdi/GdiObject.h>
#include <platform/gdi/FontInstance.h>

#include <functional>
#include <memory>
#include <string>

namespace platform::gdi {

// How the 8-bit codes of a font reach glyphs.
enum class FontEncoding {
    CodePage,    // the font's code page (ResolvedFont::codePage) through the
                 // face's Unicode map
    FaceSymbol,  // the face's own symbol encoding (the "Symbol" face)
    Wingdings,   // a code-point table onto glyphs of a text face
    LegacyBullets,  // the legacy bullet face: 'A'..'O' are the standard bullets
};

// The result of mapping a LOGFONTA onto an installed face.
struct ResolvedFont {
    // Names are 1252 text; the file name is the host's UTF-8 path.
    std::string requestedFace;  // lfFaceName as the program asked for it
    std::string textFace;       // what GetTextFace reports: the face asked for
                                // when the table substituted it, otherwise
                                // the face actually used
    std::string family;         // the installed family (the face's own name)
    std::string file;           // the face's file and index in it
    int faceIndex = 0;
    int weight = FW_NORMAL;         // the weight the font reports (tmWeight)
    bool italic = false;            // italic, by the face or synthetically
    bool syntheticBold = false;     // the family has no bold face
    bool syntheticItalic = false;   // the family has no italic face
    FontEncoding encoding = FontEncoding::CodePage;
    UINT codePage = 1252;           // the code page of the 8-bit text (CodePage encoding)
    BYTE charSet = ANSI_CHARSET;    // tmCharSet
    BYTE familyBits = FF_SWISS;     // FF_* of tmPitchAndFamily
};

// Maps a logical font (heights are not looked at) onto a face.  Always
// answers a face: the last resort is DejaVu Sans.
PLATFORM_API ResolvedFont ResolveFont(const LOGFONTA& font);

// The face name GetTextFace reports for a logical font.
PLATFORM_API std::string TextFaceName(const LOGFONTA& font);

// The font a LOGFONTA gives on a device of dpiX x dpiY pixels per inch.
// lfHeight and lfWidth are in DEVICE units (the caller has applied its
// mapping mode).  Instances are shared and cached; null only when no face
// at all can be read.
PLATFORM_API std::shared_ptr<const FontInstance> GetFontInstance(const LOGFONTA& deviceFont, int dpiX,
                                                                 int dpiY);

// Enumeration (EnumFontFamiliesEx): calls `callback` with each face that
// matches the filter.  An empty lfFaceName gives one entry per family; a face
// name gives that family's styles.  lfCharSet DEFAULT_CHARSET gives every
// character set, another value only that one.  The installed families and the
// substituted names (Arial, Times New Roman, Courier New, Symbol, Wingdings,
// ...) are reported, each as TRUETYPE_FONTTYPE, with the metrics of the face at
// 12 points on a 96 dpi device (elfLogFont.lfHeight is that cell height) and
// ntmSizeEM, ntmCellHeight and ntmAvgWidth in font units.  Text faces report
// ANSI_CHARSET ("Western"), symbol faces SYMBOL_CHARSET ("Symbol").  The
// callback returns false to stop; EnumerateFonts returns false when stopped.
using FontEnumCallback =
    std::function<bool(const ENUMLOGFONTEXA& font, const NEWTEXTMETRICEXA& metrics, DWORD fontType)>;
PLATFORM_API bool EnumerateFonts(const LOGFONTA& filter, const FontEnumCallback& callback);

// The object an HFONT names.  GetObjectA gives its LOGFONTA, GetObjectW the
// LOGFONTW with the face name converted.
class PLATFORM_API FontObject : public GdiObject {
public:
    explicit FontObject(const LOGFONTA& font) : font_(font) {}
    DWORD ObjectType() const override { return OBJ_FONT; }
    int Describe(int size, void* buffer) const override;
    int DescribeW(int size, void* buffer) const override;
    const LOGFONTA& LogFont() const { return font_; }

private:
    LOGFONTA font_;
};

}  // namespace platform::gdi
