/*
 * Keeps the longer paragraph format in its own record and reads or writes each masked attribute
 * together with its mask bit. The base class points at the same record, so inherited and own
 * accessors see one state. Assignments clear the record before copying a prefix of the source.
 * Effects go through a lookup table that gives the mask bit and the effect bit for each key.
 */
#include "KvParaFormat2.h"

#include <cstring>

#include "KvFormatRecord.h"
#include "KvMaskedField.h"
#include "KvParaFormat.h"

// The EFFECT2_NONE row has no bits: reading it gives undefined and setting it changes nothing.
const CKvParaFormat2::EFFECT_RECORD CKvParaFormat2::m_effectLookup[10] = {
    {EFFECT2_NONE, 0, 0},
    {EFFECT2_DONOTHYPHEN, PFM_DONOTHYPHEN, PFE_DONOTHYPHEN},
    {EFFECT2_KEEP, PFM_KEEP, PFE_KEEP},
    {EFFECT2_KEEPNEXT, PFM_KEEPNEXT, PFE_KEEPNEXT},
    {EFFECT2_NOLINENUMBER, PFM_NOLINENUMBER, PFE_NOLINENUMBER},
    {EFFECT2_NOWIDOWCONTROL, PFM_NOWIDOWCONTROL, PFE_NOWIDOWCONTROL},
    {EFFECT2_PAGEBREAKBEFORE, PFM_PAGEBREAKBEFORE, PFE_PAGEBREAKBEFORE},
    {EFFECT2_RTLPARA, PFM_RTLPARA, PFE_RTLPARA},
    {EFFECT2_SIDEBYSIDE, PFM_SIDEBYSIDE, PFE_SIDEBYSIDE},
    {EFFECT2_TABLE, PFM_TABLE, PFE_TABLE},
};

CKvParaFormat2::CKvParaFormat2() : CKvParaFormatBase(&m_pf2) { _Construct(); }

CKvParaFormat2::CKvParaFormat2(const PARAFORMAT2& pf) : CKvParaFormatBase(&m_pf2) {
    _Construct();
    *this = pf;
}

CKvParaFormat2::CKvParaFormat2(const CKvParaFormat2& other) : CKvParaFormatBase(&m_pf2) {
    _Construct();
    *this = other.m_pf2;
}

CKvParaFormat2& CKvParaFormat2::operator=(const PARAFORMAT2& pf) {
    if (&pf != &m_pf2) {
        Clear();
        KvAssignParaRecord(&m_pf2, sizeof m_pf2, pf);
    }
    return *this;
}

// The copy is limited to the shorter record's size, so it never reads past a version-1 source.
// KvAssignParaRecord zeroes just that part, which is why Clear must come first to empty the tail.
// The source's cbSize is taken over, so a 156-byte source leaves 156 there.
CKvParaFormat2& CKvParaFormat2::operator=(const PARAFORMAT& pf) {
    if (&pf != &m_pf2) {
        Clear();
        KvAssignParaRecord(&m_pf2, sizeof(PARAFORMAT), pf);
    }
    return *this;
}

CKvParaFormat2& CKvParaFormat2::operator=(const CKvParaFormat2& other) { return *this = other.m_pf2; }

void CKvParaFormat2::Clear() { KvClearRecord(m_pf2); }

CKvParaFormat2::CTriState_ALIGNMENT2 CKvParaFormat2::GetAlignment2() const {
    return KvGetMasked<CTriState_ALIGNMENT2>(m_pf2.dwMask, PFM_ALIGNMENT, (ALIGNMENT2)m_pf2.wAlignment);
}
void CKvParaFormat2::SetAlignment2(const CTriState_ALIGNMENT2& value) {
    KvSetMasked(m_pf2.dwMask, PFM_ALIGNMENT, m_pf2.wAlignment, value);
}

// Hides the base's GetNumbering instead of overriding it. A stored wNumbering of 2 reads as 2
// here, but as NUMBERING1_NONE through a base reference.
CKvParaFormat2::CTriState_NUMBERING2 CKvParaFormat2::GetNumbering() const {
    return KvGetMasked<CTriState_NUMBERING2>(m_pf2.dwMask, PFM_NUMBERING, (NUMBERING2)m_pf2.wNumbering);
}
void CKvParaFormat2::SetNumbering2(const CTriState_NUMBERING2& value) {
    KvSetMasked(m_pf2.dwMask, PFM_NUMBERING, m_pf2.wNumbering, value);
}

// Defines one getter and setter pair for an integer field under its mask bit. The setter converts
// the int to the field's own type, and an undefined value clears the bit and zeroes the field.
#define KV_PARA_INT(get, set, bit, field)                                          \
    CTriStateInt CKvParaFormat2::get() const {                                     \
        return KvGetMasked<CTriStateInt>(m_pf2.dwMask, bit, (int)m_pf2.field);     \
    }                                                                              \
    void CKvParaFormat2::set(const CTriStateInt& value) { KvSetMasked(m_pf2.dwMask, bit, m_pf2.field, value); }

KV_PARA_INT(GetDYSpaceBefore, SetDYSpaceBefore, PFM_SPACEBEFORE, dySpaceBefore)
KV_PARA_INT(GetDYSpaceAfter, SetDYSpaceAfter, PFM_SPACEAFTER, dySpaceAfter)
KV_PARA_INT(GetDYLineSpacing, SetDYLineSpacing, PFM_LINESPACING, dyLineSpacing)
KV_PARA_INT(GetStyle, SetStyle, PFM_STYLE, sStyle)
KV_PARA_INT(GetShadingWeight, SetShadingWeight, PFM_SHADING, wShadingWeight)
KV_PARA_INT(GetNumberingStart, SetNumberingStart, PFM_NUMBERINGSTART, wNumberingStart)
KV_PARA_INT(GetNumberingStyle, SetNumberingStyle, PFM_NUMBERINGSTYLE, wNumberingStyle)
KV_PARA_INT(GetNumberingTab, SetNumberingTab, PFM_NUMBERINGTAB, wNumberingTab)
KV_PARA_INT(GetBorderSpace, SetBorderSpace, PFM_BORDER, wBorderSpace)
#undef KV_PARA_INT

const CKvParaFormat2::EFFECT_RECORD* CKvParaFormat2::LookupEffect(EFFECT2 effect) {
    for (const EFFECT_RECORD& row : m_effectLookup)
        if (row.key == effect)
            return &row;
    // Null tells GetEffect to report undefined and SetEffect to leave the record alone.
    return nullptr;
}

CTriStateBOOL CKvParaFormat2::GetEffect(EFFECT2 effect) const {
    const EFFECT_RECORD* row = LookupEffect(effect);
    return row ? KvGetEffectBits(m_pf2.dwMask, m_pf2.wEffects, row->dwMask, row->wEffect) : CTriStateBOOL();
}

void CKvParaFormat2::SetEffect(EFFECT2 effect, const CTriStateBOOL& value) {
    const EFFECT_RECORD* row = LookupEffect(effect);
    if (row)
        KvSetEffectBits(m_pf2.dwMask, m_pf2.wEffects, row->dwMask, row->wEffect, value);
}
