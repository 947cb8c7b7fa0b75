// CCharRange and CCharRangeSL: the ranges of text that every editor
// operation of the front end names.  A range holds a first and a last
// character position; a last position of -1 means that the range runs to
// the end of the text, so (0, -1) is the whole text.  CCharRangeSL builds
// the same value from a start and a length.
#pragma once
#include <afxwin.h>
#include <richedit.h>

class IRichTextEditor;

class AFX_EXT_CLASS CCharRange : public CObject {
public:
    // (0, -1): the whole text, whatever its length.  Every operation on the
    // whole text passes this one.
    static const CCharRange rangeAll;

    // (0, -1).
    CCharRange();
    CCharRange(LONG nFirst, LONG nLast);
    CCharRange(const CCharRange& other);
    ~CCharRange() override;

    CCharRange& operator=(const CHARRANGE& cr);
    CCharRange& operator=(const CCharRange& other);

    LONG GetMin() const { return m_cr.cpMin; }
    LONG GetMax() const { return m_cr.cpMax; }
    const CHARRANGE& GetCHARRANGE() const { return m_cr; }
    void CopyTo(CHARRANGE* pCR) const;

    // Equal when both positions are equal, whatever the class of either.
    BOOL operator==(const CCharRange& other) const;
    BOOL operator!=(const CCharRange& other) const;

    // The number of characters the range covers in the editor's text: for a
    // range that runs to the end, the text length less the first position;
    // otherwise last less first.
    LONG GetLength(IRichTextEditor& editor) const;

protected:
    CHARRANGE m_cr;
};

class AFX_EXT_CLASS CCharRangeSL : public CCharRange {
public:
    // (0, -1).
    CCharRangeSL();
    // The range of nLength characters from nStart; a length of -1 runs to
    // the end of the text.
    CCharRangeSL(LONG nStart, LONG nLength);
    CCharRangeSL(const CCharRangeSL& other);
    ~CCharRangeSL() override;

    CCharRangeSL& operator=(const CCharRangeSL& other);
};
