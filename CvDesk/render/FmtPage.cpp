// A document's page format: its values, record, old-format reader, RTF
// page words and audit.
#include "FmtPage.h"

#include "app/MeasurementUnits.h"
#include "wizard/AuditResults.h"

#include <KvMapWordToThings.h>
#include <TemplateMap.h>

#include <istream>
#include <iterator>
#include <ostream>

// This gives run-time type information only, without dynamic creation or a schema, so an archive
// cannot construct the object itself. The page format must exist before its Serialize is called.
IMPLEMENT_DYNAMIC(CFmtPage, CObject)

int CFmtPage::*const CFmtPage::s_values[8] = {
    &CFmtPage::m_nPaperWidth, &CFmtPage::m_nPaperHeight, &CFmtPage::m_nMarginLeft,   &CFmtPage::m_nMarginRight,
    &CFmtPage::m_nMarginTop,  &CFmtPage::m_nMarginBottom, &CFmtPage::m_nHeadingWidth, &CFmtPage::m_nLineSpacing,
};

namespace {

// The record: key 0 the version, keys 1-8 the values of s_values.
constexpr WORD kKeyVersion = 0;
// The key of a value is its index in s_values plus this: paper width at index 0 has key 1, line
// spacing at index 7 has key 8. Reordering s_values would therefore change the meaning of records
// already stored.
constexpr WORD kKeyFirstValue = 1;
// Loading accepts exactly this number, so raising it makes records stored with the earlier number
// fail unless Serialize learns to read both.
constexpr int kRecordVersion = 1;

constexpr int kTwipsPerInch = 1440;
constexpr int kLetterWidth = 12240, kLetterHeight = 15840;  // 8.5 x 11 inches
constexpr int kA4Width = 11907, kA4Height = 16839;          // 210 x 297 mm
constexpr int kDefaultMargin = 1440;
constexpr int kDefaultHeadingWidth = 1800;
constexpr int kSingleSpacing = 1000;

// The countries whose paper is Letter: the United States and Canada.
constexpr int kCountryUnitedStates = 1;
constexpr int kCountryCanada = 2;

// Offsets of the old format record's page words.
constexpr size_t kOldPaperWidth = 0, kOldPaperHeight = 2, kOldMarginLeft = 4, kOldMarginRight = 6,
                 kOldMarginTop = 8, kOldMarginBottom = 10, kOldHeadingPosition = 12, kOldSpacingTenths = 14;

// Builds the word from single bytes, low byte first, so the offset needs no alignment: bytes 34 12
// in hex give 0x1234, or 4660. The result is unsigned, from 0 to 65535.
int OldWord(const RECORDFORMAT* record, size_t offset) {
    const BYTE* p = reinterpret_cast<const BYTE*>(record) + offset;
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// The audit's limits in inches, single-precision as the rules compare them.
constexpr float kMaximumInches = 2.0f;
constexpr float kMinimumInches = 0.4f;

// A broken rule is a warning; a kept one reports that it passed.
int Severity(bool broken) { return broken ? CAuditorResult::WARNING : CAuditorResult::PASSED; }

// Divides in double and then narrows to float exactly as Audit does, so the text reported comes
// from the same number that was compared.
CString TwipsAsInches(int twips) { return InchesToString(static_cast<float>(twips / double(kTwipsPerInch))); }

}  // namespace

CFmtPage::CFmtPage(CCmdTarget* pOwner)
    : m_pOwner(pOwner),
      m_nPaperWidth(0),
      m_nPaperHeight(0),
      m_nMarginLeft(0),
      m_nMarginRight(0),
      m_nMarginTop(0),
      m_nMarginBottom(0),
      m_nHeadingWidth(0),
      m_nLineSpacing(0) {
    // The call is virtual, but inside the constructor it runs this class's version even for a
    // derived object. A derived class with other defaults must apply them in its own constructor.
    SetDefaults();
}

CFmtPage::~CFmtPage() = default;

void CFmtPage::SetDefaults() {
    const int country = static_cast<int>(::GetProfileIntA("intl", "iCountry", kCountryUnitedStates));
    const bool letter = country == kCountryUnitedStates || country == kCountryCanada;
    m_nPaperWidth = letter ? kLetterWidth : kA4Width;
    m_nPaperHeight = letter ? kLetterHeight : kA4Height;
    m_nMarginLeft = m_nMarginRight = m_nMarginTop = m_nMarginBottom = kDefaultMargin;
    m_nHeadingWidth = kDefaultHeadingWidth;
    m_nLineSpacing = kSingleSpacing;
}

void CFmtPage::Serialize(CArchive& ar) {
    CKvMapWordToThings bag;
    if (ar.IsStoring()) {
        bag.SetAt(kKeyVersion, kRecordVersion);
        for (WORD i = 0; i < std::size(s_values); ++i) bag.SetAt(WORD(kKeyFirstValue + i), this->*s_values[i]);
        bag.Serialize(ar);
        return;
    }
    // The whole bag is read before any member is touched, so a wrong or absent version throws with
    // the page format still holding its former values.
    bag.Serialize(ar);
    int version = 0;
    if (!bag.Lookup(kKeyVersion, version) || version != kRecordVersion)
        AfxThrowArchiveException(CArchiveException::genericException);
    // Lookup leaves a value alone when its key is missing.
    for (WORD i = 0; i < std::size(s_values); ++i) bag.Lookup(WORD(kKeyFirstValue + i), this->*s_values[i]);
}

void CFmtPage::AssertValid() const { CObject::AssertValid(); }

void CFmtPage::Dump(CDumpContext& dc) const {
    CObject::Dump(dc);
    CString text;
    text.Format("paper %d x %d, margins %d %d %d %d, heading %d, spacing %d\n", m_nPaperWidth, m_nPaperHeight,
                m_nMarginLeft, m_nMarginRight, m_nMarginTop, m_nMarginBottom, m_nHeadingWidth, m_nLineSpacing);
    dc << text;
}

// A null record leaves all the values as they are.
void CFmtPage::ReadVersion1(const RECORDFORMAT* record) {
    if (record == nullptr) return;
    m_nPaperWidth = OldWord(record, kOldPaperWidth);
    m_nPaperHeight = OldWord(record, kOldPaperHeight);
    m_nMarginLeft = OldWord(record, kOldMarginLeft);
    m_nMarginRight = OldWord(record, kOldMarginRight);
    m_nMarginTop = OldWord(record, kOldMarginTop);
    m_nMarginBottom = OldWord(record, kOldMarginBottom);
    // The old record holds a position from the paper's edge, so the left margin read above must
    // already be in place: position 3240 with margin 1440 gives a width of 1800. A position left
    // of the margin gives a negative width, which is kept.
    m_nHeadingWidth = OldWord(record, kOldHeadingPosition) - m_nMarginLeft;
    m_nLineSpacing = OldWord(record, kOldSpacingTenths) * 10;
}

// Walks the same table as Serialize, so a value added there is both stored and copied. The owner
// is not in the table and stays.
void CFmtPage::Copy(const CFmtPage& other) {
    for (int CFmtPage::*value : s_values) this->*value = other.*value;
}

CRect CFmtPage::GetPaperRect() const { return CRect(0, 0, m_nPaperWidth, m_nPaperHeight); }

// The default Letter page gives (1440, 1440, 10800, 14400), 9360 twips wide. The rectangle is not
// normalized: margins that together exceed the paper give a negative width or height.
CRect CFmtPage::GetPrintableRect() const {
    return CRect(m_nMarginLeft, m_nMarginTop, m_nPaperWidth - m_nMarginRight, m_nPaperHeight - m_nMarginBottom);
}

// Each backslash ends the number before it, but nothing ends the last one. What the caller writes
// next must not begin with a digit, or it would be read as part of the bottom margin.
void CFmtPage::WriteRtfPageWords(std::ostream& out) const {
    out << "\\paperw" << m_nPaperWidth << "\\paperh" << m_nPaperHeight << "\\margl" << m_nMarginLeft << "\\margr"
        << m_nMarginRight << "\\margt" << m_nMarginTop << "\\margb" << m_nMarginBottom;
}

// The cast selects the ostream overload; without it the call would choose this function again and
// never end.
void CFmtPage::WriteRtfPageWords(std::iostream& stream) const { WriteRtfPageWords(static_cast<std::ostream&>(stream)); }

void CFmtPage::Audit(CAuditResults& results) const {
    // A resume is a document of the resume template; everything else (the
    // letters) gets the letter rules.
    bool resume = false;
    // The cast gives null for a null owner or one that is not a document, and the letter rules
    // then apply.
    if (auto* doc = DYNAMIC_DOWNCAST(CDocument, m_pOwner)) {
        CDocTemplate* resumeTemplate = CTemplateMap::GetTemplateMap().Get(CTemplateMap::tagResume);
        // The null test matters because a document without a template also returns null, and two
        // nulls would compare equal and pass for a resume.
        resume = resumeTemplate != nullptr && doc->GetDocTemplate() == resumeTemplate;
    }

    // One row serves both kinds of document: only the key differs, while the member and limit are
    // shared. The flag tells whether the limit is an upper or a lower bound.
    struct LimitRule {
        const char* resumeKey;
        const char* letterKey;
        int CFmtPage::*member;
        float limit;
        bool maximum;
    };
    static const LimitRule kLimitRules[] = {
        {"RPIMA", "LPIMA", &CFmtPage::m_nHeadingWidth, kMaximumInches, true},
        {"RPIMI", "LPIMI", &CFmtPage::m_nHeadingWidth, kMinimumInches, false},
        {"RPMAB", "LPMAB", &CFmtPage::m_nMarginBottom, kMaximumInches, true},
        {"RPMAL", "LPMAL", &CFmtPage::m_nMarginLeft, kMaximumInches, true},
        {"RPMAR", "LPMAR", &CFmtPage::m_nMarginRight, kMaximumInches, true},
        {"RPMAT", "LPMAT", &CFmtPage::m_nMarginTop, kMaximumInches, true},
        {"RPMIB", "LPMIB", &CFmtPage::m_nMarginBottom, kMinimumInches, false},
        {"RPMIL", "LPMIL", &CFmtPage::m_nMarginLeft, kMinimumInches, false},
        {"RPMIR", "LPMIR", &CFmtPage::m_nMarginRight, kMinimumInches, false},
        {"RPMIT", "LPMIT", &CFmtPage::m_nMarginTop, kMinimumInches, false},
    };
    for (const LimitRule& rule : kLimitRules) {
        const int twips = this->*rule.member;
        // Narrowed to float to match the limit's precision. 576 twips is 0.4 inch and equals 0.4f
        // here; left in double it would fall just below the widened 0.4f and break the minimum
        // rule.
        const float inches = static_cast<float>(twips / double(kTwipsPerInch));
        // Both comparisons are strict, so a value exactly on its limit is kept: 2880 twips passes
        // the two-inch maximum, 2881 breaks it.
        const bool broken = rule.maximum ? rule.limit < inches : rule.limit > inches;
        // Kept rules are added too, so each audit gives the same number of results whatever the
        // values are.
        results.AddResult(resume ? rule.resumeKey : rule.letterKey, Severity(broken), TwipsAsInches(twips),
                          InchesToString(rule.limit), nullptr);
    }

    struct SymmetryRule {
        const char* resumeKey;
        const char* letterKey;
        int CFmtPage::*first;
        int CFmtPage::*second;
    };
    static const SymmetryRule kSymmetryRules[] = {
        {"RPMH", "LPMH", &CFmtPage::m_nMarginLeft, &CFmtPage::m_nMarginRight},
        {"RPMV", "LPMV", &CFmtPage::m_nMarginTop, &CFmtPage::m_nMarginBottom},
    };
    for (const SymmetryRule& rule : kSymmetryRules) {
        // Compared in whole twips, not in inches, so a difference of one twip, such as 1440
        // against 1441, breaks the rule. The second margin is reported where the limit rules
        // report their limit.
        const int first = this->*rule.first;
        const int second = this->*rule.second;
        results.AddResult(resume ? rule.resumeKey : rule.letterKey, Severity(first != second), TwipsAsInches(first),
                          TwipsAsInches(second), nullptr);
    }
}
