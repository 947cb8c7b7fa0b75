/*
 * Gives the section kinds their sample texts, audit flags, records and dates, and moves addresses
 * between letter, name and envelope sections. Nearly everything works on the first item of a
 * section through its numbered fields, so the field numbers here must agree with the item classes
 * and with the sample texts set by Init. Copies go either as stored, as plain text, or as new
 * words in the target's formatting. The envelope helpers start from the document and find their
 * section by its place in the list. The second-page heading keeps its own record and expands its
 * name token when its texts are asked for.
 */
#include "SectionKinds.h"

#include <KvMapWordToThings.h>
#include <RTFEngine.h>

#include "SubSectionKinds.h"
#include "VtDoc.h"
#include "render/RenderNoOutput.h"

// DYNCREATE kinds can be made from their run-time class and so need a default constructor. The
// page heading takes its document in its constructor and the two-level class is a base for the
// four after it, so both are DYNAMIC.
IMPLEMENT_DYNCREATE(CSectionFreeform, CSection)
IMPLEMENT_DYNCREATE(CSectionName, CSection)
IMPLEMENT_DYNCREATE(CSectionItems, CSection)
IMPLEMENT_DYNCREATE(CSectionCV, CSection)
IMPLEMENT_DYNCREATE(CSectionLetterContact, CSection)
IMPLEMENT_DYNCREATE(CSectionLetterBody, CSection)
IMPLEMENT_DYNCREATE(CSectionEnvelope, CSection)
IMPLEMENT_DYNAMIC(CSectionPageHeading, CSection)
IMPLEMENT_DYNAMIC(CSectionTwoLevel, CSection)
IMPLEMENT_DYNCREATE(CSectionAccomplishments, CSectionTwoLevel)
IMPLEMENT_DYNCREATE(CSectionEducation, CSectionTwoLevel)
IMPLEMENT_DYNCREATE(CSectionExperience, CSectionTwoLevel)
IMPLEMENT_DYNCREATE(CSectionPublications, CSectionTwoLevel)

namespace {

// Line i of the text into field i of the item, while lines and fields last.
void SetLinesIntoFields(CSubSection* pItem, const char* text, int maxFields) {
    if (!pItem) return;
    CString rest(text);
    for (int i = 0; i < maxFields; ++i) {
        const int lf = rest.Find('\n');
        // The last line has no line break after it and is stored here. With five lines and a limit
        // of 13, fields 0-4 are set and fields 5-12 keep what they held.
        if (lf < 0) {
            pItem->SetFieldText(i, rest);
            return;
        }
        pItem->SetFieldText(i, rest.Left(lf));
        rest = rest.Mid(lf + 1);
    }
}

// The plain text in font class 0 of the document's table, as RTF.
CString PlainToTextRTF(CXFontTable* pTable, const CString& text) {
    CSubSectionFieldRTF field(pTable, CXFontTable::FC_TEXT, CSubSectionFieldRTF::FLAGS_NONE);
    field.Set(text);
    return field.Get();
}

// The numbering shifts by one: lines[0] goes into field 1 and lines[7] into field 8. Field 0 is
// not touched. The array must hold eight strings, as the parameter's size is not checked by the
// language.
void SetAddressLinesOf(CSubSection* pItem, CVtDoc* pDoc, const CString lines[8]) {
    if (!pItem || !pDoc) return;
    for (int k = 0; k < 8; ++k) pItem->SetFieldText(k + 1, PlainToTextRTF(&pDoc->GetFontTable(), lines[k]));
}

// The plain text of a stored field text, without the paragraph end the
// last paragraph brings; a text that is no RTF is plain already.
CString PlainOf(const CString& text) {
    if (!IRichTextEditor::IsRTF(text)) return text;
    CString plain = CRTFEngine::RTFToASCII(text);
    // One line end at most is taken off, so "a\r\n\r\n" keeps its first one.
    if (plain.Right(2) == "\r\n") plain = plain.Left(plain.GetLength() - 2);
    return plain;
}

// Tells whether the slot holds a rich text field, which decides if formatting can be kept at all.
BOOL IsRichField(const CSubSection* pItem, int field) {
    return pItem->GetFields().GetFieldRTFOrNull(field) != nullptr;
}

// The words of the source field in the target field's formatting.  A
// target without text formats them in its field's font class; fields that
// hold no rich text are copied as they are.
void CopyWordsKeepFormat(CSubSection* pTarget, int targetField, const CSubSection* pSource, int sourceField) {
    const CString words = pSource->GetFieldText(sourceField);
    if (!IsRichField(pTarget, targetField)) {
        pTarget->SetFieldText(targetField, words);
        return;
    }
    const CString format = pTarget->GetFieldText(targetField);
    // Keeping the format needs formatting to take over and words to put in. If either is missing,
    // the plain words are stored, and an empty source therefore empties the target.
    if (format.IsEmpty() || words.IsEmpty()) {
        pTarget->SetFieldText(targetField, PlainOf(words));
        return;
    }
    pTarget->SetFieldText(targetField, CRenderNoOutput::RtfCopyTextKeepFormat(format, words));
}

BOOL IsPlainEmpty(const CSubSection* pItem, int field) {
    return CRTFEngine::RTFToASCII(pItem->GetFieldText(field)).IsEmpty();
}

}  // namespace

// ---- Name -------------------------------------------------------------------

void CSectionName::Init(CVtDoc* pDoc, SECTIONTYPE type) {
    CSection::Init(pDoc, type);
    // The base Init runs first because the texts go into the first item; without one nothing is
    // set. The limit of 13 covers fields 0-12, though the sample fills just 0-4.
    SetLinesIntoFields(GetFirstSubSection(), "Your Name\nYour Street\nYour City\nYour Home Phone\nYour Work Phone", 13);
}

// Field 12 is the bullet, which gets a value of its own; the address lines and phones share the
// other.
int CSectionName::GetFieldAuditFlags(const CSubSection*, int field) const { return field == 12 ? 3 : 2; }

BOOL CSectionName::HasSecondAddress() const {
    const CSubSection* pItem = GetFirstSubSection();
    if (!pItem) return FALSE;
    // Fields 8-11 are the second address. The bullet in field 12 is left out on purpose of the
    // range, so a name block with nothing but its bullet there does not count as having one.
    for (int i = 8; i <= 11; ++i)
        if (const CSubSectionField* pField = pItem->GetFields()[i]; pField && !pField->IsEmpty()) return TRUE;
    return FALSE;
}

// ---- Letter contact -----------------------------------------------------------

int CSectionLetterContact::GetFieldAuditFlags(const CSubSection*, int field) const {
    // The order of the tests gives 0 for fields 1-5 and 2 for fields 6-8. What remains, the date
    // in field 0 and the fields from 9 on, gets 3.
    if (field >= 1 && field <= 5) return 0;
    if (field >= 6 && field <= 8) return 2;
    return 3;
}

CString CSectionLetterContact::FormatDate(const CTime& date) {
    // "%d" pads the day to two digits, and "%B" takes the month's name from the current C locale.
    const CString text = date.Format("%B %d, %Y");
    CString result;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        const BOOL afterDigit = i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9';
        // A zero is dropped when no digit stands before it. "March 05, 2024" becomes "March 5,
        // 2024", while the zeros of "March 10, 2024" stay because they follow the 1 and the 2.
        if (c == '0' && !afterDigit) continue;
        result += c;
    }
    return result;
}

namespace {

CTime SystemClock() { return CTime::GetCurrentTime(); }

// One clock serves the whole process, so a change through SetClock reaches the dates of all
// letters, not of one section.
CSectionLetterContact::Clock g_letterClock = &SystemClock;

}  // namespace

void CSectionLetterContact::SetClock(Clock clock) { g_letterClock = clock ? clock : &SystemClock; }

CString CSectionLetterContact::FormatToday() { return FormatDate(g_letterClock()); }

void CSectionLetterContact::SetDateToday() {
    if (CSubSection* pItem = GetFirstSubSection()) pItem->SetFieldText(0, FormatToday());
}

// Saving and restoring must come in pairs on the same section, as there is one set of saved texts
// and a second save overwrites the first.
void CSectionLetterContact::SaveOrRestoreItemFieldTexts(BOOL bSave) {
    CSubSection* pItem = GetFirstSubSection();
    if (!pItem) return;
    const int count = pItem->GetFields().GetSize();
    if (bSave) {
        // The store is enlarged before the loop writes by index. It is not shrunk, so slots past
        // the current field count may hold texts of an earlier save.
        if (m_saved.GetSize() < count) m_saved.SetSize(count);
        for (int i = 0; i < count; ++i) m_saved[i] = pItem->GetFieldText(i);
        return;
    }
    // Both bounds matter: the item may have fewer fields than were saved, or more, and the surplus
    // fields keep their texts.
    for (int i = 0; i < count && i < m_saved.GetSize(); ++i) pItem->SetFieldText(i, m_saved[i]);
}

void CSectionLetterContact::SetAddressLines(const CString lines[8]) {
    SetAddressLinesOf(GetFirstSubSection(), GetDocument(), lines);
}

// ---- Envelope -----------------------------------------------------------------

void CSectionEnvelope::Init(CVtDoc* pDoc, SECTIONTYPE type) {
    CSection::Init(pDoc, type);
    // Each line break moves on by one field, so the empty lines place the texts. The return sample
    // puts the name in field 3, the address in 6 and the city in 8, the fields
    // SetReturnAddressFromName writes. The delivery sample starts with one empty line and fills
    // fields 1-8, as SetDeliveryAddressLines does. Removing a line break shifts all the texts
    // after it.
    const char* text = type == ST_ENVELOPE_RETURN
                           ? "\n\n\nYour Name\n\n\nYour Address\n\nCity, ST Zip/Postal Code\n"
                           : "\nMr.\nJohn\nSmith\nHuman Resource Manager\nTarget Company\nDepartment\nStreet "
                             "Address\nCity, ST Zip/Postal Code\n";
    SetLinesIntoFields(GetFirstSubSection(), text, CSubSectionEnvelope::FIELD_COUNT);
    m_bOmitReturnAddress = 0;
}

void CSectionEnvelope::Serialize(CArchive& ar) {
    CKvMapWordToThings map;
    if (ar.IsStoring()) {
        map.SetAt((WORD)0, 1);
        map.SetAt((WORD)1, m_bOmitReturnAddress);
        map.Serialize(ar);
    } else {
        map.Serialize(ar);
        int omit = 0;
        // A record without key 1 leaves the flag as it was.
        if (map.Lookup((WORD)1, omit)) m_bOmitReturnAddress = omit;
    }
    // The base record follows the bag in both directions. Changing the order on one side makes
    // existing documents unreadable.
    CSection::Serialize(ar);
}

namespace {

CSectionEnvelope* EnvelopeSection(CVtDoc* pDoc, BOOL bFirst, CSectionBase::SECTIONTYPE type) {
    // GetHead and GetTail may not be called on an empty list, so that is tested first.
    if (!pDoc || pDoc->GetSectionList().IsEmpty()) return nullptr;
    CSection* pSection = bFirst ? pDoc->GetSectionList().GetHead() : pDoc->GetSectionList().GetTail();
    // A return address counts only as the first section and a delivery address only as the last. A
    // section of the right type elsewhere in the list is not found, and the callers then get null.
    return pSection->GetType() == type ? dynamic_cast<CSectionEnvelope*>(pSection) : nullptr;
}

}  // namespace

CSubSection* CSectionEnvelope::GetReturnAddressItem(CVtDoc* pDoc) {
    CSectionEnvelope* pSection = EnvelopeSection(pDoc, TRUE, ST_ENVELOPE_RETURN);
    return pSection ? pSection->GetFirstSubSection() : nullptr;
}

CSubSection* CSectionEnvelope::GetDeliveryAddressItem(CVtDoc* pDoc) {
    CSectionEnvelope* pSection = EnvelopeSection(pDoc, FALSE, ST_ENVELOPE_DELIVERY);
    return pSection ? pSection->GetFirstSubSection() : nullptr;
}

int CSectionEnvelope::GetOmitReturnAddress(CVtDoc* pDoc) {
    CSectionEnvelope* pSection = EnvelopeSection(pDoc, TRUE, ST_ENVELOPE_RETURN);
    // A document without a return address section answers 0, the same as one that does not omit
    // the address.
    return pSection ? pSection->m_bOmitReturnAddress : 0;
}

void CSectionEnvelope::SetOmitReturnAddress(CVtDoc* pDoc, int bOmit) {
    if (CSectionEnvelope* pSection = EnvelopeSection(pDoc, TRUE, ST_ENVELOPE_RETURN))
        pSection->m_bOmitReturnAddress = bOmit;
}

void CSectionEnvelope::SetDeliveryAddressLines(CVtDoc* pDoc, const CString lines[8]) {
    SetAddressLinesOf(GetDeliveryAddressItem(pDoc), pDoc, lines);
}

// ---- Second-page heading --------------------------------------------------------

CSectionPageHeading::CSectionPageHeading(CVtDoc* pDoc) {
    // Init comes before SetDefaults, which writes into the first item and would otherwise have
    // only the spacing to set.
    Init(pDoc, ST_SECOND_PAGE_HEADING);
    SetDefaults();
}

void CSectionPageHeading::SetDefaults() {
    // 720 twips are half an inch, at 1440 to the inch.
    m_nSpaceBefore = 720;
    m_nSpaceAfter = 720;
    if (CSubSection* pItem = GetFirstSubSection()) {
        pItem->SetFieldText(0, "&n");
        pItem->SetFieldText(1, "Page &p");
    }
}

void CSectionPageHeading::Serialize(CArchive& ar) {
    CSubSection* pItem = GetFirstSubSection();
    CKvMapWordToThings map;
    if (ar.IsStoring()) {
        map.SetAt((WORD)0, 3);
        // The keys are written even without an item, with empty texts, so the record has the same
        // shape in either case.
        map.SetAt((WORD)1, pItem ? pItem->GetFieldText(0) : CString());
        map.SetAt((WORD)2, pItem ? pItem->GetFieldText(1) : CString());
        map.SetAt((WORD)3, m_nSpaceBefore);
        map.SetAt((WORD)4, m_nSpaceAfter);
        map.SetAt((WORD)5, m_strSavedText);
        map.Serialize(ar);
        return;
    }
    map.Serialize(ar);
    int version = 0;
    map.Lookup((WORD)0, version);
    // Newer records are refused before any member is changed. A record without key 0 counts as
    // version 0 and is read.
    if (version > 3) AfxThrowArchiveException(CArchiveException::genericException);
    CString text;
    // Each key found replaces its value; a missing one keeps the current value, which is the
    // default on a fresh heading.
    if (pItem && map.Lookup((WORD)1, text)) pItem->SetFieldText(0, text);
    if (pItem && map.Lookup((WORD)2, text)) pItem->SetFieldText(1, text);
    map.Lookup((WORD)3, m_nSpaceBefore);
    map.Lookup((WORD)4, m_nSpaceAfter);
    map.Lookup((WORD)5, m_strSavedText);
}

void CSectionPageHeading::SetOwnerName(const char* name) {
    m_strOwnerName = name ? name : "";
    // The name is put into texts where "&n" and "&p" are tokens, so it must not bring its own.
    // "A&nB" is kept as "A B".
    m_strOwnerName.Replace("&n", " ");
    m_strOwnerName.Replace("&p", " ");
}

CString CSectionPageHeading::ReplaceNameToken(const CString& rtf, const CString& name) {
    CRTFEngine engine;
    IRichTextEditor& editor = engine.Get();
    editor.SetRTF(rtf);
    // Each occurrence is replaced once; the search goes on after the name
    // put in, so a name holding "&n" cannot make it loop.
    int from = 0;
    for (;;) {
        // The text is fetched anew on each pass because the replacement moves what follows.
        // Searching the plain text also finds a token that formatting codes split in the RTF. With
        // "&n, &n" and the name "Ann", the first is found at 0 and the search goes on from 3; the
        // second is then at 5 and replaced as the range 5 to 7.
        const CString text = editor.GetText(IRichTextEditor::FORMAT_ASCII, CCharRange::rangeAll);
        const int at = text.Find("&n", from);
        if (at < 0) break;
        editor.SetText(IRichTextEditor::FORMAT_ASCII, name, CCharRange(at, at + 2));
        from = at + name.GetLength();
    }
    return editor.GetRTF();
}

void CSectionPageHeading::GetExpandedTexts(CString& left, CString& right) {
    CSubSection* pItem = GetFirstSubSection();
    if (!pItem) return;
    const CString first = pItem->GetFieldText(0), second = pItem->GetFieldText(1);
    // On this return, as on the one without an item, the caller's strings are not touched, so they
    // need a value beforehand.
    if (first.IsEmpty() && second.IsEmpty()) return;
    // The name is taken from the document at each call, so a changed owner shows at once. Without
    // a document the name last set is used. "&p" stays in the results.
    if (CVtDoc* pDoc = GetDocument()) SetOwnerName(pDoc->GetOwnerName());
    left = first.IsEmpty() ? first : ReplaceNameToken(first, m_strOwnerName);
    right = second.IsEmpty() ? second : ReplaceNameToken(second, m_strOwnerName);
}

// ---- Copies between documents --------------------------------------------------

void CSectionName::CopyTextFrom(const CSectionName& other) {
    CSubSection* pMine = GetFirstSubSection();
    const CSubSection* pOther = other.GetFirstSubSection();
    if (!pMine || !pOther) return;
    // Source and target use the same field numbers, and the bullet in field 12 goes along with the
    // rest.
    for (int i = 0; i <= 12; ++i) CopyWordsKeepFormat(pMine, i, pOther, i);
}

void CSectionLetterContact::CopyPlainFrom(const CSectionLetterContact& other) {
    CSubSection* pMine = GetFirstSubSection();
    const CSubSection* pOther = other.GetFirstSubSection();
    if (!pMine || !pOther) return;
    for (int i = 0; i < CSubSectionLetterContact::FIELD_COUNT; ++i)
        pMine->SetFieldText(i, PlainOf(pOther->GetFieldText(i)));
}

void CSectionEnvelope::SetReturnAddressFromName(const CSectionName& name) {
    CSubSection* pMine = GetFirstSubSection();
    const CSubSection* pName = name.GetFirstSubSection();
    if (!pMine || !pName) return;
    // Each pair is the name block's field, then the envelope's. Envelope fields not listed keep
    // their texts.
    const int pairs[][2] = {{0, 3}, {1, 6}, {2, 8}, {12, 10}};
    for (const auto& pair : pairs) pMine->SetFieldText(pair[1], pName->GetFieldText(pair[0]));
}

void CSectionEnvelope::SetDeliveryAddressFrom(const CSectionLetterContact& contact) {
    CSubSection* pMine = GetFirstSubSection();
    const CSubSection* pContact = contact.GetFirstSubSection();
    if (!pMine || !pContact) return;
    for (int i = 1; i <= 8; ++i) {
        CopyWordsKeepFormat(pMine, i, pContact, i);
        // Read again, since the copy has just stored the merged text. Empty fields are passed over
        // and stay empty.
        const CString text = pMine->GetFieldText(i);
        if (!text.IsEmpty()) pMine->SetFieldText(i, CRenderNoOutput::RtfTrimRight(text, 1));
    }
}

// ---- Two-level sections -----------------------------------------------------------

int CSectionEducation::GetFieldAuditFlags(const CSubSection*, int field) const { return field == 3 ? 18 : 0; }

int CSectionExperience::GetFieldAuditFlags(const CSubSection* pItem, int field) const {
    switch (field) {
        case 0: case 1: case 2: return 2;
        case 3: return 6;
        case 4: return 10;
        // Field 6 gets 1 only while both date fields, 3 and 4, show no text; formatting without
        // words counts as no text. Without an item to look at the answer is 0.
        case 6: return pItem && IsPlainEmpty(pItem, 3) && IsPlainEmpty(pItem, 4) ? 1 : 0;
        case 7: return 1;
        default: return 0;
    }
}

void CSectionExperience::RefreshSampleDates(int& year) {
    const int thisYear = CTime::GetCurrentTime().GetYear();
    for (POSITION pos = m_subSections.GetHeadPosition(); pos;) {
        CSubSection* pItem = m_subSections.GetNext(pos);
        // An item of another kind ends the whole walk, and year keeps the steps made so far.
        if (!pItem->IsKindOf(RUNTIME_CLASS(CSubSectionExperience))) return;
        const CSubSectionField* pStart = pItem->GetFields()[3];
        const CSubSectionField* pEnd = pItem->GetFields()[4];
        // An item with neither date uses up no years. One with a single date has its start filled
        // in, and its end too unless the "present" rule below keeps it.
        if (!pStart || !pEnd || (pStart->IsEmpty() && pEnd->IsEmpty())) continue;
        const int a = year;
        // The start of this item becomes the end of the next. From 2024 the first item gets 2021
        // to 2024 and the second 2018 to 2021, and the caller's year is left at 2018.
        year = a - 3;
        CString number;
        number.Format("%d", a - 3);
        pItem->SetFieldText(3, number);
        CString end = CRTFEngine::RTFToASCII(pItem->GetFieldText(4));
        end.Trim();
        const BOOL present = end.CompareNoCase("present") == 0 || end.CompareNoCase("ce jour") == 0;
        // Only an item ending in the current year may keep its English or French word for the
        // present; in older items the word gives way to the number.
        if (a == thisYear && present) continue;
        number.Format("%d", a);
        pItem->SetFieldText(4, number);
    }
}

// Items without a year are skipped and take no step. From 2024, with the second of three items
// empty, the first gets 2024 and the third 2020, and the caller's year ends at 2016.
void CSectionEducation::RefreshSampleDates(int& year) {
    for (POSITION pos = m_subSections.GetHeadPosition(); pos;) {
        CSubSection* pItem = m_subSections.GetNext(pos);
        if (!pItem->IsKindOf(RUNTIME_CLASS(CSubSectionEducation))) return;
        const CSubSectionField* pYear = pItem->GetFields()[3];
        if (!pYear || pYear->IsEmpty()) continue;
        CString number;
        number.Format("%d", year);
        pItem->SetFieldText(3, number);
        year -= 4;
    }
}

// ---- Theme matching -----------------------------------------------------------------

int GetThemeMatchClass(const CSection* pSection, int level) {
    // This test also guards the index into the four columns at the end. Its 0 equals the class of
    // type 0.
    if (!pSection || level < 0 || level > 3) return 0;
    const int t = pSection->GetType();
    const int s = pSection->GetStyle();
    // The style affects level 0 here, and levels 0 and 1 of the dated rows below. The negative
    // values stand for other styles and equal no class in the table: type 1 in style 3 gives -2 at
    // level 0, and type 3 in style 1 gives -1 at levels 0 and 1.
    const int free0 = (s == 0 || s == 1 || s == 2) ? 11 : -2;
    const int dated0 = (s == 0 || s == 2 || s == 4) ? 11 : -1;
    const int dated1 = (s == 0 || s == 2 || s == 4) ? 5 : -1;
    struct Row {
        int c[4];
    };
    Row row;
    // The columns are levels 0 to 3. Related types often differ in the last column alone: types 3,
    // 21 and 5 end in 1 where type 6 ends in 3. A type not listed takes the default row, so a new
    // type needs a row only if it must be told apart.
    switch (t) {
        case 0: row = {{0, 0, 0, 0}}; break;
        case 1: row = {{free0, 11, 10, 10}}; break;
        case 3: case 21: row = {{dated0, dated1, 5, 1}}; break;
        case 5: row = {{dated0, dated1, 5, 1}}; break;
        case 6: row = {{dated0, dated1, 5, 3}}; break;
        case 4: row = {{11, 5, 2, 2}}; break;
        case 14: row = {{11, 5, 2, 4}}; break;
        case 7: case 10: row = {{6, 6, 6, 6}}; break;
        case 20: row = {{7, 7, 7, 7}}; break;
        case 22: row = {{8, 8, 8, 8}}; break;
        case 23: row = {{9, 9, 9, 9}}; break;
        case 24: case 25: row = {{14, 14, 14, 14}}; break;
        case 26: row = {{free0, 11, 11, 12}}; break;
        case 27: row = {{free0, 11, 11, 13}}; break;
        default: row = {{free0, 11, 11, 11}}; break;
    }
    return row.c[level];
}
