// The heading format and its saved form.
#include "FmtHeadings.h"

#include "KvMapWordToThings.h"

namespace {

constexpr WORD kHeadingsKeyVersion = 0;
constexpr WORD kHeadingsKeySeparator = 1;
constexpr WORD kHeadingsKeyChronological = 2;
constexpr int kHeadingsVersion = 1;

// Where the oldest format kept the functional-resume switch.
constexpr size_t kOldChronologicalOffset = 584;

}  // namespace

CFmtHeadings::CFmtHeadings() : m_separator(SEPARATOR_COLON), m_bChronological(TRUE) {}

CFmtHeadings::CFmtHeadings(const CFmtHeadings& other)
    : CObject(), m_separator(other.m_separator), m_bChronological(other.m_bChronological) {}

CFmtHeadings& CFmtHeadings::operator=(const CFmtHeadings& other) {
    m_separator = other.m_separator;
    m_bChronological = other.m_bChronological;
    return *this;
}

CFmtHeadings::~CFmtHeadings() = default;

void CFmtHeadings::Serialize(CArchive& ar) {
    CKvMapWordToThings bag;
    if (ar.IsStoring()) {
        bag.SetAt(kHeadingsKeyVersion, kHeadingsVersion);
        bag.SetAt(kHeadingsKeySeparator, (int)m_separator);
        bag.SetAt(kHeadingsKeyChronological, (int)m_bChronological);
        bag.Serialize(ar);
        return;
    }
    bag.Serialize(ar);
    // Everything is checked before anything is taken, so that a refused
    // record leaves the format as it was.
    int version = 0;
    if (!bag.Lookup(kHeadingsKeyVersion, version) || version != kHeadingsVersion)
        AfxThrowArchiveException(CArchiveException::genericException);
    int separator = (int)m_separator;
    bag.Lookup(kHeadingsKeySeparator, separator);
    if (separator < SEPARATOR_NONE || separator > SEPARATOR_SPACE_COLON)
        AfxThrowArchiveException(CArchiveException::genericException);
    int chronological = m_bChronological;
    bag.Lookup(kHeadingsKeyChronological, chronological);
    m_separator = (Separator)separator;
    m_bChronological = chronological ? TRUE : FALSE;
}

void CFmtHeadings::ReadVersion1(const RECORDFORMAT* record) {
    if (!record) return;
    const BYTE* p = reinterpret_cast<const BYTE*>(record) + kOldChronologicalOffset;
    const WORD functional = (WORD)(p[0] | (p[1] << 8));
    m_bChronological = functional == 0 ? TRUE : FALSE;
}
