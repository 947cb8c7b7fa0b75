/*
 * Stores a section's heading as RTF and builds the displayed form on demand. Text enters through
 * SetText, which normalises it; GetText adds the document's separator to a copy, so the stored
 * heading stays free of it.
 */
#include "SectionHeading.h"

#include <FontTable.h>
#include <RTFEngine.h>
#include <SectionTypeLookup.h>
#include <SubSectionFields.h>

#include "Section.h"
#include "VtDoc.h"

IMPLEMENT_DYNAMIC(CSectionHeading, CObject)

CSectionHeading::CSectionHeading(CSection* pSection) : m_pSection(pSection) { SetText(GetDefaultText()); }

CSectionHeading::~CSectionHeading() = default;

CString CSectionHeading::GetDefaultText() const {
    // Read through the section, whose type must be set before the heading is constructed.
    return CSectionTypeLookup::GetDefaultHeadingASCII(m_pSection->GetType());
}

void CSectionHeading::GetAllHeadings(CStringArray* headings) const {
    CSectionTypeLookup::GetAllHeadings(m_pSection->GetType(), headings);
}

// The other text has already been through SetText, so it is taken over as it is; the section
// pointer is not changed.
void CSectionHeading::CopyFrom(const CSectionHeading& other) { m_strText = other.m_strText; }

void CSectionHeading::SetText(const char* text) {
    // A Heading-class field applies exactly the rules a heading follows:
    // RTF kept when it has characters, plain text converted in the class's
    // format (underline included).
    CVtDoc* pDoc = m_pSection->GetDocument();
    CSubSectionFieldRTF field(pDoc ? &pDoc->GetFontTable() : nullptr, CXFontTable::FC_HEADING,
                              CSubSectionFieldRTF::FLAGS_NONE);
    field.Set(text ? text : "");
    m_strText = field.Get();
}

CString CSectionHeading::GetText(BOOL bSeparator) const {
    CString text = m_strText;
    // An empty heading gets no separator, so a lone colon does not appear.
    if (!bSeparator || text.IsEmpty()) return text;
    CVtDoc* pDoc = m_pSection->GetDocument();
    if (!pDoc) return text;
    const char* separator = nullptr;
    switch (pDoc->GetFmtHeadings().GetSeparator()) {
        case CFmtHeadings::SEPARATOR_COLON: separator = ":"; break;
        case CFmtHeadings::SEPARATOR_SPACE_COLON: separator = " :"; break;
        default: break;
    }
    if (!separator) return text;
    // The separator goes in after the last character, in its format.
    CRTFEngine engine(IRichTextEditor::FLAGS_SINGLELINE);
    IRichTextEditor& editor = engine.Get();
    editor.SetRTF(text);
    // An empty range at the end inserts without replacing: for "Skills" it is (6, 6), and the
    // result reads "Skills:".
    const LONG end = editor.GetTextLength();
    editor.SetText(IRichTextEditor::FORMAT_ASCII, separator, CCharRange(end, end));
    return editor.GetRTF();
}

CString CSectionHeading::GetTextASCII(BOOL bSeparator) const { return CRTFEngine::RTFToASCII(GetText(bSeparator)); }
