// The five free-text properties of a document (title, subject, author,
// keywords, comments) and their record in the document file: WORD version
// 1, then the strings as the class library's string array.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>

class CDocumentProperties : public CObject {
public:
    enum { TITLE, SUBJECT, AUTHOR, KEYWORDS, COMMENTS, COUNT };
    CDocumentProperties();
    ~CDocumentProperties() override;
    CDocumentProperties(const CDocumentProperties&) = delete;
    CDocumentProperties& operator=(const CDocumentProperties&) = delete;

    CString GetValue(int index) const;
    void SetValue(int index, const char* text);

    // Loading refuses another version with the generic archive exception;
    // a stored array of another length is cut or filled to five.
    void Serialize(CArchive& ar) override;

protected:
    CStringArray m_values;
};
