// CRenderExtent: the measurer of a document's texts.  Every width is taken
// in a hidden editor borrowed from the pool and formatted at the page
// format's printable width, so that it is the width the page buffer gives
// the same text.  Widths are twips; the character-column measures of the
// plain-text export come with the renderer's output modes.
#pragma once
#include <afxwin.h>

class CVtDoc;

class CRenderExtent : public CObject {
    DECLARE_DYNAMIC(CRenderExtent)
public:
    // The document is not owned.
    explicit CRenderExtent(CVtDoc* pDoc);
    ~CRenderExtent() override;
    CRenderExtent(const CRenderExtent&) = delete;
    CRenderExtent& operator=(const CRenderExtent&) = delete;

    // Twips to character columns at 12 per inch and back, both rounded up.
    static int TwipsToColumns(int twips);
    static int ColumnsToTwips(int columns);

    // The page format's printable width and heading-column width.
    int GetPrintableWidth() const;
    int GetHeadingWidth() const;
    // The width of a one-line text; the printable width for a text that
    // wraps.  bKeepTwips asks for twips in every output mode.
    int GetTextExtent(const char* rtf, BOOL bKeepTwips = FALSE) const;
    // The widest line of the text laid out at twice the printable width,
    // at most the printable width.
    int GetMaxLineWidth(const char* rtf, BOOL bKeepTwips = FALSE) const;
    // The widest line of the text wrapped at the printable width; 0 for "".
    int GetWrappedWidth(const char* rtf) const;
    // The width of "E  " in the Heading font without underline: the indent
    // of bulleted paragraphs.
    int GetBulletIndent() const;
    // The width of the document's bullet.
    int GetBulletWidth() const;
    // The gap the plain-text export keeps between columns; none in twips.
    int GetPlainTextGap(BOOL bKeepTwips) const;
    // The text re-flowed at the printable width with its block bullets
    // fixed up.
    void ReflowRtf(CString& rtf) const;

    CVtDoc* GetDocument() const { return m_pDoc; }

protected:
    CVtDoc* m_pDoc;
};
