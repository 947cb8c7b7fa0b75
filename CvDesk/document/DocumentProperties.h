// The five free-text properties of a document (title, subject, author,
// keywords, comments): their dialog, which is also their holder, and
// their record in the document file: WORD version 1, then the strings as
// the class library's string array.
#pragma once
#include <Dialog2.h>

#include <afxcoll.h>
#include <afxwin.h>

class CDocumentProperties : public CDialog2 {
public:
    enum { TITLE, SUBJECT, AUTHOR, KEYWORDS, COMMENTS, COUNT };
    // The dialog object (template 718, help id 1029) with five empty values.
    explicit CDocumentProperties(CWnd* pParent = nullptr);
    ~CDocumentProperties() override;
    CDocumentProperties(const CDocumentProperties&) = delete;
    CDocumentProperties& operator=(const CDocumentProperties&) = delete;

    CString GetValue(int index) const;
    void SetValue(int index, const char* text);

    // Loading refuses another version with the generic archive exception;
    // a stored array of another length is cut or filled to five.
    void Serialize(CArchive& ar) override;

    BOOL OnInitDialog() override;

protected:
    // Edit 1152 + i shows and takes value i.
    void DoDataExchange(CDataExchange* pDX) override;

    CStringArray m_values;
};
