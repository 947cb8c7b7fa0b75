// The C interface's format words, colours and fonts: packing and unpacking
// border, shadow and underline words, the fixed colour index, the desktop's
// font families, and the font table and current font of a control.
#include "shell/CExports.h"

#include "layout/TextOut.h"
#include "model/CharFormat.h"
#include "model/Fonts.h"
#include "model/Notify.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cstring>
#include <string>

// ---- format words

int32_t WINAPI MAKE_BORDER(int16_t sides, int16_t style, int16_t shadow) {
    // Values too large for a field are cut down, not refused: the low 4 bits of sides and the low
    // 3 bits of style survive. Sides 5, style 2 and shadow 1 give 0x005 | 0x200 | 0x800 = 0xA05.
    return (sides & 0xF) | ((style & 7) << 8) | (shadow != 0 ? 0x800 : 0);
}

// The reverse of MAKE_BORDER: 0xA05 gives sides 5, style 2 and shadow 1. Shadow comes back as 1
// whatever nonzero value was packed. A null out is skipped.
void WINAPI GET_BORDER(int32_t border, int16_t* sides, int16_t* style, int16_t* shadow) {
    if (sides) *sides = static_cast<int16_t>(border & 0xF);
    if (style) *style = static_cast<int16_t>((border >> 8) & 7);
    if (shadow) *shadow = static_cast<int16_t>((border >> 11) & 1);
}

int32_t WINAPI MAKE_SHADOW(int16_t first, int16_t second, int16_t third, int16_t fourth) {
    // The first field stops at 14, so that no shadow word reads as 0xF000,
    // the word for "not given".
    if (first < 0 || second < 0 || third < 0 || fourth < 0) return 0;
    // Unlike MAKE_BORDER, a value outside its field refuses the whole word, so no field can spill
    // into its neighbour.
    if (first > 14 || second > 15 || third > 15 || fourth > 15) return 0;
    // Fields 1, 2, 3 and 4 give 0x1234; the largest accepted word is 0xEFFF.
    return (first << 12) | (second << 8) | (third << 4) | fourth;
}

// Bits above the low 16 are ignored. The 0 of a refused MAKE_SHADOW reads back as four zero
// fields, just like a word packed from zeros.
void WINAPI GET_SHADOW(int32_t shadow, int16_t* first, int16_t* second, int16_t* third, int16_t* fourth) {
    if (first) *first = static_cast<int16_t>((shadow >> 12) & 0xF);
    if (second) *second = static_cast<int16_t>((shadow >> 8) & 0xF);
    if (third) *third = static_cast<int16_t>((shadow >> 4) & 0xF);
    if (fourth) *fourth = static_cast<int16_t>(shadow & 0xF);
}

int32_t WINAPI MAKE_UNDERLINE(int16_t style, int16_t isDouble, int16_t colour) {
    return MakeUnderlineCode(style, isDouble, colour);
}

void WINAPI GET_UNDERLINE(int32_t underline, int16_t* style, int16_t* isDouble, int16_t* colour) {
    SplitUnderlineCode(underline, style, isDouble, colour);
}

int32_t WINAPI COLOR_INDEX(COLORREF colour) {
    // The search covers the fixed table, not the document's own one, so colours set with
    // SET_FontColor do not count here. The lowest matching index wins.
    for (int32_t i = 0; i < 16; ++i)
        if (kFixedColourTable[i] == colour) return i;
    return 16;
}

// ---- the desktop's font families

namespace {

// State handed to NoteFamily through the enumeration's LPARAM. The face stays empty when the
// enumeration ends before the wanted family.
struct FamilyWalk {
    int32_t wanted = 0;
    int32_t seen = 0;
    std::string face;
};

int CALLBACK NoteFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM data) {
    auto* walk = reinterpret_cast<FamilyWalk*>(data);
    // The count goes up on each call but the old value is compared. With wanted 2, the first two
    // families return 1 to go on, and the third is copied and ends the walk with 0.
    if (walk->seen++ != walk->wanted) return 1;
    walk->face.assign(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE));
    return 0;
}

// State handed to NoteSize. previousHeight starts at -1 so that the first entry is not taken for a
// repeat.
struct SizeWalk {
    int32_t wanted = 0;
    int32_t seen = 0;
    int32_t previousHeight = -1;
    bool found = false;
    int32_t result = 0;
};

int CALLBACK NoteSize(const LOGFONTA*, const TEXTMETRICA* metrics, DWORD type, LPARAM data) {
    auto* walk = reinterpret_cast<SizeWalk*>(data);
    // Ascent plus descent less the internal leading: the character height.
    const int32_t height = metrics ? metrics->tmHeight - metrics->tmInternalLeading : 0;
    const bool scalable = (type & (TRUETYPE_FONTTYPE | DEVICE_FONTTYPE)) != 0;
    const bool repeated = height == walk->previousHeight;
    // Noted before the index test, so that entries passed over count as the previous one too. The
    // comparison above must come first, or each entry would repeat itself.
    walk->previousHeight = height;
    if (walk->seen++ != walk->wanted) return 1;
    walk->found = true;
    // Tested before the repeat, so a TrueType or device font gives -1 even when its height equals
    // the previous entry's.
    if (scalable) walk->result = -1;
    else if (repeated) walk->result = 0;
    else walk->result = static_cast<int32_t>(height * 72.0 / 1440.0 + 0.5);
    return 0;
}

}  // namespace

BSTR WINAPI GET_FONTNAME(int32_t index) {
    FamilyWalk walk;
    walk.wanted = index;
    // A negative index skips the enumeration and still gives an empty string, not null. The caller
    // owns the returned BSTR.
    if (index >= 0) {
        HDC desktop = GetDC(nullptr);
        // With a null family name GDI calls back once for each family. The callbacks run before
        // the call returns, so the walk can live on the stack.
        EnumFontFamiliesA(desktop, nullptr, NoteFamily, reinterpret_cast<LPARAM>(&walk));
        ReleaseDC(nullptr, desktop);
    }
    return SysAllocStringByteLen(walk.face.data(), static_cast<UINT>(walk.face.size()));
}

int32_t WINAPI GET_FONTSIZE(int32_t index, const char* face) {
    // A null face must stop here: passed on, it would make GDI list the families instead of the
    // entries of one face.
    if (!face || !*face || index < 0) return 0;
    SizeWalk walk;
    walk.wanted = index;
    HDC desktop = GetDC(nullptr);
    EnumFontFamiliesA(desktop, face, NoteSize, reinterpret_cast<LPARAM>(&walk));
    ReleaseDC(nullptr, desktop);
    return walk.found ? walk.result : 0;
}

// ---- the current font and the font table

namespace {

// A face from a host's byte string: at most 31 characters, up to the first
// NUL.
std::string FaceFromBstr(const BSTR* face) {
    if (!face || !*face) return std::string();
    const char* bytes = reinterpret_cast<const char*>(*face);
    // The BSTR carries single-byte characters, so its length is taken in bytes. Stopping one short
    // of kFaceSize leaves room for the terminating zero in a record's face field.
    const size_t limit = std::min<size_t>(SysStringByteLen(*face), kFaceSize - 1);
    return std::string(bytes, strnlen(bytes, limit));
}

// The old string is freed first, so *out must hold null or a BSTR that may be freed, and text must
// not point into it.
void ReplaceBstr(BSTR* out, const char* text, size_t length) {
    if (!out) return;
    SysFreeString(*out);
    *out = SysAllocStringByteLen(text, static_cast<UINT>(length));
}

}  // namespace

// The arguments work in both directions: they are first read into the document's pending format,
// then overwritten from the font record found for it. The face is copied into name early, because
// its BSTR is freed on the way back.
void WINAPI SET_FONT(IUnknown* host, BSTR* face, int16_t* charset, int16_t* family) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return;
    TEXTCTX ctx(control);
    TEXT* doc = ctx.text;
    if (!doc) return;
    std::string name = FaceFromBstr(face);
    if (!name.empty()) CharUpperBuffA(name.data(), static_cast<DWORD>(name.size()));

    BeginCharFormatChange(doc);
    FONTREC& pending = doc->pending;
    // An empty face keeps the current one: a record without a face would
    // name no font.
    if (!name.empty()) {
        // Clearing the whole field removes the tail of a longer old name and supplies the
        // terminating zero, which the copy below does not write.
        std::memset(pending.face, 0, kFaceSize);
        std::memcpy(pending.face, name.data(), name.size());
    }
    if (charset) pending.charset = *charset;
    // The family sits above the low 4 bits: 2 is stored as 32, and the division by 16 below turns
    // it back into 2.
    if (family) pending.pitchFamily = (*family > 0 ? *family : 0) * 16;

    const FONTREC* rec = FontRecordAt(GetCurrentFontIndex(doc));
    // Without a record the arguments keep the host's values, but the selection is still formatted.
    if (rec) {
        if (family) *family = static_cast<int16_t>(rec->pitchFamily / 16);
        if (charset) *charset = static_cast<int16_t>(rec->charset);
        ReplaceBstr(face, rec->face, strnlen(rec->face, kFaceSize));
    }
    ctx.FormatSelection();
}

int16_t WINAPI FontTablePut(IUnknown* host, int32_t index, int32_t family, int32_t charset, const char* face,
                            double size, int32_t width, int32_t bold, int32_t italic, int32_t underline,
                            int32_t strike, int32_t allCaps, int32_t shadow, int32_t subSup) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return 0;
    TEXTCTX ctx(control);
    // A null face goes on with length 0.
    const auto faceLength = static_cast<int32_t>(face ? strnlen(face, kFaceSize) : 0);
    return static_cast<int16_t>(PutFontRecord(&ctx, index, family, charset, face, faceLength,
                                              FontPointsToHeight(size), width, bold, italic, underline, strike,
                                              allCaps, shadow, subSup));
}

int16_t WINAPI FontTableGet(IUnknown* host, int32_t index, int32_t* family, int32_t* charset, BSTR* face,
                            int32_t* size, int32_t* width, int32_t* bold, int32_t* italic, int32_t* underline,
                            int32_t* strike, int32_t* allCaps, int32_t* shadow, int32_t* subSup) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return 0;
    TEXTCTX ctx(control);
    char name[kFaceSize] = {};
    int32_t height = 0;
    // Name and height go through locals because the host wants a BSTR and whole points; both are
    // converted only after the record was found.
    if (GetFontRecord(&ctx, index, family, charset, name, &height, width, bold, italic, underline, strike, allCaps,
                      shadow, subSup) == 0)
        return 0;
    if (size) *size = FontHeightToPoints(height);
    ReplaceBstr(face, name, strnlen(name, kFaceSize));
    return -1;
}
