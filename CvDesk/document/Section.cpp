/*
 * Builds, loads, saves, copies and reformats a section together with the heading, background,
 * layout record and items it owns. The class table picks the section class and the item class from
 * the type, and Init then completes the new object. The file record is a map of numbered values
 * followed by the item list. The format functions walk the rich-text fields of the items, pass
 * each text through an editing engine and store the result back. Parts made by Init can be null,
 * so they are tested before use.
 */
#include "Section.h"

#include <KvMapWordToThings.h>
#include <KvParaFormat2.h>
#include <CharFormatEx98.h>
#include <RTFEngine.h>
#include <RichQlt.h>

#include <vector>

#include "Background.h"
#include "RenderSection.h"
#include "SectionHeading.h"
#include "SectionKinds.h"
#include "SubSectionKinds.h"
#include "VtDoc.h"
#include "render/RenderNoOutput.h"

namespace {

constexpr int kSectionRecordVersion = 2;
// The background shares the section's map, so its keys start behind the section's own keys 0 to 6.
constexpr WORD kOwnBackgroundBaseKey = 10;
constexpr float kOldSectionFileVersion = 4.0f;

// One empty paragraph, appended after each text of a font class.
constexpr char kEmptyParagraph[] = "{\\rtf1\\ansi\\deff0\\deflang1033\\par}";

// The format applied to one text of a font class.
class CFieldFormat : public CCharFormatEx98 {
public:
    CFieldFormat(const CCharFormatEx98Array& formats, int fontClass, DWORD dwMask, int options) {
        // This option wins over the others: with it set, the format set, the mask and
        // APPLY_RESET_COLOR are all ignored, so options 3 acts like options 2.
        if (options & CSection::APPLY_NOT_SYMBOL_ONLY) {
            SetDominatFontIsNotSymbol(1);
            return;
        }
        // A class outside the set keeps the default-constructed format instead of reading past the
        // array.
        if (fontClass >= 0 && fontClass < formats.GetSize()) CCharFormatEx98::operator=(formats.GetAt(fontClass));
        // The mask can only be narrowed: a format mask of 5 with dwMask 3 leaves 1, so attributes
        // the set does not define are not switched on.
        SetMask(dwMask & GetMask());
        // Set after the narrowing, so dwMask does not filter out the colour reset.
        if (options & CSection::APPLY_RESET_COLOR) SetTextColor(CTriStateCOLORREF(COLORREF(0)));
        SetDontChangeSymbol(1, 1, 0);
    }
};

// The text loaded in the exchange type, formatted, and taken back whole:
// paragraph fields with their paragraph words, others without.  A text
// left blank is empty.
CString Reformat(CRichQlt& qlt, const CString& text, BOOL bParagraphs, const CCharFormatEx98& format) {
    qlt.SetSelFType(bParagraphs ? CRenderNoOutput::FTYPE_COMPLETE : CRenderNoOutput::FTYPE_PIECE);
    qlt.SetFText(text);
    // The format goes to the selection, so the whole text has to be selected first.
    qlt.SetSel(0, -1);
    format.SetCharFormatEx(&qlt);
    // A text without paragraphs goes in as FTYPE_PIECE but comes out as FTYPE_TEXT, so the type
    // must be set again before reading.
    qlt.SetSelFType(bParagraphs ? CRenderNoOutput::FTYPE_COMPLETE : CRenderNoOutput::FTYPE_TEXT);
    const CString result = qlt.GetFText();
    return CRenderNoOutput::RtfIsBlank(result) ? CString() : result;
}

}  // namespace

IMPLEMENT_DYNAMIC(CSection, CSectionBase)

// ---- the section-type class table ------------------------------------------

const SECTION_TYPE_ENTRY* FindSectionTypeEntry(CSectionBase::SECTIONTYPE type) {
    using S = CSectionBase;
    // Several types may share one class, as the three experience rows do; the section's type then
    // tells them apart. The first row is also the fallback for unknown types and must stay first.
    static const SECTION_TYPE_ENTRY table[] = {
        {S::ST_OBJECTIVE, RUNTIME_CLASS(CSectionFreeform), RUNTIME_CLASS(CSubSectionFreeForm)},
        {S::ST_NAME, RUNTIME_CLASS(CSectionName), RUNTIME_CLASS(CSubSectionName)},
        {S::ST_EXPERIENCE, RUNTIME_CLASS(CSectionExperience), RUNTIME_CLASS(CSubSectionExperience)},
        {S::ST_EMPLOYMENT, RUNTIME_CLASS(CSectionExperience), RUNTIME_CLASS(CSubSectionExperience)},
        {S::ST_APPRENTICESHIP, RUNTIME_CLASS(CSectionExperience), RUNTIME_CLASS(CSubSectionExperience)},
        {S::ST_ACCOMPLISHMENTS, RUNTIME_CLASS(CSectionAccomplishments), RUNTIME_CLASS(CSubSectionAccomplishments)},
        {S::ST_EDUCATION, RUNTIME_CLASS(CSectionEducation), RUNTIME_CLASS(CSubSectionEducation)},
        {S::ST_PERSONAL, RUNTIME_CLASS(CSectionItems), RUNTIME_CLASS(CSubSectionItems)},
        {S::ST_LANGUAGES, RUNTIME_CLASS(CSectionItems), RUNTIME_CLASS(CSubSectionItems)},
        {S::ST_PUBLICATIONS, RUNTIME_CLASS(CSectionPublications), RUNTIME_CLASS(CSubSectionPublications)},
        {S::ST_CV, RUNTIME_CLASS(CSectionCV), RUNTIME_CLASS(CSubSectionCV)},
        {S::ST_LETTER_CONTACT, RUNTIME_CLASS(CSectionLetterContact), RUNTIME_CLASS(CSubSectionLetterContact)},
        {S::ST_LETTER_BODY, RUNTIME_CLASS(CSectionLetterBody), RUNTIME_CLASS(CSubSectionLetterBody)},
        {S::ST_ENVELOPE_RETURN, RUNTIME_CLASS(CSectionEnvelope), RUNTIME_CLASS(CSubSectionEnvelope)},
        {S::ST_ENVELOPE_DELIVERY, RUNTIME_CLASS(CSectionEnvelope), RUNTIME_CLASS(CSubSectionEnvelope)},
        // The second-page heading is built by the document itself; only its
        // item class is taken from here.
        {S::ST_SECOND_PAGE_HEADING, RUNTIME_CLASS(CSection), RUNTIME_CLASS(CSubSectionPageHeading)},
    };
    // Tested before the search, since the fallback below would otherwise give the page type the
    // free-form classes.
    if (type == CSectionBase::ST_PAGE) return nullptr;
    for (const SECTION_TYPE_ENTRY& row : table)
        if (row.type == type) return &row;
    return &table[0];
}

CRuntimeClass* GetSectionClassForType(CSectionBase::SECTIONTYPE type) {
    const SECTION_TYPE_ENTRY* row = FindSectionTypeEntry(type);
    return row ? row->pSectionClass : nullptr;
}

CRuntimeClass* GetSubSectionClassForType(CSectionBase::SECTIONTYPE type) {
    const SECTION_TYPE_ENTRY* row = FindSectionTypeEntry(type);
    return row ? row->pSubSectionClass : nullptr;
}

// ---- CSection ---------------------------------------------------------------

CSection::CSection()
    : m_pRenderSection(nullptr),
      m_nOldJustify(0),
      m_nAutoBullet(0),
      m_nStyle(0),
      m_pHeading(nullptr),
      m_pOwnBackground(nullptr) {}

CSection::~CSection() {
    // The section leaves the document's list before its parts are destroyed, so the list does not
    // keep a pointer to a half-deleted section.
    if (CVtDoc* pDoc = GetDocument()) pDoc->GetSectionList().RemoveSection(this);
    delete m_pOwnBackground;
    DeleteAllSubSections();
    delete m_pHeading;
    delete m_pRenderSection;
}

CSection* CSection::CreateByType(CVtDoc* pDoc, SECTIONTYPE type) {
    CRuntimeClass* pClass = GetSectionClassForType(type);
    CObject* pObject = pClass ? pClass->CreateObject() : nullptr;
    // The cast gives null both when the type has no class and when the object is of another kind.
    // Both cases end in the exception, and the delete does nothing for a null object.
    auto* pSection = dynamic_cast<CSection*>(pObject);
    if (!pSection) {
        delete pObject;
        AfxThrowNotSupportedException();
    }
    // The constructor sets every owned pointer to null, so the destructor can clean up after an
    // Init that threw halfway.
    try {
        pSection->Init(pDoc, type);
    } catch (...) {
        delete pSection;
        throw;
    }
    return pSection;
}

void CSection::Init(CVtDoc* pDoc, SECTIONTYPE type) {
    // Must come first: the heading's constructor asks this section for its type and document, and
    // CreateSubSection picks the item class by type.
    CSectionBase::Init(pDoc, type);
    m_pHeading = new CSectionHeading(this);
    // A page section ends up with a heading only; its background and layout record stay null and
    // its item list empty.
    if (type == ST_PAGE) return;
    m_pOwnBackground = new CBackground(pDoc, FALSE);
    m_pRenderSection = new CRenderSection(this);
    m_subSections.AddTail(CreateSubSection());
}

int CSection::GetFieldAuditFlags(const CSubSection*, int) const { return 0; }

CSubSection* CSection::CreateSubSection() {
    // The item class follows the section's current type, so the type must be set before this call.
    // A page section has no item class and throws.
    CRuntimeClass* pClass = GetSubSectionClassForType(GetType());
    CObject* pObject = pClass ? pClass->CreateObject() : nullptr;
    auto* pItem = dynamic_cast<CSubSection*>(pObject);
    if (!pItem) {
        delete pObject;
        AfxThrowNotSupportedException();
    }
    pItem->Init(this);
    return pItem;
}

CSubSection* CSection::GetFirstSubSection() const {
    return m_subSections.IsEmpty() ? nullptr : m_subSections.GetHead();
}

void CSection::Serialize(CArchive& ar) {
    SerializeData(ar);
    m_subSections.Serialize(ar, this);
    // Runs last because it works on the items, which the line above has just loaded. It returns at
    // once while m_nOldJustify is 0.
    ApplyOldJustify();
}

void CSection::ExchangeMap(CKvMapWordToThings& map, BOOL bStoring) {
    if (bStoring) {
        map.SetAt((WORD)0, kSectionRecordVersion);
        map.SetAt((WORD)1, (int)GetType());
        map.SetAt((WORD)2, GetStyle());
        map.SetAt((WORD)3, 0);
        map.SetAt((WORD)4, m_pHeading ? m_pHeading->GetText(FALSE) : CString());
        // Stored without the separator, which belongs to the document's heading format and is
        // added only when the text is asked for.
        map.SetAt((WORD)5, 0);
        // Written as 0 because old justification has by now been applied to the fields themselves
        // and must not be asked for again.
        map.SetAt((WORD)6, 0);
        if (m_pOwnBackground) {
            int version = 0;
            m_pOwnBackground->ExchangeSettings(map, kOwnBackgroundBaseKey, TRUE, version);
        }
        return;
    }
    int value = 0;
    map.Lookup((WORD)1, value);
    SetType((SECTIONTYPE)value);
    if (map.Lookup((WORD)2, value)) m_nStyle = value;
    // Cleared because value may still hold the type or style from the lookups above.
    value = 0;
    map.Lookup((WORD)3, value);
    m_nAutoBullet = value;
    CString heading;
    if (map.Lookup((WORD)4, heading) && m_pHeading) m_pHeading->SetText(heading);
    m_nOldJustify = 0;
    CVtDoc* pDoc = GetDocument();
    // Only files up to and including version 4.0 can ask for justification; for newer ones key 5
    // is not consulted.
    if (pDoc && pDoc->GetFileVersion() <= kOldSectionFileVersion && map.Lookup((WORD)5, value)) m_nOldJustify = value;
    if (m_pOwnBackground) {
        int version = 0;
        m_pOwnBackground->ExchangeSettings(map, kOwnBackgroundBaseKey, FALSE, version);
    }
}

void CSection::SerializeData(CArchive& ar) {
    // The map is only a carrier: it is filled before it is written, but must be read before its
    // values can be taken out.
    CKvMapWordToThings map;
    if (ar.IsStoring()) {
        ExchangeMap(map, TRUE);
        map.Serialize(ar);
    } else {
        map.Serialize(ar);
        ExchangeMap(map, FALSE);
    }
}

void CSection::ApplyOldJustify() {
    if (!m_nOldJustify) return;
    // Cleared before the work starts, so a second call does nothing.
    m_nOldJustify = 0;
    CKvParaFormat2 justified;
    justified.SetAlignment2(CKvParaFormat2::CTriState_ALIGNMENT2(CKvParaFormat2::ALIGNMENT2_JUSTIFY));
    for (POSITION pos = m_subSections.GetHeadPosition(); pos;) {
        CSubSectionFields& fields = m_subSections.GetNext(pos)->GetFields();
        for (int i = 0; i < fields.GetSize(); ++i) {
            CSubSectionFieldRTF* pField = fields.GetFieldRTFOrNull(i);
            // Alignment is a paragraph property, so fields without paragraphs are left alone, as
            // are empty ones.
            if (!pField || !(pField->GetFlags() & CSubSectionFieldRTF::FLAGS_PARAGRAPH) || pField->IsEmpty())
                continue;
            CRTFEngine engine;
            IRichTextEditor& editor = engine.Get();
            editor.SetRTF(pField->Get());
            editor.SetParaFormat(justified, CCharRange::rangeAll);
            pField->Set(editor.GetRTF());
        }
    }
}

void CSection::AppendFieldClassText(CRichQlt& editor, int fontClass) const {
    std::vector<CString> texts;
    // For the heading class only the heading itself is taken and the items are not searched; for
    // other classes the heading is left out.
    if (fontClass != CXFontTable::FC_HEADING) {
        for (POSITION pos = m_subSections.GetHeadPosition(); pos;) {
            const CSubSectionFields& fields = m_subSections.GetNext(pos)->GetFields();
            for (int i = 0; i < fields.GetSize(); ++i) {
                const CSubSectionFieldRTF* pField = fields.GetFieldRTFOrNull(i);
                if (pField && pField->GetFieldClass() == fontClass && !pField->Get().IsEmpty())
                    texts.push_back(pField->Get());
            }
        }
    } else if (GetType() != ST_NAME && m_pHeading) {
        const CString heading = m_pHeading->GetText(FALSE);
        if (!heading.IsEmpty()) texts.push_back(heading);
    }
    editor.SetSelFType(CRenderNoOutput::FTYPE_COMPLETE);
    auto moveToEnd = [&editor] {
        editor.SetSelect(0);
        editor.SetCurPar(editor.numParagraphs());
        editor.SetCurChar(32000);
    };
    for (const CString& text : texts) {
        // Repeated before each insertion, so that both the text and its empty paragraph land
        // behind what the editor already holds.
        moveToEnd();
        editor.SetSelFText(text);
        moveToEnd();
        editor.SetSelFText(kEmptyParagraph);
    }
}

void CSection::ApplyFieldFormats(const CCharFormatEx98Array& formats, DWORD dwMask, int options) {
    // One engine serves all the fields and the heading; Reformat replaces its whole content each
    // time.
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    for (POSITION pos = m_subSections.GetHeadPosition(); pos;) {
        CSubSectionFields& fields = m_subSections.GetNext(pos)->GetFields();
        for (int i = 0; i < fields.GetSize(); ++i) {
            CSubSectionFieldRTF* pField = fields.GetFieldRTFOrNull(i);
            if (!pField || pField->Get().IsEmpty()) continue;
            const CFieldFormat format(formats, pField->GetFieldClass(), dwMask, options);
            const BOOL bParagraphs = (pField->GetFlags() & CSubSectionFieldRTF::FLAGS_PARAGRAPH) != 0;
            pField->Set(Reformat(qlt, pField->Get(), bParagraphs, format));
        }
    }
    if (!m_pHeading || m_pHeading->GetText(FALSE).IsEmpty()) return;
    const CFieldFormat format(formats, CXFontTable::FC_HEADING, dwMask, options);
    // The heading is handled as a text without paragraphs, and SetText passes the result through
    // the usual heading rules.
    m_pHeading->SetText(Reformat(qlt, m_pHeading->GetText(FALSE), FALSE, format));
}

void CSection::Clone(const CSection& other) {
    // Calls the base version on purpose: CSection::Init would create a second heading, background
    // and layout record over the existing ones. This section should therefore have been
    // initialised already, as parts missing on either side are not copied.
    CSectionBase::Init(other.GetDocument(), other.GetType());
    m_nStyle = other.GetStyle();
    if (m_pHeading && other.m_pHeading) m_pHeading->CopyFrom(*other.m_pHeading);
    if (m_pRenderSection && other.m_pRenderSection) m_pRenderSection->CopyLayout(*other.m_pRenderSection);
    if (m_pOwnBackground && other.m_pOwnBackground) m_pOwnBackground->CopyFrom(*other.m_pOwnBackground);
    // The old items go before the other's are read, so a section must not be cloned from itself.
    // The new items are created by the type taken over above.
    DeleteAllSubSections();
    for (POSITION pos = other.m_subSections.GetHeadPosition(); pos;) {
        const CSubSection* pOther = other.m_subSections.GetNext(pos);
        CSubSection* pItem = CreateSubSection();
        pItem->CopyFrom(*pOther);
        m_subSections.AddTail(pItem);
    }
}

void CSection::DeleteAllSubSections() {
    while (!m_subSections.IsEmpty()) delete static_cast<CSubSection*>(m_subSections.RemoveHead());
}

void CSection::SetStyle(int nStyle) {
    CWaitCursor wait;
    // Choosing the current style again does not mark the document modified.
    if (nStyle == m_nStyle) return;
    m_nStyle = nStyle;
    if (CVtDoc* pDoc = GetDocument()) pDoc->SetModifiedFlag(TRUE);
}

BOOL CSection::HasJustifiedText() const {
    // The first item with justified text decides; an empty list gives FALSE.
    for (POSITION pos = m_subSections.GetHeadPosition(); pos;)
        if (m_subSections.GetNext(pos)->HasJustifiedText()) return TRUE;
    return FALSE;
}

BOOL CSection::OnUpdateJustify() const {
    for (POSITION pos = m_subSections.GetHeadPosition(); pos;)
        if (m_subSections.GetNext(pos)->CanJustify()) return TRUE;
    return FALSE;
}

BOOL CSection::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The layout record gets the first chance at a command, and the base class sees only what it
    // did not handle.
    if (m_pRenderSection && m_pRenderSection->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CSectionBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
