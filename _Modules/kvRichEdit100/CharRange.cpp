// Character ranges by first and last position or by start and length.
#include "CharRange.h"

#include "RichTextEditor.h"

const CCharRange CCharRange::rangeAll(0, -1);

CCharRange::CCharRange() : CCharRange(0, -1) {}

CCharRange::CCharRange(LONG nFirst, LONG nLast) : CObject() {
    m_cr.cpMin = nFirst;
    m_cr.cpMax = nLast;
}

CCharRange::CCharRange(const CCharRange& other) : CObject(), m_cr(other.m_cr) {}

CCharRange::~CCharRange() = default;

CCharRange& CCharRange::operator=(const CHARRANGE& cr) {
    m_cr = cr;
    return *this;
}

CCharRange& CCharRange::operator=(const CCharRange& other) {
    m_cr = other.m_cr;
    return *this;
}

void CCharRange::CopyTo(CHARRANGE* pCR) const {
    if (pCR) *pCR = m_cr;
}

BOOL CCharRange::operator==(const CCharRange& other) const {
    return m_cr.cpMin == other.m_cr.cpMin && m_cr.cpMax == other.m_cr.cpMax;
}

BOOL CCharRange::operator!=(const CCharRange& other) const { return !(*this == other); }

LONG CCharRange::GetLength(IRichTextEditor& editor) const {
    if (m_cr.cpMax == -1) return editor.GetTextLength() - m_cr.cpMin;
    return m_cr.cpMax - m_cr.cpMin;
}

CCharRangeSL::CCharRangeSL() : CCharRange() {}

CCharRangeSL::CCharRangeSL(LONG nStart, LONG nLength)
    : CCharRange(nStart, nLength == -1 ? -1 : nStart + nLength) {}

CCharRangeSL::CCharRangeSL(const CCharRangeSL& other) : CCharRange(other) {}

CCharRangeSL::~CCharRangeSL() = default;

CCharRangeSL& CCharRangeSL::operator=(const CCharRangeSL& other) {
    CCharRange::operator=(other);
    return *this;
}
