// Registry and folder helpers: the program's profile values in the current
// user's hive or another one, the registry write probe, a registry key
// object, the shell's folder picker and folder utilities.
#pragma once
#include <afx.h>

class CWnd;

class AFX_EXT_CLASS CRegistryUtil2 : public CObject {
public:
    // For no hive or HKEY_CURRENT_USER these are the application's profile
    // (the class library's); for another hive the same relative key,
    // "Software\<registry root>\<profile name>\<section>".
    static CString GetProfileStringA(LPCSTR section, LPCSTR entry, LPCSTR defaultValue, HKEY hive = nullptr);
    static UINT GetProfileIntA(LPCSTR section, LPCSTR entry, int defaultValue, HKEY hive = nullptr);
    static BOOL WriteProfileStringA(LPCSTR section, LPCSTR entry, LPCSTR value, HKEY hive = nullptr);
    static BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value, HKEY hive = nullptr);

    // Makes sure every level of the key path exists; FALSE for an empty path.
    static BOOL EnsureRegistryKeyExists(HKEY hive, LPCSTR path);
    // Deletes the key and everything below it; the registry's result code.
    static LONG DelRegTree(HKEY parent, LPCSTR key);
    // Whether a key can be created under HKEY_CLASSES_ROOT; probed once
    // unless forced.
    static BOOL CanWriteToRegistry(BOOL force);

protected:
    static CString GetProfileKey(LPCSTR section);

private:
    static int m_nCanWrite;  // 0 not yet probed, 1 writable, 2 not writable
};

class AFX_EXT_CLASS CRegistryWriteTest {
public:
    CRegistryWriteTest& operator=(const CRegistryWriteTest&) { return *this; }
    static BOOL CanWriteToRegistry(BOOL force);

private:
    static int m_nCanWrite;
};

// One registry key handle, owned: the destructor closes it.
class AFX_EXT_CLASS CKvRegKey {
public:
    CKvRegKey() = default;
    ~CKvRegKey();
    CKvRegKey(const CKvRegKey&) = delete;
    CKvRegKey& operator=(const CKvRegKey&) = delete;

    operator HKEY() const { return m_hKey; }
    void Attach(HKEY key);
    HKEY Detach();

    LONG Create(HKEY parent, LPCSTR name, LPSTR keyClass = REG_NONE_CLASS, DWORD options = REG_OPTION_NON_VOLATILE,
                REGSAM access = KEY_ALL_ACCESS, LPSECURITY_ATTRIBUTES security = nullptr,
                LPDWORD disposition = nullptr);
    LONG Open(HKEY parent, LPCSTR name, REGSAM access = KEY_ALL_ACCESS);
    LONG Close();
    LONG QueryValue(DWORD& value, LPCSTR name);
    LONG QueryValue(LPSTR buffer, LPCSTR name, DWORD* size);
    LONG SetValue(DWORD value, LPCSTR name);
    LONG SetValue(LPCSTR text, LPCSTR name = nullptr);
    static LONG SetValue(HKEY parent, LPCSTR keyName, LPCSTR text, LPCSTR valueName = nullptr);
    LONG SetKeyValue(LPCSTR keyName, LPCSTR text, LPCSTR valueName = nullptr);
    LONG DeleteSubKey(LPCSTR name);
    LONG DeleteValue(LPCSTR name);
    LONG RecurseDeleteKey(LPCSTR name);

    static constexpr LPSTR REG_NONE_CLASS = nullptr;

private:
    HKEY m_hKey = nullptr;
};

class AFX_EXT_CLASS CBrowseForFolder : public CObject {
public:
    // The chosen folder, or an empty text when the user cancels.
    static CString Browse(CWnd* parent, LPCSTR title);
};

class AFX_EXT_CLASS CKvDirUtil : public CObject {
public:
    enum DRIVE_TYPE : int {
        driveNone = 0,
        driveRemovable = 1,
        driveFixed = 2,
        driveNetwork = 3,
        driveCDROM = 4,
        driveRAMDisk = 6,
    };

    static void DeleteDirectoryRecursively(LPCSTR path);
    // Drive 0 is A:, 1 B:, 2 C: and so on.
    static DRIVE_TYPE GetDriveTypeEx(int drive);
    // The drive and directory of the path, with a final "\".
    static CString GetParentFolder(LPCSTR path);
};
