#include "KvCharFormatBase.h"

#include <algorithm>
#include <cstring>

#include "KvCharFmt100.h"
#include "resource.h"

const int CKvCharFormatBase::AUTO_COLOR = -1;

const CKvCharFormatBase::LOOKUP CKvCharFormatBase::m_lookup[7] = {
    {EFFECT_NONE, 0, 0},
    {EFFECT_BOLD, CFM_BOLD, CFE_BOLD},
    {EFFECT_DISABLED, CFM_DISABLED, CFE_DISABLED},
    {EFFECT_ITALIC, CFM_ITALIC, CFE_ITALIC},
    {EFFECT_STRIKEOUT, CFM_STRIKEOUT, CFE_STRIKEOUT},
    {EFFECT_UNDERLINE, CFM_UNDERLINE, CFE_UNDERLINE},
    {EFFECT_PROTECTED, CFM_PROTECTED, CFE_PROTECTED},
};

CKvCharFormatBase::CKvCharFormatBase(CHARFORMATA* pFormat) : m_pCharFormat(pFormat) {}

CTriStateInt CKvCharFormatBase::GetHeight() const {
    return KvGetMasked<CTriStateInt>(m_pCharFormat->dwMask, CFM_SIZE, (int)m_pCharFormat->yHeight);
}

void CKvCharFormatBase::SetHeight(const CTriStateInt& value) {
    KvSetMasked(m_pCharFormat->dwMask, CFM_SIZE, m_pCharFormat->yHeight, value);
}

CTriStateInt CKvCharFormatBase::GetOffset() const {
    return KvGetMasked<CTriStateInt>(m_pCharFormat->dwMask, CFM_OFFSET, (int)m_pCharFormat->yOffset);
}

void CKvCharFormatBase::SetOffset(const CTriStateInt& value) {
    KvSetMasked(m_pCharFormat->dwMask, CFM_OFFSET, m_pCharFormat->yOffset, value);
}

CTriStateCOLORREF CKvCharFormatBase::GetColorOf(const CHARFORMATA& cf, COLORREF color, DWORD dwMask,
                                                DWORD dwAutoEffect) {
    if (!(cf.dwMask & dwMask))
        return CTriStateCOLORREF();
    return CTriStateCOLORREF((cf.dwEffects & dwAutoEffect) ? (COLORREF)AUTO_COLOR : color);
}

void CKvCharFormatBase::SetColorOf(CHARFORMATA& cf, COLORREF& color, DWORD dwMask, DWORD dwAutoEffect,
                                   int nSysColor, const CTriStateCOLORREF& value) {
    if (!value.IsDefined()) {
        cf.dwMask &= ~dwMask;
        cf.dwEffects &= ~dwAutoEffect;
        color = 0;
        return;
    }
    cf.dwMask |= dwMask;
    // The value may arrive as a 32-bit -1 or sign-extended; only its colour
    // bits decide.
    COLORREF wanted = (COLORREF)value.GetValue();
    if (wanted == (COLORREF)AUTO_COLOR) {
        cf.dwEffects |= dwAutoEffect;
        color = GetSysColor(nSysColor);
    } else {
        cf.dwEffects &= ~dwAutoEffect;
        color = wanted;
    }
}

CTriStateCOLORREF CKvCharFormatBase::GetTextColor() const {
    return GetColorOf(*m_pCharFormat, m_pCharFormat->crTextColor, CFM_COLOR, CFE_AUTOCOLOR);
}

void CKvCharFormatBase::SetTextColor(const CTriStateCOLORREF& value) {
    SetColorOf(*m_pCharFormat, m_pCharFormat->crTextColor, CFM_COLOR, CFE_AUTOCOLOR, COLOR_WINDOWTEXT, value);
}

CTriStateInt CKvCharFormatBase::GetCharSet() const {
    return KvGetMasked<CTriStateInt>(m_pCharFormat->dwMask, CFM_CHARSET, (int)m_pCharFormat->bCharSet);
}

void CKvCharFormatBase::SetCharSet(const CTriStateInt& value) {
    KvSetMasked(m_pCharFormat->dwMask, CFM_CHARSET, m_pCharFormat->bCharSet, value);
}

CTriStateString CKvCharFormatBase::GetFaceName() const {
    if (!(m_pCharFormat->dwMask & CFM_FACE))
        return CTriStateString();
    const char* face = m_pCharFormat->szFaceName;
    return CTriStateString(CString(face, (int)strnlen(face, sizeof m_pCharFormat->szFaceName)));
}

void CKvCharFormatBase::SetFaceName(const CTriStateString& value) {
    char* face = m_pCharFormat->szFaceName;
    memset(face, 0, sizeof m_pCharFormat->szFaceName);
    if (!value.IsDefined()) {
        m_pCharFormat->dwMask &= ~CFM_FACE;
        return;
    }
    m_pCharFormat->dwMask |= CFM_FACE;
    CString text = value.GetString();
    size_t length = std::min<size_t>((size_t)text.GetLength(), sizeof m_pCharFormat->szFaceName - 1);
    memcpy(face, (LPCSTR)text, length);
}

BYTE CKvCharFormatBase::GetPitchAndFamily() const { return m_pCharFormat->bPitchAndFamily; }

void CKvCharFormatBase::SetPitchAndFamily(BYTE value) { m_pCharFormat->bPitchAndFamily = value; }

const CKvCharFormatBase::LOOKUP* CKvCharFormatBase::Lookup(EFFECT effect) {
    for (const LOOKUP& row : m_lookup)
        if (row.key == effect)
            return &row;
    return &m_lookup[0];
}

CTriStateBOOL CKvCharFormatBase::GetEffectOf(const CHARFORMATA& cf, const LOOKUP& row) {
    return KvGetEffectBits(cf.dwMask, cf.dwEffects, row.dwMask, row.dwEffect);
}

void CKvCharFormatBase::SetEffectOf(CHARFORMATA& cf, const LOOKUP& row, const CTriStateBOOL& value) {
    KvSetEffectBits(cf.dwMask, cf.dwEffects, row.dwMask, row.dwEffect, value);
}

CTriStateBOOL CKvCharFormatBase::GetEffect(EFFECT effect) const { return GetEffectOf(*m_pCharFormat, *Lookup(effect)); }

void CKvCharFormatBase::SetEffect(EFFECT effect, const CTriStateBOOL& value) {
    SetEffectOf(*m_pCharFormat, *Lookup(effect), value);
}

CString CKvCharFormatBase::GetEffectName(EFFECT effect) const {
    return CKvCharFmt100::LoadStringLine(IDS_EFFECT_NAMES, (int)effect);
}

void CKvCharFormatBase::CopySelectedAttributes(const CKvCharFormatBase& src, DWORD dwMask) {
    for (int key = EFFECT_NONE; key <= EFFECT_PROTECTED; ++key)
        if (Lookup((EFFECT)key)->dwMask & dwMask)
            SetEffect((EFFECT)key, src.GetEffect((EFFECT)key));
    if (dwMask & CFM_CHARSET)
        SetCharSet(src.GetCharSet());
    if (dwMask & CFM_OFFSET)
        SetOffset(src.GetOffset());
    if (dwMask & CFM_FACE)
        SetFaceName(src.GetFaceName());
    if (dwMask & CFM_SIZE)
        SetHeight(src.GetHeight());
    if (dwMask & CFM_COLOR)
        SetTextColor(src.GetTextColor());
}

void CKvCharFormatBase::MarkConflictsAsUndefined(const CKvCharFormatBase& other) {
    for (int key = EFFECT_NONE; key <= EFFECT_PROTECTED; ++key)
        if (KvConflicts(GetEffect((EFFECT)key), other.GetEffect((EFFECT)key)))
            SetEffect((EFFECT)key, CTriStateBOOL());
    if (KvConflicts(GetTextColor(), other.GetTextColor()))
        SetTextColor(CTriStateCOLORREF());
    if (KvConflicts(GetCharSet(), other.GetCharSet()))
        SetCharSet(CTriStateInt());
    if (GetPitchAndFamily() != other.GetPitchAndFamily())
        SetPitchAndFamily(0);
    if (KvConflicts(GetFaceName(), other.GetFaceName()))
        SetFaceName(CTriStateString());
    if (KvConflicts(GetHeight(), other.GetHeight()))
        SetHeight(CTriStateInt());
    // The baseline offset is left out on purpose: the format keeps its own.
}

void CKvCharFormatBase::ReplaceUndefinedWithDefault(const CKvCharFormatBase& def) {
    for (int key = EFFECT_NONE; key <= EFFECT_PROTECTED; ++key)
        if (!GetEffect((EFFECT)key).IsDefined())
            SetEffect((EFFECT)key, def.GetEffect((EFFECT)key));
    if (!GetHeight().IsDefined())
        SetHeight(def.GetHeight());
    if (!GetOffset().IsDefined())
        SetOffset(def.GetOffset());
    if (!GetTextColor().IsDefined())
        SetTextColor(def.GetTextColor());
    // Face, pitch and character set describe one font: they come from the
    // default together, and only when the face is open.
    if (!GetFaceName().IsDefined()) {
        SetFaceName(def.GetFaceName());
        SetPitchAndFamily(def.GetPitchAndFamily());
        SetCharSet(def.GetCharSet());
    }
}
