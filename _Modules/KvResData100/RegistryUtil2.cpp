// The program's profile values under any hive, key creation and tree
// deletion, the registry write probe and the key object.
#include "RegistryUtil2.h"

#include "ProgramKey.h"

#include <afxwin.h>

#include <cstring>

int CRegistryUtil2::m_nCanWrite = 0;
int CRegistryWriteTest::m_nCanWrite = 0;

namespace {

bool IsUserProfile(HKEY hive) { return hive == nullptr || hive == HKEY_CURRENT_USER; }

// Creates the key under the hive and stores one value in it.
BOOL WriteValue(HKEY hive, const CString& path, LPCSTR entry, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(hive, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return FALSE;
    LONG result = RegSetValueExA(key, entry, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// The probe shared by the two classes, each with its own cache.
BOOL ProbeRegistryWrite(int& cache, BOOL force) {
    if (cache == 0 || force) {
        const char* probe = "kvtestkey010303.document";
        RegDeleteKeyA(HKEY_CLASSES_ROOT, probe);
        HKEY key = nullptr;
        DWORD disposition = 0;
        LONG result = RegCreateKeyExA(HKEY_CLASSES_ROOT, probe, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                      nullptr, &key, &disposition);
        if (result == ERROR_SUCCESS && key) {
            RegCloseKey(key);
            RegDeleteKeyA(HKEY_CLASSES_ROOT, probe);
            cache = 1;
        } else {
            cache = 2;
        }
    }
    return cache == 1;
}

}  // namespace

CString CRegistryUtil2::GetProfileKey(LPCSTR section) { return ProgramKeyPath("Software", section); }

CString CRegistryUtil2::GetProfileStringA(LPCSTR section, LPCSTR entry, LPCSTR defaultValue, HKEY hive) {
    if (IsUserProfile(hive)) {
        CWinApp* app = AfxGetApp();
        return app ? app->GetProfileString(section, entry, defaultValue) : CString(defaultValue ? defaultValue : "");
    }
    CString result(defaultValue ? defaultValue : "");
    HKEY key = nullptr;
    if (RegOpenKeyExA(hive, GetProfileKey(section), 0, KEY_READ, &key) != ERROR_SUCCESS) return result;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        CString value;
        char* buffer = value.GetBuffer(static_cast<int>(size) + 1);
        DWORD got = size;
        if (RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &got) == ERROR_SUCCESS) {
            buffer[std::min(got, size)] = '\0';
            value.ReleaseBuffer();
            result = value;
        } else {
            value.ReleaseBuffer(0);
        }
    }
    RegCloseKey(key);
    return result;
}

UINT CRegistryUtil2::GetProfileIntA(LPCSTR section, LPCSTR entry, int defaultValue, HKEY hive) {
    if (IsUserProfile(hive)) {
        CWinApp* app = AfxGetApp();
        return app ? app->GetProfileInt(section, entry, defaultValue) : static_cast<UINT>(defaultValue);
    }
    UINT result = static_cast<UINT>(defaultValue);
    HKEY key = nullptr;
    if (RegOpenKeyExA(hive, GetProfileKey(section), 0, KEY_READ, &key) != ERROR_SUCCESS) return result;
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    if (RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
        size == sizeof value)
        result = value;
    RegCloseKey(key);
    return result;
}

BOOL CRegistryUtil2::WriteProfileStringA(LPCSTR section, LPCSTR entry, LPCSTR value, HKEY hive) {
    if (IsUserProfile(hive)) {
        CWinApp* app = AfxGetApp();
        return app ? app->WriteProfileString(section, entry, value) : FALSE;
    }
    const char* text = value ? value : "";
    return WriteValue(hive, GetProfileKey(section), entry, REG_SZ, text, static_cast<DWORD>(std::strlen(text) + 1));
}

BOOL CRegistryUtil2::WriteProfileInt(LPCSTR section, LPCSTR entry, int value, HKEY hive) {
    if (IsUserProfile(hive)) {
        CWinApp* app = AfxGetApp();
        return app ? app->WriteProfileInt(section, entry, value) : FALSE;
    }
    const DWORD number = static_cast<DWORD>(value);
    return WriteValue(hive, GetProfileKey(section), entry, REG_DWORD, &number, sizeof number);
}

BOOL CRegistryUtil2::EnsureRegistryKeyExists(HKEY hive, LPCSTR path) {
    if (!path || !*path) return FALSE;
    CString text(path);
    int slash = text.ReverseFind('\\');
    if (slash > 0) EnsureRegistryKeyExists(hive, text.Left(slash));
    const REGSAM access = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;
    HKEY key = nullptr;
    if (RegOpenKeyExA(hive, path, 0, access, &key) == ERROR_SUCCESS) {
        RegCloseKey(key);
        return TRUE;
    }
    if (RegCreateKeyExA(hive, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return FALSE;
    RegCloseKey(key);
    return TRUE;
}

LONG CRegistryUtil2::DelRegTree(HKEY parent, LPCSTR keyName) {
    HKEY key = nullptr;
    LONG result = RegOpenKeyExA(parent, keyName, 0, KEY_ALL_ACCESS, &key);
    if (result != ERROR_SUCCESS) return result;
    do {
        char name[256] = "";
        DWORD length = sizeof name;
        result = RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_SUCCESS) result = DelRegTree(key, name);
    } while (result == ERROR_SUCCESS);
    RegCloseKey(key);
    if (result == ERROR_NO_MORE_ITEMS || result == ERROR_BADKEY) result = RegDeleteKeyA(parent, keyName);
    return result;
}

BOOL CRegistryUtil2::CanWriteToRegistry(BOOL force) { return ProbeRegistryWrite(m_nCanWrite, force); }

BOOL CRegistryWriteTest::CanWriteToRegistry(BOOL force) { return ProbeRegistryWrite(m_nCanWrite, force); }

// ---------------------------------------------------------------------------

CKvRegKey::~CKvRegKey() { Close(); }

void CKvRegKey::Attach(HKEY key) { m_hKey = key; }

HKEY CKvRegKey::Detach() {
    HKEY key = m_hKey;
    m_hKey = nullptr;
    return key;
}

LONG CKvRegKey::Create(HKEY parent, LPCSTR name, LPSTR keyClass, DWORD options, REGSAM access,
                       LPSECURITY_ATTRIBUTES security, LPDWORD disposition) {
    HKEY key = nullptr;
    DWORD ignored = 0;
    LONG result = RegCreateKeyExA(parent, name, 0, keyClass, options, access, security, &key,
                                  disposition ? disposition : &ignored);
    if (result == ERROR_SUCCESS) {
        Close();
        m_hKey = key;
    }
    return result;
}

LONG CKvRegKey::Open(HKEY parent, LPCSTR name, REGSAM access) {
    HKEY key = nullptr;
    LONG result = RegOpenKeyExA(parent, name, 0, access, &key);
    if (result == ERROR_SUCCESS) {
        Close();
        m_hKey = key;
    }
    return result;
}

LONG CKvRegKey::Close() {
    LONG result = ERROR_SUCCESS;
    if (m_hKey) {
        result = RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }
    return result;
}

LONG CKvRegKey::QueryValue(DWORD& value, LPCSTR name) {
    DWORD type = 0;
    DWORD size = sizeof value;
    return RegQueryValueExA(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
}

LONG CKvRegKey::QueryValue(LPSTR buffer, LPCSTR name, DWORD* size) {
    DWORD type = 0;
    return RegQueryValueExA(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), size);
}

LONG CKvRegKey::SetValue(DWORD value, LPCSTR name) {
    return RegSetValueExA(m_hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

LONG CKvRegKey::SetValue(LPCSTR text, LPCSTR name) {
    const char* value = text ? text : "";
    return RegSetValueExA(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          static_cast<DWORD>(std::strlen(value) + 1));
}

LONG CKvRegKey::SetValue(HKEY parent, LPCSTR keyName, LPCSTR text, LPCSTR valueName) {
    CKvRegKey key;
    LONG result = key.Create(parent, keyName);
    if (result != ERROR_SUCCESS) return result;
    return key.SetValue(text, valueName);
}

LONG CKvRegKey::SetKeyValue(LPCSTR keyName, LPCSTR text, LPCSTR valueName) {
    return SetValue(m_hKey, keyName, text, valueName);
}

LONG CKvRegKey::DeleteSubKey(LPCSTR name) { return RegDeleteKeyA(m_hKey, name); }

LONG CKvRegKey::DeleteValue(LPCSTR name) { return RegDeleteValueA(m_hKey, name); }

LONG CKvRegKey::RecurseDeleteKey(LPCSTR name) {
    CKvRegKey key;
    LONG result = key.Open(m_hKey, name, KEY_ALL_ACCESS);
    if (result != ERROR_SUCCESS) return result;
    for (;;) {
        char child[257] = "";
        DWORD length = sizeof child;
        if (RegEnumKeyExA(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        result = key.RecurseDeleteKey(child);
        if (result != ERROR_SUCCESS) return result;
    }
    key.Close();
    return DeleteSubKey(name);
}
