// Small services of the resume document: the character formats its texts
// actually use, one per font class, and the advice to spell check before
// the document goes out.
#pragma once
#include <afxwin.h>

#include <functional>

class CCharFormatEx98Array;
class CDocument;
class CVtDoc;

// Fills a caller-sized array with one character format per font class of
// the document's font table: the format of the class's texts in the
// document, or the table's own style for a class none of whose texts has
// anything in it.
class CGetDocCharFormat : public CObject {
public:
    explicit CGetDocCharFormat(CVtDoc* pDoc) : m_pDoc(pDoc) {}

    // Dominant: the format that covers most of a class's text; otherwise
    // the format of the whole text as a selection reads it (attributes
    // that differ come back undefined).  Entries beyond the font table are
    // left as they are.
    void Collect(CCharFormatEx98Array& formats, BOOL bDominant);

private:
    CVtDoc* m_pDoc;
};

// Remembers whether the document changed since its last completed spell
// check.  A new or opened document counts as unchecked.
class CSpellCheckAdvisor : public CObject {
public:
    CSpellCheckAdvisor() = default;

    void MarkChanged() { m_bNeedsCheck = 1; }
    void ClearNeedsCheck() { m_bNeedsCheck = 0; }
    int NeedsCheck() const { return m_bNeedsCheck; }

    // Before printing, sending and similar output of a resume or a letter
    // that changed since its last check: asks "Spell check your document
    // first?" (No by default); Yes runs the spell check and answers its
    // result.  Every other case answers TRUE: the output goes on.
    BOOL AskBeforeOutput(const CDocument* pDoc, const std::function<BOOL()>& runSpellCheck) const;

private:
    int m_bNeedsCheck = 1;
};
