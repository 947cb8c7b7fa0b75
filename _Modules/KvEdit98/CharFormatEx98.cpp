#include "CharFormatEx98.h"

#include <afxtempl.h>
#include <platform/handle32.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "KvCharFormat2.h"
#include "QLT32.h"
#include "TriStateUnderlineType.h"

IMPLEMENT_DYNAMIC(CCharFormatEx98, CObject)
IMPLEMENT_DYNAMIC(CCharFormatEx98Array, CObject)

namespace {

// The length of a face field's text: up to its NUL, never past the field.
template <size_t N>
int FieldLength(const char (&field)[N]) {
    return (int)strnlen(field, N);
}

// Clears a face field and fills it with at most N-1 characters of the text,
// so that it stays NUL-terminated.
template <size_t N>
void FillField(char (&field)[N], const CString& text) {
    memset(field, 0, N);
    size_t length = std::min<size_t>((size_t)text.GetLength(), N - 1);
    memcpy(field, (LPCSTR)text, length);
}

// The record stores the height as minus its absolute value; the most
// negative height has no absolute value and stays as it is.
LONG NegativeHeight(int height) { return height < 0 ? height : -height; }
int AbsoluteHeight(LONG stored) { return stored == INT_MIN ? INT_MAX : std::abs((int)stored); }

// The character set byte of a face: 0 when the set is undefined.
BYTE CharSetByte(const CTriStateInt& charset) { return (BYTE)(charset.IsDefined() ? charset.GetValue() : 0); }

CTriStateBOOL Normalized(const CTriStateBOOL& value) {
    return value.IsDefined() ? CTriStateBOOL(value.GetValue() ? TRUE : FALSE) : CTriStateBOOL();
}

struct EFFECT_BITS {
    CCharFormatEx98::EFFECT effect;
    DWORD bit;
};

const EFFECT_BITS kEffectBits[] = {
    {CCharFormatEx98::EFFECT_BOLD, CCharFormatEx98::MASK_BOLD},
    {CCharFormatEx98::EFFECT_ITALIC, CCharFormatEx98::MASK_ITALIC},
    {CCharFormatEx98::EFFECT_ALLCAPS, CCharFormatEx98::MASK_ALLCAPS},
};

// The bit of an effect index, 0 for an index that names no effect.
DWORD EffectBit(CCharFormatEx98::EFFECT effect) {
    for (const EFFECT_BITS& row : kEffectBits)
        if (row.effect == effect)
            return row.bit;
    return 0;
}

typedef CArray<const CTriStateUnderlineType::TYPE_DESC*, const CTriStateUnderlineType::TYPE_DESC*> TYPE_DESCS;

}  // namespace

CCharFormatEx98::CCharFormatEx98() { Init(); }

CCharFormatEx98::CCharFormatEx98(const CCharFormatEx98& other) : CObject() {
    Init();
    memcpy(&m_cf, &other.m_cf, sizeof m_cf);
}

CCharFormatEx98& CCharFormatEx98::operator=(const CCharFormatEx98& other) {
    memmove(&m_cf, &other.m_cf, sizeof m_cf);
    return *this;
}

CCharFormatEx98::~CCharFormatEx98() {}

void CCharFormatEx98::Init() {
    memset(&m_cf, 0, sizeof m_cf);
    m_cf.cbSize = sizeof(CHARFORMATA);
}

void CCharFormatEx98::SetAllMasksOn() { m_cf.dwMask = MASK_ALL; }

// ---- effects

CTriStateBOOL CCharFormatEx98::_GetEffect(DWORD bit) const {
    if (!(m_cf.dwEffects & bit) && (m_cf.dwUndefinedEffects & bit))
        return CTriStateBOOL();
    return CTriStateBOOL((m_cf.dwEffects & bit) ? TRUE : FALSE);
}

void CCharFormatEx98::_SetEffect(const CTriStateBOOL& value, DWORD effectBit, DWORD maskBit) {
    if (value.IsDefined()) {
        m_cf.dwMask |= maskBit;
        m_cf.dwUndefinedEffects &= ~effectBit;
        if (value.GetValue())
            m_cf.dwEffects |= effectBit;
        else
            m_cf.dwEffects &= ~effectBit;
    } else {
        m_cf.dwMask &= ~maskBit;
        m_cf.dwEffects &= ~effectBit;
        m_cf.dwUndefinedEffects |= effectBit;
    }
}

CTriStateBOOL CCharFormatEx98::GetEffect(EFFECT effect) const {
    DWORD bit = EffectBit(effect);
    return bit ? _GetEffect(bit) : CTriStateBOOL();
}

void CCharFormatEx98::SetEffect(EFFECT effect, const CTriStateBOOL& value) {
    if (DWORD bit = EffectBit(effect))
        _SetEffect(value, bit, bit);
}

int CCharFormatEx98::IsBold() const { return GetBold().GetValue() ? 1 : 0; }
int CCharFormatEx98::IsItalic() const { return GetItalic().GetValue() ? 1 : 0; }
int CCharFormatEx98::IsAllCaps() const { return GetAllCaps().GetValue() ? 1 : 0; }

// ---- height, offset, colour, face

CTriStateInt CCharFormatEx98::GetHeight() const {
    if (!(m_cf.dwMask & MASK_SIZE) || m_cf.yHeight == NOT_GIVEN)
        return CTriStateInt();
    return CTriStateInt(AbsoluteHeight(m_cf.yHeight));
}

void CCharFormatEx98::SetHeight(const CTriStateInt& value) {
    if (value.IsDefined()) {
        m_cf.dwMask |= MASK_SIZE;
        m_cf.yHeight = NegativeHeight(value.GetValue());
    } else {
        m_cf.dwMask &= ~MASK_SIZE;
    }
}

CTriStateInt CCharFormatEx98::GetOffset() const {
    if (!(m_cf.dwMask & MASK_OFFSET) || m_cf.yOffset == NOT_GIVEN)
        return CTriStateInt();
    return CTriStateInt((int)m_cf.yOffset);
}

void CCharFormatEx98::SetOffset(const CTriStateInt& value) {
    if (value.IsDefined()) {
        m_cf.dwMask |= MASK_OFFSET;
        m_cf.yOffset = value.GetValue();
    } else {
        m_cf.dwMask &= ~MASK_OFFSET;
        m_cf.yOffset = NOT_GIVEN;
    }
}

CTriStateCOLORREF CCharFormatEx98::GetTextColor() const {
    if (!(m_cf.dwMask & MASK_COLOR) || m_cf.crTextColor == (COLORREF)NOT_GIVEN)
        return CTriStateCOLORREF();
    return CTriStateCOLORREF(m_cf.crTextColor);
}

void CCharFormatEx98::SetTextColor(const CTriStateCOLORREF& value) {
    // The record carries the colour itself; the automatic-colour bit is
    // never left behind in either effect word.
    m_cf.dwEffects &= ~EFFECT_AUTOCOLOR;
    m_cf.dwUndefinedEffects &= ~EFFECT_AUTOCOLOR;
    if (value.IsDefined()) {
        m_cf.dwMask |= MASK_COLOR;
        m_cf.crTextColor = (COLORREF)value.GetValue();
    } else {
        m_cf.dwMask &= ~MASK_COLOR;
        m_cf.crTextColor = (COLORREF)NOT_GIVEN;
    }
}

CTriStateString CCharFormatEx98::GetFaceName() const {
    if (!(m_cf.dwMask & MASK_FACE) || m_cf.szFaceName[0] == 0)
        return CTriStateString();
    return CTriStateString(CString(m_cf.szFaceName, FieldLength(m_cf.szFaceName)));
}

void CCharFormatEx98::SetFaceName(const CTriStateString& value, BYTE charset) {
    if (value.IsDefined()) {
        m_cf.dwMask |= MASK_FACE;
        FillField(m_cf.szFaceName, value.GetString());
        m_cf.bCharSet = charset;
    } else {
        m_cf.dwMask &= ~MASK_FACE;
        memset(m_cf.szFaceName, 0, sizeof m_cf.szFaceName);
        m_cf.bCharSet = 0;
    }
}

CTriStateInt CCharFormatEx98::GetCharSet() const {
    if (!(m_cf.dwMask & MASK_FACE))
        return CTriStateInt();
    return CTriStateInt((int)m_cf.bCharSet);
}

// ---- underline

void CCharFormatEx98::SetUnderlineType(const CTriStateUnderlineType& value) {
    m_cf.wUnderlineColor = 0;
    _SetEffect(value.IsDefined() ? CTriStateBOOL(value.GetValue() != CTriStateUnderlineType::UNDERLINE_NONE)
                                 : CTriStateBOOL(),
               MASK_UNDERLINE, MASK_UNDERLINE);
    m_cf.wUnderlineStyle = 0;
    m_cf.wUnderlineDouble = 0;
    if (!value.IsDefined())
        return;
    TYPE_DESCS types;
    CTriStateUnderlineType::GetUnderlineTypes(&types);
    for (INT_PTR i = 0; i < types.GetSize(); ++i) {
        if (types[i]->type == value.GetValue()) {
            m_cf.wUnderlineStyle = types[i]->wLineStyle;
            m_cf.wUnderlineDouble = types[i]->wDouble;
            return;
        }
    }
}

CTriStateUnderlineType CCharFormatEx98::GetUnderlineType() const {
    CTriStateBOOL underlined = _GetEffect(MASK_UNDERLINE);
    if (!underlined.IsDefined())
        return CTriStateUnderlineType();
    // The control fills the underline words only for underlined text and
    // leaves the caller's words otherwise, so words beside a clear bit are
    // stale: text without the bit is not underlined.
    if (!underlined.GetValue())
        return CTriStateUnderlineType(CTriStateUnderlineType::UNDERLINE_NONE);
    TYPE_DESCS types;
    CTriStateUnderlineType::GetUnderlineTypes(&types);
    for (INT_PTR i = 0; i < types.GetSize(); ++i)
        if (types[i]->wLineStyle == m_cf.wUnderlineStyle && (types[i]->wDouble == 0) == (m_cf.wUnderlineDouble == 0))
            return CTriStateUnderlineType(types[i]->type);
    return CTriStateUnderlineType(CTriStateUnderlineType::UNDERLINE_SINGLE);
}

// ---- LOGFONT

void CCharFormatEx98::GetLogFont(LOGFONTA* pLogFont) const {
    if (!pLogFont)
        return;
    memset(pLogFont, 0, sizeof *pLogFont);
    CTriStateInt height = GetHeight();
    pLogFont->lfHeight = height.IsDefined() ? NegativeHeight(height.GetValue()) : 0;
    pLogFont->lfWeight = IsBold() ? FW_BOLD : FW_NORMAL;
    pLogFont->lfItalic = IsItalic() ? 1 : 0;
    CTriStateUnderlineType underline = GetUnderlineType();
    pLogFont->lfUnderline = underline.IsDefined() && underline.GetValue() != CTriStateUnderlineType::UNDERLINE_NONE;
    pLogFont->lfCharSet = m_cf.bCharSet;
    static_assert(sizeof pLogFont->lfFaceName == sizeof m_cf.szFaceName);
    memcpy(pLogFont->lfFaceName, m_cf.szFaceName, FieldLength(m_cf.szFaceName));
    pLogFont->lfFaceName[sizeof pLogFont->lfFaceName - 1] = 0;
}

void CCharFormatEx98::SetFromLogFont(const LOGFONTA* pLogFont) {
    if (!pLogFont)
        return;
    SetHeight(CTriStateInt(AbsoluteHeight(pLogFont->lfHeight)));
    SetFaceName(CTriStateString(CString(pLogFont->lfFaceName, FieldLength(pLogFont->lfFaceName))),
                pLogFont->lfCharSet);
    // The threshold lies between medium (500) and semi-bold (600).
    SetEffect(EFFECT_BOLD, pLogFont->lfWeight == 0 ? CTriStateBOOL() : CTriStateBOOL(pLogFont->lfWeight >= 550));
    SetEffect(EFFECT_ITALIC, CTriStateBOOL(pLogFont->lfItalic != 0));
    SetUnderlineType(CTriStateUnderlineType(pLogFont->lfUnderline ? CTriStateUnderlineType::UNDERLINE_SINGLE
                                                                  : CTriStateUnderlineType::UNDERLINE_NONE));
}

// ---- the format library's value

void CCharFormatEx98::CopyFrom(const CKvCharFormat2& other) {
    Init();
    SetFaceName(other.GetFaceName(), CharSetByte(other.GetCharSet()));
    SetHeight(other.GetHeight());
    // The automatic colour (-1) passes through as the value -1.
    SetTextColor(other.GetTextColor());
    SetEffect(EFFECT_BOLD, Normalized(other.GetEffect(CKvCharFormatBase::EFFECT_BOLD)));
    SetEffect(EFFECT_ITALIC, Normalized(other.GetEffect(CKvCharFormatBase::EFFECT_ITALIC)));
    SetEffect(EFFECT_ALLCAPS, Normalized(other.GetEffect2(CKvCharFormat2::EFFECT2_ALLCAPS)));
    SetOffset(other.GetOffset());
    SetUnderlineType(other.GetUnderlineType());
}

void CCharFormatEx98::CopyTo(CKvCharFormat2* pOther) const {
    if (!pOther)
        return;
    pOther->Clear();
    pOther->SetCharSet(GetCharSet());
    pOther->SetFaceName(GetFaceName());
    pOther->SetHeight(GetHeight());
    pOther->SetTextColor(GetTextColor());
    pOther->SetEffect(CKvCharFormatBase::EFFECT_BOLD, GetEffect(EFFECT_BOLD));
    pOther->SetEffect(CKvCharFormatBase::EFFECT_ITALIC, GetEffect(EFFECT_ITALIC));
    pOther->SetEffect2(CKvCharFormat2::EFFECT2_ALLCAPS, GetEffect(EFFECT_ALLCAPS));
    pOther->SetOffset(GetOffset());
    CTriStateUnderlineType underline = GetUnderlineType();
    pOther->SetUnderlineType(underline);
    pOther->SetEffect(CKvCharFormatBase::EFFECT_UNDERLINE,
                      underline.IsDefined()
                          ? CTriStateBOOL(underline.GetValue() != CTriStateUnderlineType::UNDERLINE_NONE)
                          : CTriStateBOOL());
}

// ---- merging

void CCharFormatEx98::CopySelectedAttributes(const CCharFormatEx98& other, DWORD dwMask) {
    for (const EFFECT_BITS& row : kEffectBits)
        if (dwMask & row.bit)
            SetEffect(row.effect, other.GetEffect(row.effect));
    if (dwMask & MASK_UNDERLINE)
        SetUnderlineType(other.GetUnderlineType());
    if (dwMask & MASK_OFFSET)
        SetOffset(other.GetOffset());
    if (dwMask & MASK_FACE)
        SetFaceName(other.GetFaceName(), CharSetByte(other.GetCharSet()));
    if (dwMask & MASK_SIZE)
        SetHeight(other.GetHeight());
    if (dwMask & MASK_COLOR)
        SetTextColor(other.GetTextColor());
}

namespace {

// The merge rule: the other defines the attribute and this format does not
// hold an equal defined value.
template <class TriState>
bool Conflicts(const TriState& mine, const TriState& other) {
    return other.IsDefined() && !(mine == other);
}

}  // namespace

void CCharFormatEx98::MarkConflictsAsUndefined(const CCharFormatEx98& other) {
    for (const EFFECT_BITS& row : kEffectBits)
        if (Conflicts(GetEffect(row.effect), other.GetEffect(row.effect)))
            SetEffect(row.effect, CTriStateBOOL());
    if (Conflicts(GetUnderlineType(), other.GetUnderlineType()))
        SetUnderlineType(CTriStateUnderlineType());
    if (Conflicts(GetOffset(), other.GetOffset()))
        SetOffset(CTriStateInt());
    if (Conflicts(GetFaceName(), other.GetFaceName()))
        SetFaceName(CTriStateString(), 0);
    if (Conflicts(GetHeight(), other.GetHeight()))
        SetHeight(CTriStateInt());
    if (Conflicts(GetTextColor(), other.GetTextColor()))
        SetTextColor(CTriStateCOLORREF());
}

// ---- equality

int CCharFormatEx98::operator==(const CHARFORMATA& cf) const {
    if (m_cf.dwMask != cf.dwMask || m_cf.dwEffects != cf.dwEffects || m_cf.yHeight != cf.yHeight ||
        m_cf.yOffset != cf.yOffset || m_cf.crTextColor != cf.crTextColor ||
        m_cf.bPitchAndFamily != cf.bPitchAndFamily)
        return 0;
    // Case-sensitive in the user's locale; either field may lack its NUL.
    char mine[sizeof m_cf.szFaceName + 1] = {};
    char theirs[sizeof cf.szFaceName + 1] = {};
    memcpy(mine, m_cf.szFaceName, sizeof m_cf.szFaceName);
    memcpy(theirs, cf.szFaceName, sizeof cf.szFaceName);
    return lstrcmpA(mine, theirs) == 0 ? 1 : 0;
}

int CCharFormatEx98::operator==(const CCharFormatEx98& other) const {
    CHARFORMATA cf;
    memcpy(&cf, &other.m_cf, sizeof cf);
    return (*this == cf && m_cf.dwUndefinedEffects == other.m_cf.dwUndefinedEffects) ? 1 : 0;
}

// ---- guards and the dominant bullet

void CCharFormatEx98::SetDontChangeSymbol(int bullet, int symbol, int plain) {
    m_cf.bDontChangeSymbolBullet = bullet;
    m_cf.bDontChangeSymbol = symbol;
    m_cf.bPlainInSymbolFont = plain;
}

int CCharFormatEx98::HasMixedSymbol() const { return (m_cf.bMixedSymbol && !GetFaceName().IsDefined()) ? 1 : 0; }

void CCharFormatEx98::GetDominantBulletChar(CString* pFace, char* pChar) const {
    if (pFace)
        *pFace = CString(m_cf.szBulletFaceName, FieldLength(m_cf.szBulletFaceName));
    if (pChar)
        *pChar = m_cf.chBullet;
}

// ---- through the control: the record is lent to it by number for the call

void CCharFormatEx98::SetCharFormatEx(CQLT32* pQlt) const {
    platform::Handle32Lease lease(&m_cf);
    pQlt->SetFontCharFormat(lease.Number());
}

void CCharFormatEx98::GetCharFormatEx(CQLT32* pQlt) {
    platform::Handle32Lease lease(&m_cf);
    pQlt->GetFontCharFormat(lease.Number());
}

void CCharFormatEx98::GetDominantCharFormat(CQLT32* pQlt) {
    platform::Handle32Lease lease(&m_cf);
    pQlt->GetDominantCharFormat(lease.Number());
}

// ---- CCharFormatEx98Array

CCharFormatEx98Array::CCharFormatEx98Array(int n) {
    if (n < 0)
        AfxThrowInvalidArgException();
    m_array.SetSize(n);
}

CCharFormatEx98Array::~CCharFormatEx98Array() { m_array.RemoveAll(); }

CCharFormatEx98& CCharFormatEx98Array::GetAt(int index) {
    if (index < 0 || index >= m_array.GetSize())
        AfxThrowInvalidArgException();
    return m_array.ElementAt(index);
}

const CCharFormatEx98& CCharFormatEx98Array::GetAt(int index) const {
    if (index < 0 || index >= m_array.GetSize())
        AfxThrowInvalidArgException();
    return m_array.ElementAt(index);
}

void CCharFormatEx98Array::SetAt(int index, const CCharFormatEx98& format) { GetAt(index) = format; }

int CCharFormatEx98Array::GetSize() const { return (int)m_array.GetSize(); }
