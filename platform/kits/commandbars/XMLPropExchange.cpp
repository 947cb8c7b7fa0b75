// The XML form of the command-bar kit's property exchange, over libxml2.
// Element and attribute names compare by their local part, so a document
// whose elements carry a namespace prefix reads the same as one without.
#include <XTPPropExchange.h>

#include <platform/text.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Parsing never reaches the network, never loads a DTD or an external
// entity, and reports nothing on the console.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

void InitParser() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

std::shared_ptr<_xmlDoc> Own(xmlDocPtr doc) { return std::shared_ptr<_xmlDoc>(doc, [](xmlDocPtr d) { xmlFreeDoc(d); }); }

const xmlChar* X(const std::string& utf8) { return reinterpret_cast<const xmlChar*>(utf8.c_str()); }

bool IsName(LPCSTR name) {
    if (name == nullptr || *name == '\0') return false;
    const std::string utf8 = platform::AnsiToUtf8(name);
    return xmlValidateName(X(utf8), 0) == 0;
}

bool NamedElement(const xmlNode* node, const std::string& utf8Name) {
    return node != nullptr && node->type == XML_ELEMENT_NODE && node->name != nullptr &&
           std::strcmp(reinterpret_cast<const char*>(node->name), utf8Name.c_str()) == 0;
}

// The next element sibling from `node` on (itself included) named `name`.
xmlNodePtr FindFrom(xmlNodePtr node, const std::string& utf8Name) {
    for (; node != nullptr; node = node->next)
        if (NamedElement(node, utf8Name)) return node;
    return nullptr;
}

xmlNodePtr FirstChild(xmlNodePtr parent, LPCSTR name) {
    if (parent == nullptr || name == nullptr) return nullptr;
    return FindFrom(parent->children, platform::AnsiToUtf8(name));
}

// Adds a child element; null when the name is not an XML name.
xmlNodePtr AddChild(xmlNodePtr parent, LPCSTR name) {
    if (parent == nullptr || !IsName(name)) return nullptr;
    return xmlNewChild(parent, nullptr, X(platform::AnsiToUtf8(name)), nullptr);
}

}  // namespace

CXTPPropExchange::~CXTPPropExchange() = default;

BOOL CXTPPropExchange::OnBeforeExchange() {
    m_bInitialized = TRUE;
    return TRUE;
}

BOOL PX_String(CXTPPropExchange* pPX, LPCSTR pszPropName, CString& value, LPCSTR pszDefault) {
    if (pPX == nullptr) return FALSE;
    return pPX->ExchangeString(pszPropName, value, pszDefault);
}

CXTPPropExchangeEnumerator::~CXTPPropExchangeEnumerator() = default;

// The sections of one name below one element.  Loading, a position is the
// element to hand out next; storing, it is the number of sections still
// to add.
class CXTPPropExchangeXMLEnumerator : public CXTPPropExchangeEnumerator {
public:
    CXTPPropExchangeXMLEnumerator(const CXTPPropExchangeXMLNode& parent, LPCSTR name)
        : m_bLoading(parent.m_bLoading),
          m_document(parent.m_document),
          m_pParent(parent.m_pElement),
          m_strName(name != nullptr ? name : "") {}

    POSITION GetPosition(DWORD dwCount) override {
        if (m_bLoading) return reinterpret_cast<POSITION>(FirstChild(m_pParent, m_strName));
        if (m_pParent == nullptr || !IsName(m_strName)) return nullptr;
        return reinterpret_cast<POSITION>(static_cast<uintptr_t>(dwCount));
    }

    CXTPPropExchange* GetNext(POSITION& pos) override {
        if (pos == nullptr) return nullptr;
        xmlNodePtr element = nullptr;
        if (m_bLoading) {
            element = reinterpret_cast<xmlNodePtr>(pos);
            pos = reinterpret_cast<POSITION>(FindFrom(element->next, platform::AnsiToUtf8(m_strName.GetString())));
        } else {
            const uintptr_t left = reinterpret_cast<uintptr_t>(pos) - 1;
            pos = reinterpret_cast<POSITION>(left);
            element = AddChild(m_pParent, m_strName);
        }
        return new CXTPPropExchangeXMLNode(m_bLoading, m_document, element, m_strName);
    }

private:
    BOOL m_bLoading;
    std::shared_ptr<_xmlDoc> m_document;
    xmlNodePtr m_pParent;
    CString m_strName;
};

CXTPPropExchangeXMLNode::CXTPPropExchangeXMLNode(BOOL bLoading, LPCSTR lpszSection)
    : CXTPPropExchange(bLoading), m_strSection(lpszSection != nullptr ? lpszSection : "") {
    InitParser();
    if (!bLoading && IsName(m_strSection)) {
        xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
        xmlNodePtr root = xmlNewDocNode(doc, nullptr, X(platform::AnsiToUtf8(m_strSection.GetString())), nullptr);
        xmlDocSetRootElement(doc, root);
        m_document = Own(doc);
        m_pElement = root;
    }
}

CXTPPropExchangeXMLNode::CXTPPropExchangeXMLNode(BOOL bLoading, std::shared_ptr<_xmlDoc> document,
                                                 _xmlNode* pElement, LPCSTR lpszSection)
    : CXTPPropExchange(bLoading), m_document(std::move(document)), m_pElement(pElement), m_strSection(lpszSection) {}

CXTPPropExchangeXMLNode::~CXTPPropExchangeXMLNode() = default;

BOOL CXTPPropExchangeXMLNode::Attach(_xmlDoc* pDocument) {
    m_document.reset();
    m_pElement = nullptr;
    m_bInitialized = FALSE;
    if (pDocument == nullptr) return FALSE;
    auto owned = Own(pDocument);
    xmlNodePtr root = xmlDocGetRootElement(pDocument);
    if (!NamedElement(root, platform::AnsiToUtf8(m_strSection.GetString()))) return FALSE;
    m_document = std::move(owned);
    m_pElement = root;
    return TRUE;
}

BOOL CXTPPropExchangeXMLNode::LoadFromString(LPCSTR lpszXml) {
    if (lpszXml == nullptr) return Attach(nullptr);
    const size_t length = std::strlen(lpszXml);
    return LoadFromString(reinterpret_cast<const BYTE*>(lpszXml), static_cast<DWORD>(length > INT_MAX ? 0 : length));
}

BOOL CXTPPropExchangeXMLNode::LoadFromString(const BYTE* pData, DWORD nBytes) {
    InitParser();
    if (pData == nullptr || nBytes == 0 || nBytes > INT_MAX) return Attach(nullptr);
    return Attach(xmlReadMemory(reinterpret_cast<const char*>(pData), static_cast<int>(nBytes), nullptr, nullptr,
                                kParseOptions));
}

BOOL CXTPPropExchangeXMLNode::LoadFromFile(LPCSTR lpszPath) {
    InitParser();
    if (lpszPath == nullptr) return Attach(nullptr);
    return Attach(xmlReadFile(platform::HostPath(lpszPath).c_str(), nullptr, kParseOptions));
}

BOOL CXTPPropExchangeXMLNode::SaveToFile(LPCSTR lpszPath) {
    if (!m_document || lpszPath == nullptr) return FALSE;
    return xmlSaveFormatFileEnc(platform::HostPath(lpszPath).c_str(), m_document.get(), "UTF-8", 1) >= 0;
}

CString CXTPPropExchangeXMLNode::GetXML() const {
    if (!m_document) return CString();
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(m_document.get(), &text, &size, "UTF-8", 1);
    CString result(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return result;
}

BOOL CXTPPropExchangeXMLNode::OnBeforeExchange() {
    CXTPPropExchange::OnBeforeExchange();
    return m_pElement != nullptr;
}

BOOL CXTPPropExchangeXMLNode::ExchangeString(LPCSTR pszPropName, CString& value, LPCSTR pszDefault) {
    const BOOL bound = OnBeforeExchange();
    const bool named = IsName(pszPropName);
    if (m_bLoading) {
        xmlChar* text = bound && named ? xmlGetProp(m_pElement, X(platform::AnsiToUtf8(pszPropName))) : nullptr;
        if (text == nullptr) {
            value = pszDefault != nullptr ? pszDefault : "";
            return FALSE;
        }
        value = CString(std::string_view(platform::Utf8ToAnsi(reinterpret_cast<const char*>(text))));
        xmlFree(text);
        return TRUE;
    }
    if (!bound || !named) return FALSE;
    const std::string utf8 = platform::AnsiToUtf8(value.GetString());
    return xmlSetProp(m_pElement, X(platform::AnsiToUtf8(pszPropName)), X(utf8)) != nullptr;
}

CXTPPropExchange* CXTPPropExchangeXMLNode::GetSection(LPCSTR pszSection) {
    xmlNodePtr element = FirstChild(m_pElement, pszSection);
    if (element == nullptr && !m_bLoading) element = AddChild(m_pElement, pszSection);
    return new CXTPPropExchangeXMLNode(m_bLoading, m_document, element, pszSection != nullptr ? pszSection : "");
}

BOOL CXTPPropExchangeXMLNode::IsSectionExists(LPCSTR pszSection) { return FirstChild(m_pElement, pszSection) != nullptr; }

CXTPPropExchangeEnumerator* CXTPPropExchangeXMLNode::GetEnumerator(LPCSTR pszSection) {
    return new CXTPPropExchangeXMLEnumerator(*this, pszSection);
}
