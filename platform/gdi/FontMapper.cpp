// The font mapper: face substitution, fontconfig matching, weights, italic and
// character sets, and the cache of font instances per device resolution.
#include <platform/gdi/FontMapper.h>

#include "AsciiCase.h"
#include "FontCodePage.h"
#include "FontFace.h"

#include <platform/text.h>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace platform::gdi {
namespace {

std::string FaceNameOf(const LOGFONTA& font) {
    return std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
}

struct Substitute {
    const char* asked;
    const char* family;
    FontEncoding encoding;
};

constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";
constexpr const char* kDialog = "DejaVu Sans";
constexpr const char* kSymbol = "Standard Symbols PS";

constexpr Substitute kSubstitutes[] = {
    {"Arial", kSans, FontEncoding::CodePage},
    {"Helvetica", kSans, FontEncoding::CodePage},
    {"Arial Narrow", "Liberation Sans Narrow", FontEncoding::CodePage},
    {"Times New Roman", kSerif, FontEncoding::CodePage},
    {"Times", kSerif, FontEncoding::CodePage},
    {"MS Serif", kSerif, FontEncoding::CodePage},
    {"Courier New", kMono, FontEncoding::CodePage},
    {"Courier", kMono, FontEncoding::CodePage},
    {"MS Sans Serif", kDialog, FontEncoding::CodePage},
    {"MS Shell Dlg", kDialog, FontEncoding::CodePage},
    {"MS Shell Dlg 2", kDialog, FontEncoding::CodePage},
    {"Microsoft Sans Serif", kDialog, FontEncoding::CodePage},
    {"Helv", kDialog, FontEncoding::CodePage},
    {"Tahoma", kDialog, FontEncoding::CodePage},
    {"Verdana", kDialog, FontEncoding::CodePage},
    {"System", kDialog, FontEncoding::CodePage},
    {"Symbol", kSymbol, FontEncoding::FaceSymbol},
    {"Wingdings", kDialog, FontEncoding::Wingdings},
    {"Varmel Bullets", kDialog, FontEncoding::LegacyBullets},
};

const Substitute* FindSubstitute(std::string_view face) {
    for (const Substitute& s : kSubstitutes)
        if (EqualAsciiNoCase(face, s.asked)) return &s;
    return nullptr;
}

std::mutex& FcMutex() {
    static std::mutex m;
    return m;
}

struct FaceMatch {
    bool found = false;
    std::string family, file;
    int index = 0;
};

// The best face of `family` for a weight and slant; found is false when
// fontconfig has no face of that family (it would answer another one).
FaceMatch MatchFamily(const std::string& family, int weight, bool italic) {
    std::lock_guard lock(FcMutex());
    FaceMatch r;
    if (!FcInit()) return r;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return r;
    FcChar8* s = nullptr;
    for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &s) == FcResultMatch; ++n) {
        if (EqualAsciiNoCase(reinterpret_cast<const char*>(s), family)) {
            r.found = true;
            r.family = reinterpret_cast<const char*>(s);
            break;
        }
    }
    if (FcPatternGetString(match, FC_FILE, 0, &s) == FcResultMatch) r.file = reinterpret_cast<const char*>(s);
    else r.found = false;
    FcPatternGetInteger(match, FC_INDEX, 0, &r.index);
    FcPatternDestroy(match);
    return r;
}

BYTE FamilyBitsOf(const FontFace& face, FontEncoding encoding) {
    if (encoding != FontEncoding::CodePage) return FF_DECORATIVE;
    if (face.fixedPitch) return FF_MODERN;
    switch (face.panose.bFamilyType) {
    case 2:  // Latin text: serif styles 11..13 are the sans-serif ones
        return (face.panose.bSerifStyle >= 11 && face.panose.bSerifStyle <= 13) ? FF_SWISS : FF_ROMAN;
    case 3:
        return FF_SCRIPT;
    case 4:
    case 5:
        return FF_DECORATIVE;
    default:
        return FF_SWISS;
    }
}

// What tells font instances apart: the logical font without the fields that
// do not change the instance, and the resolution.  Compared and hashed as
// bytes, so every byte is set.
struct InstanceKey {
    LOGFONTA font;
    int dpiX, dpiY;
    bool operator==(const InstanceKey& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
};
static_assert(sizeof(InstanceKey) == sizeof(LOGFONTA) + 2 * sizeof(int), "the key has no padding");

struct InstanceKeyHash {
    size_t operator()(const InstanceKey& key) const {
        // FNV-1a over the key's bytes.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&key);
        std::uint64_t h = 14695981039346656037ull;
        for (size_t i = 0; i < sizeof key; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};

InstanceKey InstanceKeyOf(const LOGFONTA& font, int dpiX, int dpiY) {
    InstanceKey key;
    std::memset(&key, 0, sizeof key);
    key.font.lfHeight = font.lfHeight;
    key.font.lfWidth = font.lfWidth;
    key.font.lfWeight = font.lfWeight;
    key.font.lfItalic = font.lfItalic != 0;
    key.font.lfUnderline = font.lfUnderline;
    key.font.lfStrikeOut = font.lfStrikeOut;
    key.font.lfCharSet = font.lfCharSet;
    key.font.lfQuality = font.lfQuality;
    key.font.lfPitchAndFamily = font.lfPitchAndFamily;
    std::memcpy(key.font.lfFaceName, font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    key.dpiX = dpiX;
    key.dpiY = dpiY;
    return key;
}

}  // namespace


ResolvedFont ResolveFont(const LOGFONTA& font) {
    ResolvedFont out;
    out.requestedFace = FaceNameOf(font);
    const int weight = font.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(font.lfWeight, 1000);
    const bool italic = font.lfItalic != 0;

    std::string family;
    FontEncoding encoding = FontEncoding::CodePage;
    if (const Substitute* s = FindSubstitute(out.requestedFace)) {
        family = s->family;
        encoding = s->encoding;
        // The program's own spelling of the name it asked for.
        out.textFace = out.requestedFace;
    }
    FaceMatch match;
    if (!family.empty()) {
        match = MatchFamily(family, weight, italic);
    } else if (!out.requestedFace.empty()) {
        // fontconfig speaks UTF-8; the program's names are 1252.
        match = MatchFamily(AnsiToUtf8(out.requestedFace), weight, italic);
        if (match.found) out.textFace = Utf8ToAnsi(match.family);
    }
    if (!match.found) {
        // No face of that name: the character set and the pitch and family
        // bits choose among the standard faces.
        const Substitute* s;
        const BYTE pitch = font.lfPitchAndFamily & 0x03;
        const BYTE fam = font.lfPitchAndFamily & 0xF0;
        if (font.lfCharSet == SYMBOL_CHARSET) s = FindSubstitute("Symbol");
        else if (fam == FF_MODERN || pitch == FIXED_PITCH || font.lfCharSet == OEM_CHARSET)
            s = FindSubstitute("Courier New");
        else if (fam == FF_ROMAN) s = FindSubstitute("Times New Roman");
        else s = FindSubstitute("Arial");
        encoding = s->encoding;
        out.textFace = s->asked;
        match = MatchFamily(s->family, weight, italic);
    }
    std::shared_ptr<FontFace> face;
    if (match.found || !match.file.empty()) face = FontFace::Open(match.file, match.index);
    if (!face) {
        // The last resort: the dialog face itself, or whatever fontconfig has.
        match = MatchFamily(kDialog, weight, italic);
        encoding = (encoding == FontEncoding::FaceSymbol) ? FontEncoding::CodePage : encoding;
        if (!match.file.empty()) face = FontFace::Open(match.file, match.index);
    }
    out.family = Utf8ToAnsi(face ? face->familyName : match.family);
    out.file = face ? match.file : std::string();
    out.faceIndex = match.index;
    out.encoding = encoding;
    if (encoding == FontEncoding::FaceSymbol && face && !face->hasSymbolEncoding)
        out.encoding = FontEncoding::CodePage;
    if (out.encoding == FontEncoding::CodePage) {
        // A text face draws in the code page of the character set asked for;
        // one the layer has no code page for (SYMBOL_CHARSET on a text face
        // among them) realises as ANSI_CHARSET.
        const UINT codePage = CodePageOfCharSet(font.lfCharSet);
        out.codePage = codePage ? codePage : 1252;
        out.charSet = codePage && font.lfCharSet != DEFAULT_CHARSET ? font.lfCharSet : BYTE{ANSI_CHARSET};
    } else {
        out.charSet = SYMBOL_CHARSET;
    }
    // The face's own tables say what it is (fontconfig reports the weight and
    // slant asked for on some faces).
    const int faceWeight = face ? face->weightClass : FW_NORMAL;
    const bool faceItalic = face ? face->italic : false;
    out.syntheticBold = weight >= FW_SEMIBOLD && faceWeight < FW_SEMIBOLD;
    out.syntheticItalic = italic && !faceItalic;
    out.italic = italic || faceItalic;
    out.weight = out.syntheticBold ? FW_BOLD : faceWeight;
    out.familyBits = face ? FamilyBitsOf(*face, out.encoding) : FF_SWISS;
    return out;
}

std::string TextFaceName(const LOGFONTA& font) { return ResolveFont(font).textFace; }

std::shared_ptr<const FontInstance> GetFontInstance(const LOGFONTA& deviceFont, int dpiX, int dpiY) {
    if (dpiX <= 0) dpiX = 96;
    if (dpiY <= 0) dpiY = 96;
    // The face name as written: the instance carries the name GetTextFace
    // reports, which keeps the program's spelling.  The escapement and
    // orientation are not part of the key: a turned font is the same
    // instance, measured as the upright one, and turned where it is drawn.
    const InstanceKey key = InstanceKeyOf(deviceFont, dpiX, dpiY);
    static std::mutex mutex;
    static auto* cache = new std::unordered_map<InstanceKey, std::shared_ptr<const FontInstance>, InstanceKeyHash>;
    {
        std::lock_guard lock(mutex);
        if (auto it = cache->find(key); it != cache->end()) return it->second;
    }
    ResolvedFont face = ResolveFont(deviceFont);
    if (face.file.empty()) return nullptr;
    auto instance = std::make_shared<const FontInstance>(face, deviceFont, dpiX, dpiY);
    std::lock_guard lock(mutex);
    // A program makes few distinct fonts; the bound only stops a runaway.
    if (cache->size() >= 1024) cache->clear();
    return cache->emplace(key, std::move(instance)).first->second;
}

}  // namespace platform::gdi
