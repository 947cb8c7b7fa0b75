// The heading of a section ("Objective", "Experience", ...) as rich text,
// with the document's separator appended on request.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>

class CSection;

class CSectionHeading : public CObject {
    DECLARE_DYNAMIC(CSectionHeading)
public:
    // Starts with the default heading of the section's type.
    explicit CSectionHeading(CSection* pSection);
    ~CSectionHeading() override;
    CSectionHeading(const CSectionHeading&) = delete;
    CSectionHeading& operator=(const CSectionHeading&) = delete;

    // The first heading alternative of the section's type, plain text.
    CString GetDefaultText() const;
    // Every heading alternative of the section's type.
    void GetAllHeadings(CStringArray* headings) const;

    void CopyFrom(const CSectionHeading& other);
    // RTF with characters is kept, RTF without characters and "" give the
    // empty text, plain text becomes RTF in the Heading font.
    void SetText(const char* text);
    // The stored RTF; with bSeparator the document's separator follows.
    CString GetText(BOOL bSeparator) const;
    // GetText as plain text.
    CString GetTextASCII(BOOL bSeparator) const;

    CSection* GetSection() const { return m_pSection; }

protected:
    CSection* m_pSection;
    CString m_strText;
};
