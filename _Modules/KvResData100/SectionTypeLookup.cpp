// The section-type table.  Its row order is the canonical order of resume
// headings; the heading strings are in this library's string table.
#include "SectionTypeLookup.h"

#include "ModelStrings.h"
#include "resource.h"

namespace {

typedef CSectionBase LS;

}  // namespace

const CSectionTypeLookup::SECTIONTYPE_DESC CSectionTypeLookup::s_table[29] = {
    {LS::ST_CV, IDS_HEADINGS_CV, FLAG_RESUME, ""},
    {LS::ST_NAME, IDS_HEADINGS_NAME, FLAG_RESUME, "VID_NAME"},
    {LS::ST_OBJECTIVE, IDS_HEADINGS_OBJECTIVE, FLAG_RESUME, "VID_OBJECTIVE"},
    {LS::ST_HIGHLIGHTS, IDS_HEADINGS_HIGHLIGHTS, FLAG_RESUME, ""},
    {LS::ST_EXPERIENCE, IDS_HEADINGS_EXPERIENCE, FLAG_RESUME, "VID_EXPERIENCE"},
    {LS::ST_ACCOMPLISHMENTS, IDS_HEADINGS_ACCOMPLISHMENTS, FLAG_RESUME, "VID_ACCOMPLISHMENTS"},
    {LS::ST_EMPLOYMENT, IDS_HEADINGS_EMPLOYMENT, FLAG_RESUME, "VID_EMPLOYMENT"},
    {LS::ST_APPRENTICESHIP, IDS_HEADINGS_APPRENTICESHIP, FLAG_RESUME, ""},
    {LS::ST_EDUCATION, IDS_HEADINGS_EDUCATION, FLAG_RESUME, "VID_EDUCATION"},
    {LS::ST_PERSONAL, IDS_HEADINGS_PERSONAL, FLAG_RESUME, ""},
    {LS::ST_AFFILIATIONS, IDS_HEADINGS_AFFILIATIONS, FLAG_RESUME, ""},
    {LS::ST_COMMUNITY, IDS_HEADINGS_COMMUNITY, FLAG_RESUME, ""},
    {LS::ST_LANGUAGES, IDS_HEADINGS_LANGUAGES, FLAG_RESUME, ""},
    {LS::ST_HOBBIES, IDS_HEADINGS_HOBBIES, FLAG_RESUME, ""},
    {LS::ST_MILITARY, IDS_HEADINGS_MILITARY, FLAG_RESUME, ""},
    {LS::ST_LICENSE, IDS_HEADINGS_LICENSE, FLAG_RESUME, ""},
    {LS::ST_PUBLICATIONS, IDS_HEADINGS_PUBLICATIONS, FLAG_RESUME, ""},
    {LS::ST_AWARDS, IDS_HEADINGS_AWARDS, FLAG_RESUME, ""},
    {LS::ST_SECURITY, IDS_HEADINGS_SECURITY, FLAG_RESUME, ""},
    {LS::ST_TESTIMONIALS, IDS_HEADINGS_TESTIMONIALS, FLAG_RESUME, ""},
    {LS::ST_KEYWORDS, IDS_HEADINGS_KEYWORDS, FLAG_RESUME, ""},
    {LS::ST_REFERENCES, IDS_HEADINGS_REFERENCES, FLAG_RESUME, "VID_REFERENCES"},
    {LS::ST_OTHER, IDS_HEADINGS_OTHER, FLAG_RESUME, ""},
    {LS::ST_LETTER_CONTACT, IDS_HEADINGS_LETTER_CONTACT, FLAG_NONE, ""},
    {LS::ST_LETTER_BODY, IDS_HEADINGS_LETTER_BODY, FLAG_NONE, "VID_COVERLETTER"},
    {LS::ST_ENVELOPE_RETURN, IDS_HEADINGS_ENDORSEMENTS, FLAG_NONE, ""},
    {LS::ST_ENVELOPE_DELIVERY, IDS_HEADINGS_ENDORSEMENTS, FLAG_NONE, ""},
    {LS::ST_SECOND_PAGE_HEADING, IDS_HEADINGS_SECOND_PAGE, FLAG_NONE, ""},
    {LS::ST_PAGE, IDS_HEADINGS_PAGE, FLAG_NONE, ""},
};

int CSectionTypeLookup::GetTableIndex(SECTIONTYPE type) {
    for (int i = 0; i < (int)(sizeof(s_table) / sizeof(s_table[0])); ++i)
        if (s_table[i].type == type) return i;
    return 0;
}

const CSectionTypeLookup::SECTIONTYPE_DESC& CSectionTypeLookup::GetSectionTypeDesc(SECTIONTYPE type) {
    return s_table[GetTableIndex(type)];
}

int CSectionTypeLookup::GetFlags(SECTIONTYPE type) { return GetSectionTypeDesc(type).flags; }

int CSectionTypeLookup::GetHeadingResourceID(SECTIONTYPE type) {
    return GetSectionTypeDesc(type).headingStringID;
}

CString CSectionTypeLookup::GetVideoContext(SECTIONTYPE type) {
    return CString(GetSectionTypeDesc(type).videoContext);
}

void CSectionTypeLookup::GetAllHeadings(SECTIONTYPE type, CStringArray* headings) {
    headings->RemoveAll();
    const int id = GetHeadingResourceID(type);
    if (id == 0) return;
    const CString text = LoadModelString((UINT)id);
    CString piece;
    for (int i = 0; AfxExtractSubString(piece, text, i, '\n'); ++i)
        if (!piece.IsEmpty()) headings->Add(piece);
}

CString CSectionTypeLookup::GetDefaultHeadingASCII(SECTIONTYPE type) {
    CStringArray headings;
    GetAllHeadings(type, &headings);
    return headings.GetSize() > 0 ? headings[0] : CString();
}

BOOL CSectionTypeLookup::SortSwapHeadings(SECTIONTYPE a, SECTIONTYPE b) {
    return GetTableIndex(b) < GetTableIndex(a);
}
