// A section's layout record: the numbers the renderer leaves for drawing
// and hit testing (text width, end tag, heading-column width), all 0 until
// the section is laid out.
#pragma once
#include <afxwin.h>

class CSection;

class CRenderSection : public CCmdTarget {
    DECLARE_DYNAMIC(CRenderSection)
public:
    explicit CRenderSection(CSection* pSection);
    ~CRenderSection() override;
    CRenderSection(const CRenderSection&) = delete;
    CRenderSection& operator=(const CRenderSection&) = delete;

    CSection* GetSection() const { return m_pSection; }
    void SetEndTag(int nTag) { m_nEndTag = nTag; }
    int GetEndTag() const { return m_nEndTag; }
    void SetHeadingColumnWidth(int nTwips) { m_nHeadingColumnWidth = nTwips; }
    int GetHeadingColumnWidth() const { return m_nHeadingColumnWidth; }
    int GetTextWidth() const { return m_nTextWidth; }
    // End tag, heading-column width and text width of the other record.
    void CopyLayout(const CRenderSection& other);

protected:
    CSection* m_pSection;
    int m_nTextWidth;
    int m_nEndTag;
    int m_nHeadingColumnWidth;
};
