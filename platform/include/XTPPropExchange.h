// The command-bar kit's property exchange: one interface through which an
// object reads or writes its named properties and nested sections, and its
// XML form, where a section is an element, its properties are the
// element's attributes, and a document is kept, loaded and saved as a
// whole.
//
// Text crosses the interface in the ANSI code page (Windows-1252); the
// documents themselves are written as UTF-8.
#pragma once
#include <afx.h>
#include <afxplex_.h>

#include <memory>

class CXTPPropExchangeEnumerator;

// One section of an exchange, loading or storing.  Sections and
// enumerators handed out are new objects owned by the caller.
class PLATFORM_API CXTPPropExchange {
public:
    virtual ~CXTPPropExchange();
    CXTPPropExchange(const CXTPPropExchange&) = delete;
    CXTPPropExchange& operator=(const CXTPPropExchange&) = delete;

    BOOL IsLoading() const { return m_bLoading; }
    BOOL IsStoring() const { return !m_bLoading; }

    // Loading: `value` becomes the property's text, or `pszDefault` (empty
    // when null) when the section or the property is absent.  Storing: the
    // property is written.  FALSE when nothing could be read or written
    // (the section is absent, or the name cannot name a property).
    virtual BOOL ExchangeString(LPCSTR pszPropName, CString& value, LPCSTR pszDefault) = 0;

    // The first child section of that name.  Loading an absent section
    // gives a section that is empty (every property reads its default);
    // storing makes the section when it is not there yet.
    virtual CXTPPropExchange* GetSection(LPCSTR pszSection) = 0;
    virtual BOOL IsSectionExists(LPCSTR pszSection) = 0;
    // Every child section of that name, in document order when loading, new
    // ones when storing.
    virtual CXTPPropExchangeEnumerator* GetEnumerator(LPCSTR pszSection) = 0;

    // Prepares the section for an exchange: every exchange of a property
    // calls it first.  The first call marks the section as prepared
    // (m_bInitialized).  TRUE when the section is there to be read or
    // written.
    virtual BOOL OnBeforeExchange();

protected:
    explicit CXTPPropExchange(BOOL bLoading) : m_bLoading(bLoading) {}

    BOOL m_bLoading;
    BOOL m_bInitialized = FALSE;
};

// The exchange of a string property as objects write it in their
// DoPropExchange.
PLATFORM_API BOOL PX_String(CXTPPropExchange* pPX, LPCSTR pszPropName, CString& value, LPCSTR pszDefault = nullptr);

// Walks the child sections of one name.
class PLATFORM_API CXTPPropExchangeEnumerator {
public:
    virtual ~CXTPPropExchangeEnumerator();

    // Loading: the position of the first section, null when there is none.
    // Storing: a position from which GetNext adds `dwCount` sections, null
    // when the count is 0.
    virtual POSITION GetPosition(DWORD dwCount = 0) = 0;
    // The section at `pos` (a new object the caller deletes); `pos` moves
    // on and becomes null after the last one.  Null when `pos` is null.
    virtual CXTPPropExchange* GetNext(POSITION& pos) = 0;

protected:
    CXTPPropExchangeEnumerator() = default;
};

// Owns a section for a scope and forwards to it.
class PLATFORM_API CXTPPropExchangeSection {
public:
    CXTPPropExchangeSection(CXTPPropExchange* pPX, LPCSTR pszSection) : m_pSection(pPX->GetSection(pszSection)) {}
    // Takes ownership of a section handed out by an enumerator.
    explicit CXTPPropExchangeSection(CXTPPropExchange* pSection) : m_pSection(pSection) {}
    ~CXTPPropExchangeSection() { delete m_pSection; }
    CXTPPropExchangeSection(const CXTPPropExchangeSection&) = delete;
    CXTPPropExchangeSection& operator=(const CXTPPropExchangeSection&) = delete;

    CXTPPropExchange* operator->() const { return m_pSection; }
    operator CXTPPropExchange*() const { return m_pSection; }

private:
    CXTPPropExchange* m_pSection;
};

struct _xmlDoc;
struct _xmlNode;

// A section held in an XML document.  A root node is made with the name of
// the document's root element: storing, it starts a new document holding
// that element; loading, it reads one with LoadFromString or LoadFromFile,
// whose root element must carry that name.  Sections handed out share the
// document with the root, and stay valid after it is gone.
class PLATFORM_API CXTPPropExchangeXMLNode : public CXTPPropExchange {
public:
    CXTPPropExchangeXMLNode(BOOL bLoading, LPCSTR lpszSection);
    ~CXTPPropExchangeXMLNode() override;

    // Replaces the document by the one parsed from the text (in the
    // encoding its declaration names, UTF-8 without one).  FALSE, with the
    // node left empty, when the text is not well-formed XML or its root
    // element has another name.  External entities and DTDs are never
    // fetched.
    BOOL LoadFromString(LPCSTR lpszXml);
    BOOL LoadFromString(const BYTE* pData, DWORD nBytes);
    BOOL LoadFromFile(LPCSTR lpszPath);
    // Writes the whole document (from the root, whichever section is
    // asked) as UTF-8 with an XML declaration.  FALSE when there is no
    // document or the file cannot be written.
    BOOL SaveToFile(LPCSTR lpszPath);
    // The whole document as UTF-8 text; empty when there is none.
    CString GetXML() const;

    CString GetSectionName() const { return m_strSection; }

    BOOL ExchangeString(LPCSTR pszPropName, CString& value, LPCSTR pszDefault) override;
    CXTPPropExchange* GetSection(LPCSTR pszSection) override;
    BOOL IsSectionExists(LPCSTR pszSection) override;
    CXTPPropExchangeEnumerator* GetEnumerator(LPCSTR pszSection) override;
    BOOL OnBeforeExchange() override;

protected:
    // A section of an existing document; `pElement` null for an absent one.
    CXTPPropExchangeXMLNode(BOOL bLoading, std::shared_ptr<_xmlDoc> document, _xmlNode* pElement,
                            LPCSTR lpszSection);

private:
    friend class CXTPPropExchangeXMLEnumerator;
    BOOL Attach(_xmlDoc* pDocument);

    std::shared_ptr<_xmlDoc> m_document;
    _xmlNode* m_pElement = nullptr;
    CString m_strSection;
};
