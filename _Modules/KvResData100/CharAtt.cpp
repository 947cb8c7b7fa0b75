// Character attributes: one style of a document's font table.
#include "CharAtt.h"

#include <cstring>

#include "CharFormatEx98.h"
#include "KvCharFormat2.h"
#include "KvMapWordToThings.h"
#include "Variant.h"

IMPLEMENT_SERIAL(CCharAtt, CObject, 1)

namespace {

constexpr int kCharAttVersion = 2;
constexpr WORD kKeyVersion = 0;
constexpr WORD kKeyColor = 1;
constexpr WORD kKeyCapitals = 2;
constexpr WORD kKeyUnderline = 3;
constexpr WORD kFontImageLength = 50;

using UT = CTriStateUnderlineType;

// Underline kinds and the codes under which they are saved.
const struct {
    UT::UNDERLINE_TYPE kind;
    int code;
} kUnderlineCodes[] = {
    {UT::UNDERLINE_NONE, 0},        {UT::UNDERLINE_SINGLE, 1},      {UT::UNDERLINE_DASH, 2},
    {UT::UNDERLINE_DOTTED, 3},      {UT::UNDERLINE_DOUBLE, 6},      {UT::UNDERLINE_DOUBLE_DASH, 7},
    {UT::UNDERLINE_DOUBLE_DOTTED, 8},
};

// The old screen faces and what replaces them.
const struct {
    const char* oldFace;
    const char* newFace;
    BYTE pitchAndFamily;
} kFlexFaces[] = {
    {"*Helv", "Arial", VARIABLE_PITCH | FF_SWISS},
    {"*Tms", "Times New Roman", VARIABLE_PITCH | FF_ROMAN},
};

void PutFace(char (&face)[LF_FACESIZE], const char* text) {
    std::memset(face, 0, sizeof face);
    if (text) std::strncpy(face, text, sizeof face - 1);
}

}  // namespace

CCharAtt::CCharAtt() { Clear(); }

CCharAtt::CCharAtt(const CCharAtt& other) : CObject() { *this = other; }

CCharAtt& CCharAtt::operator=(const CCharAtt& other) {
    if (this != &other) {
        m_font = other.m_font;
        m_bCapitalize = other.m_bCapitalize;
        m_crForeground = other.m_crForeground;
        m_underline = other.m_underline;
    }
    return *this;
}

CCharAtt::~CCharAtt() = default;

int CCharAtt::operator==(const CCharAtt& other) const {
    return std::memcmp(&m_font, &other.m_font, sizeof m_font) == 0 && m_bCapitalize == other.m_bCapitalize &&
           m_crForeground == other.m_crForeground && m_underline == other.m_underline;
}

void CCharAtt::Clear() {
    std::memset(&m_font, 0, sizeof m_font);
    PutFace(m_font.lfFaceName, "Arial");
    m_bCapitalize = 0;
    m_crForeground = RGB(0, 0, 0);
    m_underline = UT::UNDERLINE_NONE;
}

BOOL CCharAtt::AreColorsShown() { return CVariant::IsFeatureEnabled(CVariant::featureColor) ? TRUE : FALSE; }

COLORREF CCharAtt::GetColorForeground() const { return AreColorsShown() ? m_crForeground : RGB(0, 0, 0); }

void CCharAtt::GetLogfont(LOGFONTA* out) const {
    if (out) *out = m_font;
}

void CCharAtt::SetUnderlineType(UNDERLINE_TYPE kind) {
    m_underline = kind;
    m_font.lfUnderline = (BYTE)(kind != UT::UNDERLINE_NONE ? 1 : 0);
}

CCharAtt::UNDERLINE_TYPE CCharAtt::GetUnderlineType() const {
    if (!m_font.lfUnderline) return UT::UNDERLINE_NONE;
    return m_underline != UT::UNDERLINE_NONE ? m_underline : UT::UNDERLINE_SINGLE;
}

void CCharAtt::SetTypeface(const char* face, BYTE charset) {
    m_font.lfCharSet = charset;
    PutFace(m_font.lfFaceName, face);
}

int CCharAtt::Translate(int value, BOOL toCode) {
    for (const auto& row : kUnderlineCodes) {
        if (toCode && row.kind == value) return row.code;
        if (!toCode && row.code == value) return row.kind;
    }
    if (toCode) return value != 0 ? 1 : 0;
    return value != 0 ? UT::UNDERLINE_SINGLE : UT::UNDERLINE_NONE;
}

int CCharAtt::SubstituteFlexFont(LOGFONTA* font) {
    for (const auto& row : kFlexFaces) {
        if (std::strcmp(font->lfFaceName, row.oldFace) == 0) {
            PutFace(font->lfFaceName, row.newFace);
            font->lfPitchAndFamily = row.pitchAndFamily;
            return 1;
        }
    }
    return 0;
}

void CCharAtt::WriteLogFont(CArchive& ar, const LOGFONTA* font) {
    ar << (short)font->lfHeight << (short)font->lfWidth << (short)font->lfEscapement << (short)font->lfOrientation
       << (short)font->lfWeight;
    ar << font->lfItalic << font->lfUnderline << font->lfStrikeOut << font->lfCharSet << font->lfOutPrecision
       << font->lfClipPrecision << font->lfQuality << font->lfPitchAndFamily;
    ar.Write(font->lfFaceName, sizeof font->lfFaceName);
}

void CCharAtt::ReadLogFont(CArchive& ar, LOGFONTA* font) {
    // Always 50 bytes.  An image cut short leaves its missing bytes zero in
    // the font and then raises the end-of-file exception: a cut file is
    // reported, not taken for a whole one.
    BYTE image[kFontImageLength] = {};
    const UINT got = ar.Read(image, sizeof image);
    auto field16 = [&](int at) { return (LONG)(short)(image[at] | (image[at + 1] << 8)); };
    std::memset(font, 0, sizeof *font);
    font->lfHeight = field16(0);
    if (font->lfHeight > 0) font->lfHeight = -font->lfHeight;
    font->lfWidth = field16(2);
    font->lfEscapement = field16(4);
    font->lfOrientation = field16(6);
    font->lfWeight = field16(8);
    font->lfItalic = image[10];
    font->lfUnderline = image[11];
    font->lfStrikeOut = image[12];
    font->lfCharSet = image[13];
    font->lfOutPrecision = image[14];
    font->lfClipPrecision = image[15];
    font->lfQuality = image[16];
    font->lfPitchAndFamily = image[17];
    std::memcpy(font->lfFaceName, image + 18, sizeof font->lfFaceName);
    // A damaged face without a terminator would run past the record.
    font->lfFaceName[sizeof font->lfFaceName - 1] = 0;
    SubstituteFlexFont(font);
    if (got != sizeof image) AfxThrowArchiveException(CArchiveException::endOfFile);
}

void CCharAtt::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CKvMapWordToThings bag;
        bag.SetAt(kKeyVersion, kCharAttVersion);
        // The stored colour, shown or not: a save never loses it.
        bag.SetAt(kKeyColor, (int)m_crForeground);
        bag.SetAt(kKeyCapitals, m_bCapitalize);
        bag.SetAt(kKeyUnderline, Translate(GetUnderlineType(), TRUE));
        bag.Serialize(ar);
        ar << kFontImageLength;
        WriteLogFont(ar, &m_font);
        return;
    }

    Clear();
    CKvMapWordToThings bag;
    bag.Serialize(ar);
    int version = kCharAttVersion;
    bag.Lookup(kKeyVersion, version);
    // The colour is kept whether or not documents show it (see
    // GetColorForeground), so that a file saved with colours switched off
    // still holds the colours its author chose.
    int colour = 0;
    if (bag.Lookup(kKeyColor, colour)) m_crForeground = (COLORREF)colour;
    if (version > 1) {
        int code = 0;
        bag.Lookup(kKeyUnderline, code);
        SetUnderlineType((UNDERLINE_TYPE)Translate(code, FALSE));
    }
    bag.Lookup(kKeyCapitals, m_bCapitalize);
    WORD imageLength = 0;
    ar >> imageLength;
    ReadLogFont(ar, &m_font);
    if (m_font.lfUnderline && m_underline == UT::UNDERLINE_NONE) m_underline = UT::UNDERLINE_SINGLE;
}

void CCharAtt::CopyFrom(const CCharFormatEx98* format) {
    const COLORREF storedColour = m_crForeground;
    Clear();
    if (!format) return;
    CTriStateInt height = format->GetHeight();
    if (height.IsDefined()) m_font.lfHeight = -height.GetValue();
    CTriStateBOOL bold = format->GetBold();
    if (bold.IsDefined()) m_font.lfWeight = bold.GetValue() ? FW_BOLD : FW_NORMAL;
    CTriStateBOOL italic = format->GetItalic();
    if (italic.IsDefined()) m_font.lfItalic = (BYTE)(italic.GetValue() ? 1 : 0);
    CTriStateUnderlineType underline = format->GetUnderlineType();
    if (underline.IsDefined()) SetUnderlineType(underline.GetValue());
    CTriStateBOOL caps = format->GetAllCaps();
    if (caps.IsDefined()) m_bCapitalize = caps.GetValue() ? 1 : 0;
    CTriStateString face = format->GetFaceName();
    if (face.IsDefined() && !face.GetString().IsEmpty()) {
        PutFace(m_font.lfFaceName, face.GetString());
        CTriStateInt charset = format->GetCharSet();
        if (charset.IsDefined()) m_font.lfCharSet = (BYTE)charset.GetValue();
    }
    if (AreColorsShown()) {
        CTriStateCOLORREF colour = format->GetTextColor();
        if (colour.IsDefined()) m_crForeground = (COLORREF)colour.GetValue();
    } else {
        // While colours are not shown the format carries the black that was
        // shown, not a colour the user chose: the stored colour stays.
        m_crForeground = storedColour;
    }
}

void CCharAtt::CopyTo(CCharFormatEx98* out) const {
    if (!out) return;
    out->Init();
    out->SetFromLogFont(&m_font);
    out->SetEffect(CCharFormatEx98::EFFECT_ALLCAPS, CTriStateBOOL(m_bCapitalize ? TRUE : FALSE));
    out->SetTextColor(CTriStateCOLORREF(GetColorForeground()));
    out->SetOffset(CTriStateInt(0));
    out->SetUnderlineType(CTriStateUnderlineType(GetUnderlineType()));
}

void CCharAtt::CopyTo(CKvCharFormat2* out) const {
    if (!out) return;
    CCharFormatEx98 format;
    CopyTo(&format);
    format.CopyTo(out);
}

void CCharAtt::CopyFrom(const CKvCharFormat2* format) {
    CCharFormatEx98 temporary;
    if (format) temporary.CopyFrom(*format);
    CopyFrom(&temporary);
}
