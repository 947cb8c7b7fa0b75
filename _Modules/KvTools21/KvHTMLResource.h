// An HTML resource of a module read as text, with its include directives
// ("<!-- #include file=NAME -->", NAME an HTML resource of the same module)
// expanded in place.
#pragma once
#include "KvResource.h"

#include <vector>

class CKvRegExp;

class AFX_EXT_CLASS CKvHTMLResource : public CKvResource {
    DECLARE_DYNAMIC(CKvHTMLResource)
public:
    CKvHTMLResource(HINSTANCE hModule, UINT id);
    CKvHTMLResource(HINSTANCE hModule, const char* name);
    ~CKvHTMLResource() override;

    using CKvResource::GetData;
    // The resource's text; with expandIncludes its directives are replaced
    // by the texts they name, expanded in turn.  FALSE (the text untouched)
    // when the resource is missing.
    BOOL GetData(CString* pText, BOOL expandIncludes) const;

protected:
    static CString ExpandIncludes(HINSTANCE hModule, const char* text);

private:
    // chain: the resources being expanded, outermost first; a directive that
    // names one of them again would never end and is removed.
    static CString ExpandIncludes(HINSTANCE hModule, const char* text, CKvRegExp& directive,
                                  std::vector<const void*>& chain);
};
