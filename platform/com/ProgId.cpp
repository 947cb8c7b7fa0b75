// ProgIDs: HKEY_CLASSES_ROOT\<ProgID>\CLSID names a class; a
// version-independent ProgID names its current version in CurVer; the class
// key names its ProgID back in CLSID\{…}\ProgID.
#include "ComInternal.h"

#include <platform/text.h>

using namespace platform::com;

namespace {

// A version-independent ProgID's CurVer leads to a versioned one; the chain
// is followed a few steps, so that a registry loop ends.
constexpr int kMaxCurVerSteps = 4;

}  // namespace

extern "C" {

HRESULT WINAPI CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid) {
    if (!lpszProgID || !lpclsid) return E_INVALIDARG;
    *lpclsid = CLSID_NULL;
    std::string progId = platform::Utf16ToAnsi(lpszProgID);
    if (progId.empty() || progId.find('\\') != std::string::npos) return CO_E_CLASSSTRING;
    for (int step = 0; step <= kMaxCurVerSteps; ++step) {
        if (auto clsid = ReadClassesRootString(progId + "\\CLSID", nullptr)) {
            const std::u16string text(clsid->begin(), clsid->end());
            return ParseBracedGuid(text, *lpclsid) ? S_OK : CO_E_CLASSSTRING;
        }
        auto current = ReadClassesRootString(progId + "\\CurVer", nullptr);
        if (!current || current->empty() || *current == progId) break;
        progId = *current;
    }
    return CO_E_CLASSSTRING;
}

HRESULT WINAPI ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID) {
    if (!lplpszProgID) return E_INVALIDARG;
    *lplpszProgID = nullptr;
    auto progId = ReadClassesRootString("CLSID\\" + GuidKeyText(clsid) + "\\ProgID", nullptr);
    if (!progId || progId->empty()) return REGDB_E_CLASSNOTREG;
    *lplpszProgID = TaskMemString(platform::AnsiToUtf16(*progId));
    return *lplpszProgID ? S_OK : E_OUTOFMEMORY;
}

}  // extern "C"
