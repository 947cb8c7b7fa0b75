// COnlineSupport: opens the maker's support page for a help context in the
// user's browser.
#pragma once
#include <afx.h>

class CStringArray;

class AFX_EXT_CLASS COnlineSupport : public CObject {
public:
    // The support address, then "&context=" and the context, then for each
    // pair of strings of the array (name at an even index, value after it)
    // "&name=value".  Every inserted text is URL-encoded.  A last name
    // without a value is left out.
    static void OnHelpSupport(LPCSTR context, const CStringArray* pairs = nullptr);
};
