// The font table of a document and the conversions of the older formats.
#include "FontTable.h"

#include <cstring>

#include "KvColorTable.h"
#include "KvMapWordToThings.h"

IMPLEMENT_SERIAL(CXFontTable, CObject, 1)

namespace {

constexpr int kFontTableVersion = 2;
constexpr int kFirstFontTableVersion = 1;

// Where each entry of a version-1 table (eight classes) goes.
const int kVersion1Targets[8][3] = {
    {0, 2, -1}, {1, -1, -1}, {3, -1, -1}, {4, 5, 6}, {7, 8, -1}, {9, -1, -1}, {10, -1, -1}, {11, -1, -1},
};

// The font records of the oldest document format.
constexpr size_t kOldFontsOffset = 34;
constexpr size_t kOldFontSize = 51;
constexpr int kOldFontCount = 5;
// Where each of them goes (before the extra copies below).
const int kOldFontTargets[kOldFontCount][3] = {
    {1, -1, -1}, {3, -1, -1}, {4, 5, 6}, {7, 8, -1}, {0, 2, 9},
};

// The supertext made from a version-1 table's publications entry: large,
// bold, italic and light grey.
constexpr int kSupertextHeightTwips = 960;
constexpr int kSupertextColorIndex = 8;

}  // namespace

CXFontTable::CXFontTable() { m_entries.SetSize(FC_COUNT); }

CXFontTable::~CXFontTable() = default;

CXFontTable& CXFontTable::operator=(const CXFontTable& other) {
    m_entries.Copy(other.m_entries);
    return *this;
}

void CXFontTable::SetToDefault() {
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) m_entries[i] = CCharAtt();
}

void CXFontTable::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CKvMapWordToThings bag;
        bag.SetAt(0, kFontTableVersion);
        bag.Serialize(ar);
        ar << (WORD)m_entries.GetSize();
        for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) m_entries[i].Serialize(ar);
        return;
    }

    CKvMapWordToThings bag;
    bag.Serialize(ar);
    int version = kFontTableVersion;
    bag.Lookup(0, version);
    if (version != kFontTableVersion && version != kFirstFontTableVersion)
        AfxThrowArchiveException(CArchiveException::genericException);
    WORD count = 0;
    ar >> count;
    CCharAtt entry;
    for (WORD j = 0; j < count; ++j) {
        entry.Serialize(ar);
        if (version == kFontTableVersion) {
            // A table has 13 entries; a fourteenth is damaged data and
            // refused as such, with the entries before it loaded.
            if (j >= m_entries.GetSize()) AfxThrowArchiveException(CArchiveException::genericException);
            SetAt(j, entry);
            continue;
        }
        if (j >= 8) continue;  // old entries from 8 on are read and dropped
        for (int target : kVersion1Targets[j])
            if (target >= 0) SetAt(target, entry);
        if (j == 7) {
            CCharAtt supertext = entry;
            supertext.SetHeightTwips(kSupertextHeightTwips);
            supertext.SetFontWeight(FW_BOLD);
            supertext.SetItalic(1);
            supertext.SetColorForeground(CKvColorTable::GetColor(kSupertextColorIndex));
            SetAt(FC_SUPERTEXT, supertext);
        }
    }
}

void CXFontTable::ReadVersion1(const RECORDFORMAT* record) {
    if (!record) return;
    const BYTE* fonts = reinterpret_cast<const BYTE*>(record) + kOldFontsOffset;
    for (int i = 0; i < kOldFontCount; ++i) {
        const BYTE* p = fonts + i * kOldFontSize;
        const WORD halfPoints = (WORD)(p[0] | (p[1] << 8));
        char face[LF_FACESIZE + 1] = {};
        std::memcpy(face, p + 2, LF_FACESIZE);
        CCharAtt entry;
        entry.SetTypeface(face, p[39]);
        entry.SetPitchAndFamily(p[40]);
        entry.SetHeightTwips(halfPoints * 10);
        entry.SetFontWeight((short)(p[34] | (p[35] << 8)));
        entry.SetItalic(p[36]);
        entry.SetUnderlineType(p[37] ? CTriStateUnderlineType::UNDERLINE_SINGLE
                                     : CTriStateUnderlineType::UNDERLINE_NONE);
        entry.SetStrikeout(p[38]);
        entry.SetCapitalize(p[41] ? 1 : 0);
        for (int target : kOldFontTargets[i])
            if (target >= 0) SetAt(target, entry);
        if (i == 1) {
            entry.SetCapitalize(1);
            SetAt(FC_CVHEADING, entry);
        }
        if (i == 4) {
            entry.SetItalic(1);
            SetAt(FC_PUBLICATIONS, entry);
        }
    }
}
