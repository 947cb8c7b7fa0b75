#include "KvCharFmt100.h"

#include <platform/module.h>

HINSTANCE CKvCharFmt100::m_hInstance = nullptr;

HINSTANCE CKvCharFmt100::GetInstanceHandle() { return m_hInstance; }

void CKvCharFmt100::SetInstanceHandle(HINSTANCE hInstance) { m_hInstance = hInstance; }

CString CKvCharFmt100::LoadStringLine(UINT id, int index) {
    CString text;
    if (index < 0 || !text.LoadString(GetInstanceHandle(), id))
        return CString();
    int start = 0;
    for (int line = 0; line < index; ++line) {
        int end = text.Find('\n', start);
        if (end < 0)
            return CString();
        start = end + 1;
    }
    int end = text.Find('\n', start);
    return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

namespace {

AFX_EXTENSION_MODULE charFmtModule = {};

// The library's entry point: the instance handle is stored first, then the
// library is set up as an extension module of the class library, which it
// ends again when it is unloaded.
struct LibraryEntry {
    LibraryEntry() {
        HINSTANCE self = PlatformModuleFromAddress(reinterpret_cast<const void*>(&CKvCharFmt100::GetInstanceHandle));
        CKvCharFmt100::SetInstanceHandle(self);
        AfxInitExtensionModule(charFmtModule, self);
    }
    ~LibraryEntry() {
        CKvCharFmt100::SetInstanceHandle(PlatformModuleFromAddress(reinterpret_cast<const void*>(&CKvCharFmt100::GetInstanceHandle)));
        AfxTermExtensionModule(charFmtModule);
    }
    LibraryEntry(const LibraryEntry&) = delete;
    LibraryEntry& operator=(const LibraryEntry&) = delete;
};
const LibraryEntry entry;

}  // namespace
