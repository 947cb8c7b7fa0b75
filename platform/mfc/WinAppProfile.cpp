// CWinApp's settings: the registry under the application's key once
// SetRegistryKey has named it, else the application's .INI file.
#include <afxwin.h>

#include <memory>
#include <vector>

namespace {

// A key closed when it goes out of scope.
struct KeyCloser {
    // Lets ScopedKey close a key on every return path, including the early failures below.
    void operator()(HKEY key) const {
        if (key != nullptr) ::RegCloseKey(key);
    }
};
using ScopedKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

}  // namespace

// From here on a non-null m_pszRegistryKey sends all the profile methods to the registry instead
// of the .INI file. The profile name changes its meaning from file name to key name and is copied
// from the application's name now, so that name should be settled first; AfxWinInit has done so by
// the time InitInstance runs.
void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
    m_strRegistryKey = lpszRegistryKey != nullptr ? lpszRegistryKey : "";
    m_pszRegistryKey = m_strRegistryKey.GetString();
    // The application's key is named after it.
    m_strProfileName = m_pszAppName != nullptr ? m_pszAppName : "";
    m_pszProfileName = m_strProfileName.GetString();
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(key);
}

// Opens Software\<registry key>\<profile name> under the current user, for example
// Software\Vendor\Demo. Missing keys are created, even when the caller only wants to read. The
// caller owns the returned key and must close it.
HKEY CWinApp::GetAppRegistryKey() {
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr) return nullptr;
    HKEY hSoftKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ | KEY_WRITE, &hSoftKey) != ERROR_SUCCESS &&
        ::RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                          nullptr, &hSoftKey, nullptr) != ERROR_SUCCESS)
        return nullptr;
    // The parent keys close on return; the key opened beneath them stays valid without them.
    ScopedKey soft(hSoftKey);
    HKEY hCompanyKey = nullptr;
    if (::RegCreateKeyExA(hSoftKey, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                          nullptr, &hCompanyKey, nullptr) != ERROR_SUCCESS)
        return nullptr;
    ScopedKey company(hCompanyKey);
    HKEY hAppKey = nullptr;
    if (::RegCreateKeyExA(hCompanyKey, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                          nullptr, &hAppKey, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return hAppKey;
}

// Creates the section if it is missing and returns a key the caller must close, or null on
// failure.
HKEY CWinApp::GetSectionKey(LPCSTR lpszSection) {
    if (lpszSection == nullptr) return nullptr;
    ScopedKey app(GetAppRegistryKey());
    if (!app) return nullptr;
    HKEY hSectionKey = nullptr;
    if (::RegCreateKeyExA(app.get(), lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                          &hSectionKey, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return hSectionKey;
}

// A stored negative number comes back as its unsigned pattern: -5 is returned as 4294967291, and a
// cast to int restores it.
UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    if (m_pszRegistryKey != nullptr) {
        ScopedKey section(GetSectionKey(lpszSection));
        if (!section) return static_cast<UINT>(nDefault);
        DWORD value = 0, type = 0, size = sizeof value;
        // Only a four-byte REG_DWORD counts. A longer value fails the query for lack of room, and
        // one of another type gives the default.
        if (::RegQueryValueExA(section.get(), lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) ==
                ERROR_SUCCESS &&
            type == REG_DWORD && size == sizeof value)
            return value;
        return static_cast<UINT>(nDefault);
    }
    return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
    const CString fallback = lpszDefault != nullptr ? lpszDefault : "";
    if (m_pszRegistryKey != nullptr) {
        ScopedKey section(GetSectionKey(lpszSection));
        if (!section) return fallback;
        DWORD type = 0, size = 0;
        // The first query passes no buffer and only learns the type and size.
        if (::RegQueryValueExA(section.get(), lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            type != REG_SZ)
            return fallback;
        // A registry string may be stored without its terminator; the extra zero byte ends it in
        // any case. Three bytes "abc" get a buffer of four.
        std::vector<char> text(size + 1, '\0');
        if (::RegQueryValueExA(section.get(), lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()),
                               &size) != ERROR_SUCCESS)
            return fallback;
        return CString(text.data());
    }
    // The .INI file: a buffer large enough for the whole value.
    std::vector<char> buffer(4096);
    for (;;) {
        const DWORD n = ::GetPrivateProfileStringA(lpszSection, lpszEntry, fallback, buffer.data(),
                                                   static_cast<DWORD>(buffer.size()), m_pszProfileName);
        // A value cut short fills the buffer up to its terminator: n is 4095 for 4096 bytes, so
        // the size doubles to 8192 and the value is read again. At 1 MB the loop gives up and
        // returns what it has.
        if (n + 1 < buffer.size() || buffer.size() >= (1u << 20)) return CString(buffer.data(), static_cast<int>(n));
        buffer.resize(buffer.size() * 2);
    }
}

// On success the caller owns *ppData and releases it with delete[]; on failure it is null and
// *pBytes is zero.
BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
    if (ppData == nullptr || pBytes == nullptr) return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    if (m_pszRegistryKey != nullptr) {
        ScopedKey section(GetSectionKey(lpszSection));
        if (!section) return FALSE;
        DWORD type = 0, size = 0;
        if (::RegQueryValueExA(section.get(), lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            type != REG_BINARY)
            return FALSE;
        // At least one byte, so that an empty value still yields a real pointer, with a count of
        // zero.
        auto data = std::make_unique<BYTE[]>(size > 0 ? size : 1);
        if (::RegQueryValueExA(section.get(), lpszEntry, nullptr, &type, data.get(), &size) != ERROR_SUCCESS)
            return FALSE;
        *ppData = data.release();
        *pBytes = size;
        return TRUE;
    }
    // In a .INI file the bytes are letters: 'A' plus each half byte.
    const CString text = GetProfileString(lpszSection, lpszEntry, nullptr);
    // Two letters make a byte, so an odd length cannot be whole data. An empty text also stands
    // for a missing entry and fails.
    if (text.IsEmpty() || text.GetLength() % 2 != 0) return FALSE;
    const UINT n = static_cast<UINT>(text.GetLength() / 2);
    auto data = std::make_unique<BYTE[]>(n);
    for (UINT i = 0; i < n; ++i) {
        const int hi = text[static_cast<int>(2 * i)] - 'A';
        const int lo = text[static_cast<int>(2 * i + 1)] - 'A';
        if (hi < 0 || hi > 15 || lo < 0 || lo > 15) return FALSE;  // not ours
        // "DP" gives 3 and 15, which make 0x3F.
        data[i] = static_cast<BYTE>((hi << 4) | lo);
    }
    *ppData = data.release();
    *pBytes = n;
    return TRUE;
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
    if (m_pszRegistryKey != nullptr) {
        ScopedKey section(GetSectionKey(lpszSection));
        if (!section) return FALSE;
        const DWORD value = static_cast<DWORD>(nValue);
        return ::RegSetValueExA(section.get(), lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                sizeof value) == ERROR_SUCCESS;
    }
    CString text;
    text.Format("%d", nValue);
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_pszProfileName);
}

// Null arguments delete: a null entry removes the whole section, a null value just the entry.
// WritePrivateProfileStringA follows the same convention, so the .INI branch needs no cases of its
// own.
BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
    if (m_pszRegistryKey != nullptr) {
        if (lpszEntry == nullptr) {
            // The whole section goes.
            ScopedKey app(GetAppRegistryKey());
            // Works from the application's key because GetSectionKey would first create the
            // section that is to go. RegDeleteKeyA refuses a key that has subkeys.
            if (!app) return FALSE;
            return ::RegDeleteKeyA(app.get(), lpszSection) == ERROR_SUCCESS;
        }
        ScopedKey section(GetSectionKey(lpszSection));
        if (!section) return FALSE;
        if (lpszValue == nullptr) return ::RegDeleteValueA(section.get(), lpszEntry) == ERROR_SUCCESS;
        // The size written includes the terminator, as REG_SZ data should.
        return ::RegSetValueExA(section.get(), lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                                static_cast<DWORD>(std::strlen(lpszValue) + 1)) == ERROR_SUCCESS;
    }
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes) {
    if (m_pszRegistryKey != nullptr) {
        ScopedKey section(GetSectionKey(lpszSection));
        if (!section) return FALSE;
        return ::RegSetValueExA(section.get(), lpszEntry, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
    }
    CString text;
    for (UINT i = 0; i < nBytes; ++i) {
        // High half first, in the order GetProfileBinary reads: 0x3F is written as "DP".
        text += static_cast<char>('A' + (pData[i] >> 4));
        text += static_cast<char>('A' + (pData[i] & 0x0F));
    }
    return WriteProfileString(lpszSection, lpszEntry, text);
}
