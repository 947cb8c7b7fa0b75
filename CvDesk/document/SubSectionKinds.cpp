/*
 * Gives each kind of item its fields, and some kinds their sample texts and title line. Init runs
 * the base class first, which records the section, and then adds fields at fixed indexes. Titles,
 * load hooks and the version-1 loader find fields by these indexes, so renumbering one changes how
 * stored files are read. After loading, the name block may take over the document's bullet, and a
 * job settles its date connector.
 */
#include "SubSectionKinds.h"

#include <FmtHeadings.h>

#include "Section.h"
#include "VtDoc.h"

namespace {

constexpr int kParagraph = CSubSectionFieldRTF::FLAGS_PARAGRAPH;

// Files written by this version or older get the old files' conversions.
constexpr float kOldItemFileVersion = 4.0f;

}  // namespace

// These macros let an item be made from its runtime class without arguments; its fields come from
// Init, which must run before any of them is used.
IMPLEMENT_DYNCREATE(CSubSectionName, CSubSection)
IMPLEMENT_DYNCREATE(CSubSectionFreeForm, CSubSection)
IMPLEMENT_DYNCREATE(CSubSectionExperience, CSubSection)
IMPLEMENT_DYNCREATE(CSubSectionAccomplishments, CSubSection)
IMPLEMENT_DYNCREATE(CSubSectionEducation, CSubSection)
IMPLEMENT_DYNCREATE(CSubSectionItems, CSubSection)
IMPLEMENT_DYNCREATE(CSubSectionPublications, CSubSection)
IMPLEMENT_DYNCREATE(CSubSectionCV, CSubSection)
IMPLEMENT_DYNCREATE(CSubSectionLetterContact, CSubSection)
IMPLEMENT_DYNCREATE(CSubSectionLetterBody, CSubSection)
IMPLEMENT_DYNCREATE(CSubSectionEnvelope, CSubSection)
IMPLEMENT_DYNCREATE(CSubSectionPageHeading, CSubSection)

void CSubSectionName::Init(CSection* pSection) {
    CSubSection::Init(pSection);
    AddRTF(0, CXFontTable::FC_NAME);
    for (int i = 1; i <= 11; ++i) AddRTF(i, CXFontTable::FC_ADDRESS);
    m_fields.Add(12, new CSubSectionFieldBullet);
}

// Version 4.0 itself still counts as old, while a 4.5 file keeps the bullet it was loaded with. An
// item without a document is left alone.
void CSubSectionName::AfterSerializeLoad() {
    CVtDoc* pDoc = GetDocument();
    if (!pDoc || pDoc->GetFileVersion() > kOldItemFileVersion) return;
    if (auto* pBullet = dynamic_cast<CSubSectionFieldBullet*>(m_fields[12]))
        pBullet->SetBulletStyle(pDoc->GetBulletStyle());
}

void CSubSectionFreeForm::Init(CSection* pSection) {
    CSubSection::Init(pSection);
    AddRTF(0, CXFontTable::FC_TEXT, kParagraph);
    // The section must not be null here, as its type picks the sample text; other types get none.
    switch (pSection->GetType()) {
        case CSectionBase::ST_OBJECTIVE: SetFieldText(0, "An interesting position with a growing company"); break;
        case CSectionBase::ST_REFERENCES: SetFieldText(0, "Available upon request"); break;
        default: break;
    }
}

void CSubSectionExperience::Init(CSection* pSection) {
    CSubSection::Init(pSection);
    AddRTF(F_EMPLOYER, CXFontTable::FC_EMPLOYER);
    AddRTF(F_CITY, CXFontTable::FC_EMPLOYER);
    AddRTF(F_TITLE, CXFontTable::FC_JOBTITLE);
    AddRTF(F_START, CXFontTable::FC_DATES);
    AddRTF(F_END, CXFontTable::FC_DATES);
    AddRTF(F_DESCRIPTION, CXFontTable::FC_TEXT, kParagraph);
    AddRTF(F_CONNECTOR, CXFontTable::FC_DATES);
    auto* pSet = new CSubSectionFieldBOOL;
    m_fields.Add(F_CONNECTOR_SET, pSet);
    // Text and flag are set together, so UpgradeConnector leaves a new item alone even if the
    // connector is emptied later.
    SetFieldText(F_CONNECTOR, "to");
    pSet->SetBOOL(TRUE);
}

// A false flag means the connector was never settled. Text already there is kept and only the flag
// changes; an empty connector becomes "to" unless the exception below holds. Both ways of loading
// end here.
void CSubSectionExperience::UpgradeConnector() {
    auto* pSet = dynamic_cast<CSubSectionFieldBOOL*>(m_fields[F_CONNECTOR_SET]);
    if (!pSet || pSet->GetBOOL()) return;
    const CSubSectionField* pConnector = m_fields[F_CONNECTOR];
    if (pConnector && pConnector->IsEmpty()) {
        BOOL keepEmpty = FALSE;
        if (CVtDoc* pDoc = GetDocument()) {
            const float version = pDoc->GetFileVersion();
            // The range takes in 2.0 and 2.9 but not 3.0, and an item without a document never
            // gets the exception.
            keepEmpty = version >= 2.0f && version < 3.0f &&
                        pDoc->GetFmtHeadings().GetSeparator() == CFmtHeadings::SEPARATOR_SPACE_COLON;
        }
        if (!keepEmpty) SetFieldText(F_CONNECTOR, "to");
    }
    // Set even when the text stays empty, or the next call would judge it again.
    pSet->SetBOOL(TRUE);
}

// Employer "Bank", title "Clerk" and the years 1990 and 1995 give "Bank, Clerk, 1990 - 1995". The
// dash is fixed here; the connector field is not consulted.
void CSubSectionExperience::GetTitle(CString& title) const {
    title = GetFieldText(F_EMPLOYER);
    if (!title.IsEmpty()) title += ", ";
    title += GetFieldText(F_TITLE);
    const CString start = GetFieldText(F_START), end = GetFieldText(F_END);
    if (!start.IsEmpty() && !end.IsEmpty()) {
        if (!title.IsEmpty()) title += ", ";
        title += start + " - " + end;
    } else {
        // At most one date is filled here, so joining them yields that date or nothing, as in
        // "Bank, Clerk, 1990".
        const CString date = start + end;
        if (!title.IsEmpty() && !date.IsEmpty()) title += ", ";
        title += date;
    }
}

void CSubSectionAccomplishments::Init(CSection* pSection) {
    CSubSection::Init(pSection);
    AddRTF(0, CXFontTable::FC_TOPIC);
    AddRTF(1, CXFontTable::FC_TEXT, kParagraph);
}

void CSubSectionEducation::Init(CSection* pSection) {
    CSubSection::Init(pSection);
    AddRTF(0, CXFontTable::FC_SCHOOL);
    AddRTF(1, CXFontTable::FC_SCHOOL);
    AddRTF(2, CXFontTable::FC_DEGREE);
    AddRTF(3, CXFontTable::FC_DATES);
    AddRTF(4, CXFontTable::FC_TEXT, kParagraph);
}

// The location, field 1, is left out. Empty parts are skipped with their comma, so school
// "College" with no degree and year 1990 gives "College, 1990".
void CSubSectionEducation::GetTitle(CString& title) const {
    title = GetFieldText(0);
    for (int i : {2, 3}) {
        const CString text = GetFieldText(i);
        if (text.IsEmpty()) continue;
        if (!title.IsEmpty()) title += ", ";
        title += text;
    }
}

void CSubSectionItems::Init(CSection* pSection) {
    CSubSection::Init(pSection);
    AddRTF(0, CXFontTable::FC_TEXT);
    AddRTF(1, CXFontTable::FC_TEXT, kParagraph);
}

void CSubSectionPublications::Init(CSection* pSection) {
    CSubSection::Init(pSection);
    AddRTF(0, CXFontTable::FC_PUBLICATIONS);
    AddRTF(1, CXFontTable::FC_TEXT, kParagraph);
}

void CSubSectionCV::Init(CSection* pSection) {
    CSubSection::Init(pSection);
    AddRTF(0, CXFontTable::FC_CVHEADING);
    SetFieldText(0, "Curriculum Vitae");
}

// Indexes 0 to 18 are filled without a gap, and FIELD_COUNT, 19, must match.
void CSubSectionLetterContact::Init(CSection* pSection) {
    CSubSection::Init(pSection);
    for (int i = 0; i <= 9; ++i) AddRTF(i, CXFontTable::FC_TEXT);
    for (int i = 10; i <= 13; ++i) m_fields.Add(i, new CSubSectionFieldNumeric);
    AddRTF(14, CXFontTable::FC_TEXT);
    m_fields.Add(15, new CSubSectionFieldLetterGreeting(GetFontTable(), CXFontTable::FC_TEXT, 0));
    AddRTF(16, CXFontTable::FC_TEXT);
    AddRTF(17, CXFontTable::FC_TEXT);
    m_fields.Add(18, new CSubSectionFieldBOOL);
}

void CSubSectionLetterBody::Init(CSection* pSection) {
    CSubSection::Init(pSection);
    AddRTF(0, CXFontTable::FC_TEXT, kParagraph);
}

void CSubSectionEnvelope::Init(CSection* pSection) {
    CSubSection::Init(pSection);
    AddRTF(0, CXFontTable::FC_HEADING);
    for (int i = 1; i <= 3; ++i) AddRTF(i, CXFontTable::FC_NAME);
    for (int i = 4; i <= 9; ++i) AddRTF(i, CXFontTable::FC_ADDRESS);
    m_fields.Add(10, new CSubSectionFieldBullet);
}

void CSubSectionPageHeading::Init(CSection* pSection) {
    CSubSection::Init(pSection);
    AddRTF(0, CXFontTable::FC_TEXT);
    AddRTF(1, CXFontTable::FC_TEXT);
    m_fields.Add(2, new CSubSectionFieldNumeric);
    m_fields.Add(3, new CSubSectionFieldNumeric);
}

// No separate switch is consulted, so emptying the item is what hides the band.
int CSubSectionPageHeading::IsShown() const { return IsEmpty() ? 0 : 1; }
