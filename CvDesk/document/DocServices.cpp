/*
 * Gathers, applies and resets the character formats of a document's texts, and supplies its name,
 * font class and spell-check services. Formats travel in an array indexed by font class: Collect
 * fills it from the texts of the sections, a caller may change entries, and ApplyCharFormats hands
 * it to the sections, page heading and background. Marking the document modified also tells the
 * spell-check advisor that a check is due.
 */
#include "DocServices.h"

#include <algorithm>

#include <CharFormatEx98.h>
#include <RTFEngine.h>
#include <RichQlt.h>

#include "Background.h"
#include "Section.h"
#include "SectionKinds.h"
#include "SubSectionKinds.h"
#include "VtDoc.h"
#include "../resource.h"

// ---- character formats of the document's texts ---------------------------

void CGetDocCharFormat::Collect(CCharFormatEx98Array& formats, BOOL bDominant) {
    CWaitCursor wait;
    const CXFontTable& table = m_pDoc->GetFontTable();
    const int count = std::min(formats.GetSize(), static_cast<int>(table.GetCount()));
    CSectionList& sections = m_pDoc->GetSectionList();
    // Each class gets a fresh text engine, into which every section adds its texts of that class,
    // so the format read below describes that class alone.
    for (int i = 0; i < count; ++i) {
        CRTFEngineQlt engine;
        CRichQlt& qlt = engine.Get();
        for (POSITION pos = sections.GetHeadPosition(); pos;) sections.GetNext(pos)->AppendFieldClassText(qlt, i);
        qlt.SetSel(0, -1);
        qlt.RemoveParagraphBullet();
        CString text = qlt.GetText();
        // Leading white space is dropped from this copy only, so a class holding nothing but
        // blanks counts as empty and takes the font table's style.
        text.TrimLeft();
        CCharFormatEx98& entry = formats[i];
        if (text.IsEmpty()) {
            table[i].CopyTo(&entry);
            entry.SetHeight(entry.GetHeight());
        } else {
            qlt.SetSel(0, -1);
            entry.SetAllMasksOn();
            if (bDominant)
                entry.GetDominantCharFormat(&qlt);
            else
                entry.GetCharFormatEx(&qlt);
        }
        entry.SetAllMasksOn();
        entry.SetDontChangeSymbol(1, 1, 0);
    }
}

// ---- spell-check advice ---------------------------------------------------

BOOL CSpellCheckAdvisor::AskBeforeOutput(const CDocument* pDoc, const std::function<BOOL()>& runSpellCheck) const {
    // The flag is not cleared here, so after a No the next output asks again.
    if (!m_bNeedsCheck || !(IsResumeDocument(pDoc) || IsLetterDocument(pDoc))) return TRUE;
    if (AfxMessageBox(IDS_SPELLCHECK_FIRST, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES) return TRUE;
    return runSpellCheck ? runSpellCheck() : TRUE;
}

// ---- the document's services ----------------------------------------------

CSubSectionName* CVtDoc::GetNameSubSection() const {
    for (POSITION pos = m_sectionList.GetHeadPosition(); pos;) {
        CSection* pSection = m_sectionList.GetNext(pos);
        // The first name section decides: if its first subsection is missing or of another type,
        // the answer is null and the search does not go on.
        if (dynamic_cast<CSectionName*>(pSection)) return dynamic_cast<CSubSectionName*>(pSection->GetFirstSubSection());
    }
    return nullptr;
}

BOOL CVtDoc::GetFontClassName(int fontClass, CString& name, CString& description) const {
    name.Empty();
    description.Empty();
    const UINT id = GetFontClassStringId(fontClass);
    CString text;
    if (!id || !text.LoadString(id)) return FALSE;
    // The resource string holds both parts, split at the first newline: "A\nB" gives name "A" and
    // description "B". Without a newline the whole string is the name.
    const int newline = text.Find('\n');
    if (newline < 0) {
        name = text;
    } else {
        name = text.Left(newline);
        description = text.Mid(newline + 1);
    }
    return TRUE;
}

CString CVtDoc::TextToRTF(const char* text, int fontClass, BOOL bNoUnderline) {
    CCharFormatEx98 format;
    // A class outside the font table is accepted: the text keeps the engine's own format, and
    // bNoUnderline then has no effect.
    const BOOL bKnownClass = fontClass >= 0 && fontClass < static_cast<int>(m_fontTable.GetCount());
    if (bKnownClass) {
        m_fontTable[fontClass].CopyTo(&format);
        if (bNoUnderline) format.SetUnderlineType(CTriStateUnderlineType(CTriStateUnderlineType::UNDERLINE_NONE));
    }
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    qlt.SetText(text ? text : "");
    if (bKnownClass) {
        qlt.SetSel(0, -1);
        format.SetCharFormatEx(&qlt);
    }
    return qlt.GetFText();
}

void CVtDoc::GetCharFormats(CCharFormatEx98Array& formats, BOOL bDominant) {
    CGetDocCharFormat(this).Collect(formats, bDominant);
}

void CVtDoc::ApplyCharFormats(const CCharFormatEx98Array& formats, DWORD dwMask, int options) {
    for (POSITION pos = m_sectionList.GetHeadPosition(); pos;)
        m_sectionList.GetNext(pos)->ApplyFieldFormats(formats, dwMask, options);
    if (m_pPageHeading) m_pPageHeading->ApplyFieldFormats(formats, dwMask, options);
    if (m_pBackground) m_pBackground->ApplyFieldFormats(formats, dwMask, options);
}

void CVtDoc::ResetFontColours() {
    CCharFormatEx98Array formats(CXFontTable::FC_COUNT);
    GetCharFormats(formats, FALSE);
    for (int i = 0; i < formats.GetSize(); ++i) formats[i].SetTextColor(CTriStateCOLORREF(COLORREF(0)));
    // The array holds complete formats, so the mask names colour alone to keep the collected fonts
    // and sizes from being applied too.
    ApplyCharFormats(formats, CCharFormatEx98::MASK_COLOR, 0);
}

void CVtDoc::SetModifiedFlag(BOOL bModified) {
    CKvDocument::SetModifiedFlag(bModified);
    // Clearing the modified flag, as after a save, does not count as a spell check, so the advisor
    // is left as it was.
    if (bModified) m_spellCheckAdvisor.MarkChanged();
}
