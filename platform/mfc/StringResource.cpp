// CString::LoadString: string resources through the module's resource chain.
#include <afx.h>

#include <platform/text.h>

BOOL CString::LoadString(UINT nID) {
    HINSTANCE hInstance = AfxFindStringResourceHandle(nID);
    if (hInstance == nullptr) {
        Empty();
        return FALSE;
    }
    return LoadString(hInstance, nID);
}

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID) {
    // With a zero buffer size LoadStringW hands out the text in place, so
    // strings of any length load whole.
    const WCHAR* text = nullptr;
    int length = LoadStringW(hInstance, nID, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) {
        Empty();
        return FALSE;
    }
    m_str = platform::Utf16ToAnsi(std::u16string_view(text, static_cast<size_t>(length)));
    return TRUE;
}

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID, WORD wLanguageID) {
    Empty();
    // String tables are blocks of 16 strings; block n + 1 holds ids 16n ..
    // 16n + 15, each a 16-bit length followed by that many UTF-16 units.
    HRSRC hInfo = FindResourceExA(hInstance, RT_STRING, MAKEINTRESOURCEA((nID >> 4) + 1), wLanguageID);
    if (hInfo == nullptr) return FALSE;
    HGLOBAL hData = LoadResource(hInstance, hInfo);
    const auto* data = static_cast<const unsigned char*>(LockResource(hData));
    DWORD size = SizeofResource(hInstance, hInfo);
    if (data == nullptr) return FALSE;
    DWORD offset = 0;
    for (UINT index = 0;; ++index) {
        if (offset + 2 > size) return FALSE;
        DWORD length = data[offset] | (data[offset + 1] << 8);
        offset += 2;
        if (offset + length * 2 > size) return FALSE;
        if (index == (nID & 15)) {
            if (length == 0) return FALSE;
            std::u16string text(length, u'\0');
            for (DWORD i = 0; i < length; ++i)
                text[i] = static_cast<char16_t>(data[offset + 2 * i] | (data[offset + 2 * i + 1] << 8));
            m_str = platform::Utf16ToAnsi(text);
            return TRUE;
        }
        offset += length * 2;
    }
}
