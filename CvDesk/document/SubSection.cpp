/*
 * Implements the items of a section: their field texts, bullets, justification, titles and
 * records, and the list that holds them. An item reaches its document, font table and bullet field
 * through its section, so Init must set that first; until then there is no document and no bullet.
 * On loading, the list reuses or creates items and has each read its own bag and fields. A
 * process-wide register of living items lets a pointer be checked before it is used.
 */
#include "SubSection.h"

#include <KvMapWordToThings.h>
#include <RTFEngine.h>
#include <RichQlt.h>

#include <algorithm>
#include <vector>

#include "Section.h"
#include "VtDoc.h"
#include "render/RenderNoOutput.h"

namespace {

constexpr int kItemRecordVersion = 2;
constexpr int kItemListVersion = 1;
// The last writer version whose sections bulleted their items on reading.
constexpr float kAutoBulletFileVersion = 4.0f;

// Every item alive in the process.
std::vector<const CSubSection*>& LiveItems() {
    // Made on first use, so items constructed during static initialisation find it ready.
    static std::vector<const CSubSection*> items;
    return items;
}

}  // namespace

IMPLEMENT_DYNAMIC(CSubSection, CCmdTarget)

CSubSection::CSubSection() : m_bStartOnNewPage(0), m_pSection(nullptr) { LiveItems().push_back(this); }

CSubSection::~CSubSection() {
    // The item leaves its section's list before it is gone, so no dead pointer stays there. The
    // section must still exist at this point.
    if (m_pSection) m_pSection->GetSubSectionList().RemoveItem(this);
    auto& live = LiveItems();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Compares addresses and never follows the pointer, so it may be asked about an item already
// deleted. A yes means that some item lives at that address now.
BOOL CSubSection::IsLive(const CSubSection* pItem) {
    if (!pItem) return FALSE;
    const auto& live = LiveItems();
    return std::find(live.begin(), live.end(), pItem) != live.end();
}

void CSubSection::Init(CSection* pSection) { m_pSection = pSection; }

CVtDoc* CSubSection::GetDocument() const { return m_pSection ? m_pSection->GetDocument() : nullptr; }

CXFontTable* CSubSection::GetFontTable() const {
    CVtDoc* pDoc = GetDocument();
    return pDoc ? &pDoc->GetFontTable() : nullptr;
}

// The font table is fetched when the field is added, so the item needs its section and document by
// then; otherwise the field gets a null table.
void CSubSection::AddRTF(int index, int fontClass, int flags) {
    m_fields.Add(index, new CSubSectionFieldRTF(GetFontTable(), (CXFontTable::FIELD_CLASS)fontClass, flags));
}

BOOL CSubSection::IsFirstInSection() const {
    return m_pSection && !m_pSection->GetSubSectionList().IsEmpty() &&
           m_pSection->GetSubSectionList().GetHead() == this;
}

// A slot without a field reads as empty, and SetFieldText ignores it, so callers need not know
// which slots are in use.
CString CSubSection::GetFieldText(int index) const {
    const CSubSectionField* pField = m_fields[index];
    return pField ? pField->Get() : CString();
}

void CSubSection::SetFieldText(int index, const char* text) {
    if (CSubSectionField* pField = m_fields[index]) pField->Set(text ? text : "");
}

void CSubSection::Serialize(CArchive& ar) {
    CKvMapWordToThings map;
    if (ar.IsStoring()) {
        map.SetAt((WORD)0, kItemRecordVersion);
        map.SetAt((WORD)1, m_bStartOnNewPage);
        map.SetAt((WORD)2, HasBullet() ? 1 : 0);
        map.Serialize(ar);
        m_fields.Serialize(ar);
        return;
    }
    map.Serialize(ar);
    int version = 0;
    map.Lookup((WORD)0, version);
    int flag = 0;
    if (map.Lookup((WORD)1, flag)) m_bStartOnNewPage = flag ? 1 : 0;
    // Key 2 (bullet present) is informative only: the bullet lives in the
    // field text.
    m_fields.Serialize(ar);
    // Sections of files up to 4.0 asked for bullets on every item read.
    const CVtDoc* pDoc = GetDocument();
    // The bullet can be set only after the fields are read, as SetBullet leaves empty text alone.
    // A document implies a section, so m_pSection is valid here.
    if (pDoc && pDoc->GetFileVersion() <= kAutoBulletFileVersion && m_pSection->GetAutoBullet()) SetBullet(TRUE);
    // Runs last and on loading only, when the texts are final.
    AfterSerializeLoad();
}

void CSubSection::CopyFrom(const CSubSection& other) {
    // Clearing first empties the fields for which the other item has no counterpart. The other
    // must not be this same item, whose texts would be gone before the copy. The section stays as
    // it was.
    ClearFields();
    for (int i = 0; i < other.m_fields.GetSize(); ++i)
        if (const CSubSectionField* pField = other.m_fields[i]) SetFieldText(i, pField->Get());
    m_bStartOnNewPage = other.m_bStartOnNewPage;
}

void CSubSection::ClearFields() {
    for (int i = 0; i < m_fields.GetSize(); ++i)
        if (CSubSectionField* pField = m_fields[i]) pField->Set("");
}

BOOL CSubSection::IsEmpty() const {
    for (int i = 0; i < m_fields.GetSize(); ++i)
        if (const CSubSectionField* pField = m_fields[i]; pField && !pField->IsEmpty()) return FALSE;
    return TRUE;
}

BOOL CSubSection::HasBullet() const {
    const int index = m_pSection ? m_pSection->GetBulletFieldIndex() : -1;
    if (index < 0) return FALSE;
    const CString text = GetFieldText(index);
    if (text.IsEmpty()) return FALSE;
    // The last text checked is kept with its answer, which spares loading the control again. As
    // the text itself is the key, any change to it leads to a new check and nobody has to reset
    // the cache.
    if (text == m_strBulletChecked) return m_bBulletChecked;
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    qlt.SetFText(text);
    // The question is put with an empty selection at the very start, so the beginning of the text
    // decides, not a bullet further down.
    qlt.SetSelStart(0);
    qlt.SetSelLength(0);
    m_strBulletChecked = text;
    m_bBulletChecked = qlt.IsBullet() ? TRUE : FALSE;
    return m_bBulletChecked;
}

void CSubSection::SetBullet(BOOL bAdd) {
    const int index = m_pSection ? m_pSection->GetBulletFieldIndex() : -1;
    if (index < 0) return;
    const CString text = GetFieldText(index);
    if (text.IsEmpty()) return;
    CVtDoc* pDoc = GetDocument();
    // Adding needs the document's bullet style; removing works without a document.
    if (bAdd && !pDoc) return;
    SetFieldText(index, bAdd ? CRenderNoOutput::RtfApplyBullet(text, pDoc->GetBulletStyle())
                             : CRenderNoOutput::RtfRemoveBullets(text));
}

// Changes only the section's bullet field, whereas HasJustifiedText and CanJustify look at all
// rich text fields.
void CSubSection::SetJustified(BOOL bJustify) {
    const int index = m_pSection ? m_pSection->GetBulletFieldIndex() : -1;
    if (index < 0) return;
    const CString text = GetFieldText(index);
    if (text.IsEmpty()) return;
    SetFieldText(index, CRenderNoOutput::RtfSetJustified(text, bJustify));
}

BOOL CSubSection::HasJustifiedText() const {
    for (int i = 0; i < m_fields.GetSize(); ++i)
        if (const CSubSectionFieldRTF* pField = m_fields.GetFieldRTFOrNull(i); pField && pField->IsJustified())
            return TRUE;
    return FALSE;
}

BOOL CSubSection::CanJustify() const {
    for (int i = 0; i < m_fields.GetSize(); ++i)
        if (const CSubSectionFieldRTF* pField = m_fields.GetFieldRTFOrNull(i); pField && pField->CanJustify())
            return TRUE;
    return FALSE;
}

void CSubSection::GetTitle(CString& title) const {
    title = GetFieldText(0);
    const int count = m_fields.GetSize();
    // Takes fields 1 to 3 at most and never the last field. An item with six fields joins 0, 1, 2
    // and 3; one with three fields joins 0 and 1.
    for (int i = 1; i < 4 && i < count - 1; ++i) {
        const CString text = GetFieldText(i);
        if (!text.IsEmpty()) title += ", " + text;
    }
}

CString CSubSection::GetTreeLabel() const {
    CString title;
    GetTitle(title);
    CString label = CRTFEngine::RTFToASCII(title);
    // A plain title for which the conversion yields nothing is used as it is. RTF without visible
    // text still ends up as "<empty>".
    if (label.IsEmpty() && !title.IsEmpty() && !IRichTextEditor::IsRTF(title)) label = title;
    return label.IsEmpty() ? CString("<empty>") : label;
}

// ---- CSubSectionList --------------------------------------------------------

CSubSection* CSubSectionList::GetItem(int index) const {
    // FindIndex does not take negative numbers; past the end it gives null, and so does this.
    if (index < 0) return nullptr;
    POSITION pos = FindIndex(index);
    return pos ? GetAt(pos) : nullptr;
}

// Takes the item out without deleting it. An item that is not in the list is no error, which the
// item's destructor relies on.
void CSubSectionList::RemoveItem(const CSubSection* pItem) {
    if (POSITION pos = Find(const_cast<CSubSection*>(pItem))) RemoveAt(pos);
}

void CSubSectionList::Serialize(CArchive& ar, CSection* pSection) {
    CKvMapWordToThings map;
    if (ar.IsStoring()) {
        map.SetAt((WORD)0, kItemListVersion);
        map.SetAt((WORD)1, (int)GetCount());
        map.Serialize(ar);
        for (POSITION pos = GetHeadPosition(); pos;) GetNext(pos)->Serialize(ar);
        return;
    }
    map.Serialize(ar);
    int count = 0;
    map.Lookup((WORD)1, count);
    // Every item record takes at least its bag and its field list
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    // With at least 12 bytes per item, a count the rest of the archive cannot hold is refused
    // before any item is created.
    ar.EnsureReadable((ULONGLONG)count, 12);
    for (int i = 0; i < count; ++i) {
        // Items already in the list are read into first. A section that starts with one item and
        // reads a count of 3 fills that one and creates two.
        CSubSection* pItem = GetItem(i);
        if (!pItem) {
            pItem = pSection->CreateSubSection();
            // Added before it is read, so the list already holds it if reading throws.
            AddTail(pItem);
        }
        pItem->Serialize(ar);
    }
}
