// HTML resources and the expansion of their include directives.
#include "KvHTMLResource.h"

#include <algorithm>

#include "KvRegExp.h"

namespace {

// "<!--", blanks, "#include", at least one blank, a word, "=", the resource
// name (group 2), blanks, "-->"; matched without regard to case.
const char kDirective[] =
    "<!--[ \t]*#include[ \t]+([^ \t=]+)[ \t]*=[ \t]*([^ \t-]+)[ \t]*-->";

}  // namespace

IMPLEMENT_DYNAMIC(CKvHTMLResource, CObject)

CKvHTMLResource::CKvHTMLResource(HINSTANCE hModule, UINT id) : CKvResource(hModule, id, RT_HTML) {}

CKvHTMLResource::CKvHTMLResource(HINSTANCE hModule, const char* name) : CKvResource(hModule, name, RT_HTML) {}

CKvHTMLResource::~CKvHTMLResource() = default;

BOOL CKvHTMLResource::GetData(CString* pText, BOOL expandIncludes) const {
    CString text;
    if (!CKvResource::GetData(&text)) return FALSE;
    if (expandIncludes) {
        CKvRegExp directive(kDirective, TRUE);
        std::vector<const void*> chain{GetDataPtr()};
        text = ExpandIncludes(m_hModule, text, directive, chain);
    }
    *pText = text;
    return TRUE;
}

CString CKvHTMLResource::ExpandIncludes(HINSTANCE hModule, const char* text) {
    CKvRegExp directive(kDirective, TRUE);
    std::vector<const void*> chain;
    return ExpandIncludes(hModule, text, directive, chain);
}

CString CKvHTMLResource::ExpandIncludes(HINSTANCE hModule, const char* text, CKvRegExp& directive,
                                        std::vector<const void*>& chain) {
    CString result = text != nullptr ? text : "";
    int position = 0;
    while (position <= result.GetLength() && directive.Match(result.GetString() + position)) {
        const CString name = directive[2];
        const int start = position + directive.SubStart(0);
        const int length = directive.SubLength(0);

        CString included;
        const CKvHTMLResource fragment(hModule, name);
        if (fragment.CKvResource::GetData(&included)) {
            const void* key = fragment.GetDataPtr();
            if (std::find(chain.begin(), chain.end(), key) == chain.end()) {
                chain.push_back(key);
                included = ExpandIncludes(hModule, included, directive, chain);
                chain.pop_back();
            } else {
                included.Empty();  // a cycle: the page would include itself
            }
        }

        result = result.Left(start) + included + result.Mid(start + length);
        // Go on behind the inserted text: its own directives are expanded.
        position = start + included.GetLength();
    }
    return result;
}
