// A URL held as its nine parts after the syntax of RFC 1808: parsing in that
// standard's order, composing, resolving a relative URL against a base,
// normalising the query and default ports, and the registrable domain.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>

class AFX_EXT_CLASS CKvHTTP_URL : public CObject {
public:
    enum URL_PART {
        URL_SCHEME = 0,
        URL_USER,
        URL_PASSWORD,
        URL_HOST,
        URL_PORT,
        URL_PATH,
        URL_PARAMS,
        URL_QUERY,
        URL_FRAGMENT,
        URL_PART_COUNT
    };
    // MakeProper flags.
    enum { PROPER_QUERY = 1, PROPER_PORT = 2 };

    explicit CKvHTTP_URL(const char* url = nullptr);
    ~CKvHTTP_URL() override;
    CKvHTTP_URL& operator=(const CKvHTTP_URL& other);

    void Clear();
    void SetURL(const char* url);
    // The whole URL, or from the path on.
    CString GetURL(BOOL pathOnly = FALSE) const;
    CString GetPart(URL_PART part) const;
    void SetPart(URL_PART part, const char* text);

    BOOL IsEmpty() const;
    // TRUE when the URL needs a base: it is empty or has neither a scheme
    // nor a network location.
    BOOL IsRelative() const;
    void MakeAbsolute(const CKvHTTP_URL& base);
    void MakeProper(DWORD flags);
    CString GetDomain() const;

    // Parses and composes sample URLs and resolves the normal examples of
    // RFC 1808 against its base; the object keeps the last result.
    void Test();

protected:
    static CString CombineStringList(CStringList& list);

private:
    CString& Part(URL_PART part) { return m_parts[part]; }
    const CString& Part(URL_PART part) const { return m_parts[part]; }
    BOOL HasNetLocation() const;

    CString m_parts[URL_PART_COUNT];
};
