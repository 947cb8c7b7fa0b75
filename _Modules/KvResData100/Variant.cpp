// Paths of the program's files, the system's facilities and the feature
// switches of the installed edition.
#include "Variant.h"

#include "FileLocationsDlg.h"
#include "MsiInterface.h"
#include "ProgramKey.h"
#include "RegistryUtil2.h"
#include "UiModule.h"
#include "resource.h"

#include <uisupport/DisplayUtils.h>
#include <uisupport/FileVersion.h>

#include <afxwin.h>
#include <shlobj.h>

namespace {

CString WithoutFinalBackslash(CString path) {
    while (path.GetLength() > 1 && (path.Right(1) == "\\" || path.Right(1) == "/"))
        path = path.Left(path.GetLength() - 1);
    return path;
}

bool EndsInSeparator(const CString& path) {
    return !path.IsEmpty() && (path.Right(1) == "\\" || path.Right(1) == "/");
}

// Shows the library's message with the path in place of "%1".
void WarnAboutFile(UINT id, LPCSTR path) {
    CString text = UiString(id);
    text.Replace("%1", path);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

BOOL CVariant::IsSmallScreen() { return GetSystemMetrics(SM_CXSCREEN) < 800; }

BOOL CVariant::FileExist(LPCSTR path, BOOL warn) {
    if (path && *path && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return TRUE;
    if (warn) WarnAboutFile(IDS_ENV_CANNOT_READ_FILE, path ? path : "");
    return FALSE;
}

CString CVariant::GetExeLocation() {
    char path[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(AfxGetInstanceHandle(), path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return CString();
    CString folder(path);
    int slash = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
    return slash <= 0 ? folder.Left(slash + 1) : folder.Left(slash);
}

BOOL CVariant::IsWriteableDirectory(LPCSTR path) {
    if (!path || !*path) return FALSE;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_READONLY);
}

CString CVariant::GetUserLocation() {
    const CString location = CRegistryUtil2::GetProfileStringA("options", "UserLocation", "");
    if (!location.IsEmpty()) return WithoutFinalBackslash(location);
    return CFileLocationsDlg::GetDefaultFolder();  // already without a final "\"
}

CString CVariant::GetWindowsLocation() {
    char path[MAX_PATH] = "";
    UINT n = GetWindowsDirectoryA(path, MAX_PATH);
    return n && n < MAX_PATH ? CString(path) : CString();
}

CString CVariant::GetProgramFilesLocation() {
    CString result;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return result;
    char buffer[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    DWORD type = 0;
    if (RegQueryValueExA(key, "ProgramFilesDir", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
            ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        buffer[MAX_PATH - 1] = '\0';
        result = buffer;
    }
    RegCloseKey(key);
    return result;
}

// The shell's older call gives the folder only when it exists.
CString CVariant::GetSpecialFolderLocationOld(int csidl) {
    char path[MAX_PATH] = "";
    if (!SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE)) return CString();
    return CString(path);
}

CString CVariant::GetSpecialFolderLocationNew(int csidl) {
    char path[MAX_PATH] = "";
    if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, 0, path))) return CString();
    return CString(path);
}

CString CVariant::GetSpecialFolderLocation(int csidl) {
    CString path = GetSpecialFolderLocationOld(csidl);
    if (path.IsEmpty()) path = GetSpecialFolderLocationNew(csidl);
    return path;
}

CString CVariant::GetSystemLocation() {
    char path[MAX_PATH] = "";
    UINT n = GetSystemDirectoryA(path, MAX_PATH);
    return n && n < MAX_PATH ? CString(path) : CString();
}

void CVariant::EnsureFolderExists(LPCSTR path) {
    if (!path || !*path || GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return;
    CString folder = WithoutFinalBackslash(path);
    int slash = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
    if (slash > 0) {
        CString parent = folder.Left(slash);
        // A bare drive ("C:") is never created.
        if (!(parent.GetLength() == 2 && parent[1] == ':')) EnsureFolderExists(parent);
    }
    CreateDirectoryA(folder, nullptr);
}

CString CVariant::LegacyDictAndContactLocation() {
    CString program = GetExeLocation();
    return IsWriteableDirectory(program) ? program : GetUserLocation();
}

CString CVariant::CompleteFilePath(LPCSTR name, fileType type, BOOL check) {
    CString file(name ? name : "");
    CString folder;
    switch (type) {
        case fileUserData: {
            CString legacy = WithoutFinalBackslash(LegacyDictAndContactLocation());
            CString appData = GetSpecialFolderLocation(CSIDL_APPDATA);
            if (appData.IsEmpty()) {
                folder = legacy;
                break;
            }
            CString current = WithoutFinalBackslash(appData) + "\\Varmel\\" +
                              CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramProductName);
            EnsureFolderExists(current);
            // A file already kept in the old place stays there; new files
            // go to the per-user folder.
            if (_access(current + "\\" + file, 6) == 0) folder = current;
            else if (_access(legacy + "\\" + file, 6) == 0) folder = legacy;
            else folder = current;
            break;
        }
        case fileDownload: {
            folder = CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramTempFolder);
            if (!EndsInSeparator(folder)) folder += "\\";
            folder += "Download";
            EnsureFolderExists(folder);
            break;
        }
        case fileTemp: {
            char temp[MAX_PATH] = "";
            GetTempPathA(MAX_PATH, temp);
            folder = temp;
            break;
        }
        default: folder = GetExeLocation(); break;
    }
    folder = WithoutFinalBackslash(folder);
    EnsureFolderExists(folder);
    CString path = folder + "\\" + file;
    if (check && GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        WarnAboutFile(IDS_ENV_REQUIRED_FILE_MISSING, path);
        AfxThrowFileException(CFileException::fileNotFound, -1, path);
    }
    return path;
}

CString CVariant::GetVolumeLabel(LPCSTR root) {
    char name[200] = "";
    if (!GetVolumeInformationA(root, name, sizeof name, nullptr, nullptr, nullptr, nullptr, 0)) return CString();
    return CString(name);
}

BOOL CVariant::IsWin32() { return TRUE; }

BOOL CVariant::IsWinNT() { return (GetVersion() & 0x80000000u) == 0; }

BOOL CVariant::IsMAPIAvailable() {
    if (GetProfileIntA("MAIL", "MAPI", 0) == 0) return FALSE;
    char path[MAX_PATH] = "";
    return SearchPathA(nullptr, "MAPI32.DLL", nullptr, MAX_PATH, path, nullptr) != 0;
}

BOOL CVariant::IsFileAssociationAvailable(LPCSTR fileTypeName) {
    if (!fileTypeName || !*fileTypeName) return FALSE;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, fileTypeName, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
    RegCloseKey(key);
    return TRUE;
}

BOOL CVariant::IsActiveAccessibiltyInstalled() {
    HMODULE library = LoadLibraryA("oleacc.dll");
    if (!library) return FALSE;
    VS_FIXEDFILEINFO info{};
    BOOL installed = GetModuleFixedFileVersion(&info, library) && HIWORD(info.dwFileVersionMS) >= 4;
    FreeLibrary(library);
    return installed;
}

BOOL CVariant::IsFeatureEnabled(feature f) {
    const bool standard = CMsiInterface::GetMsiInterface().GetProductFlavor() == CMsiInterface::flavorStandard;
    switch (static_cast<int>(f)) {
        case 0:
        case 1:
        case 10:
        case 21:
        case 22:
        case 23:
        case 24:
        case 26:
        case 38:
        case 40:
        case 41:
        case 42:
        case 43: return standard;
        case 2:
        case 3:
        case 6:
        case 7:
        case 8:
        case 9:
        case 11:
        case 12:
        case 13:
        case 15:
        case 16:
        case 28:
        case 32:
        case 33:
        case 36:
        case 37: return TRUE;
        case 14:
        case 18:
        case 19:
        case 25:
        case 29:
        case 30: return FALSE;
        case 4: return standard && !CPolicyReader::IsPolicyOn(CPolicyReader::DisableInternetFeatures);
        case 5: return !CPolicyReader::IsPolicyOn(CPolicyReader::DisableSendMail);
        case 17: return HasEnoughDisplayColors();
        case 20: return !CPolicyReader::IsPolicyOn(CPolicyReader::DisableEnvelopes);
        case 27: return !standard;
        case 31: return IsMAPIAvailable();
        case 34: return !CPolicyReader::IsPolicyOn(CPolicyReader::DisablePassword);
        case 35: return IsActiveAccessibiltyInstalled();
        case 39: return !CPolicyReader::IsPolicyOn(CPolicyReader::DisableInternetFeatures);
        case 44: return standard && !CPolicyReader::IsPolicyOn(CPolicyReader::DisableJobApp);
        case 45: return standard && !CPolicyReader::IsPolicyOn(CPolicyReader::DisableiPhone);
        default: return FALSE;
    }
}

// ---------------------------------------------------------------------------
// Policies.

BOOL CPolicyReader::IsPolicyOn(NAME name) { return IsPolicyOn(typeUserMachine, name); }

BOOL CPolicyReader::GetPolicy(NAME name, int* value) { return GetPolicy(typeUserMachine, name, value); }

BOOL CPolicyReader::GetPolicy(NAME name, CString* value) { return GetPolicy(typeUserMachine, name, value); }

BOOL CPolicyReader::IsPolicyOn(TYPE type, NAME name) {
    int value = 0;
    return GetPolicy(type, name, &value) && value != 0;
}

BOOL CPolicyReader::GetPolicy(TYPE type, NAME name, int* value) {
    if (value) *value = 0;
    CString text;
    if (!GetPolicy(type, name, &text)) return FALSE;
    int number = 0;
    if (value && std::sscanf(text, "%d", &number) == 1) *value = number;
    return TRUE;
}

BOOL CPolicyReader::GetPolicy(TYPE type, NAME name, CString* value) {
    if (type == typeUserMachine) return GetPolicy(typeUser, name, value) || GetPolicy(typeMachine, name, value);
    if (value) value->Empty();
    if (type != typeMachine && type != typeUser) return FALSE;
    CString valueName = GetNameAsString(name);
    if (valueName.IsEmpty()) return FALSE;
    HKEY key = nullptr;
    if (RegOpenKeyExA(type == typeMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, GetPolicyKey("options"), 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    char buffer[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    DWORD kind = 0;
    LONG result = RegQueryValueExA(key, valueName, nullptr, &kind, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (kind != REG_SZ && kind != REG_EXPAND_SZ)) return FALSE;
    // A non-empty value must carry its terminating zero.
    if (size > 0 && buffer[size - 1] != '\0') return FALSE;
    if (value) *value = CString(buffer);
    return TRUE;
}

CString CPolicyReader::GetNameAsString(NAME name) {
    static const struct {
        NAME name;
        const char* text;
    } kNames[] = {
        {DefaultFolder, "DefaultFolder"},     {DisableSendMail, "DisableSendMail"},
        {DisableInternetFeatures, "DisableInternetFeatures"}, {DisablePassword, "DisablePassword"},
        {NoRecentDocsHistory, "NoRecentDocsHistory"}, {DisableEnvelopes, "DisableEnvelopes"},
        {DisableiPhone, "DisableiPhone"},     {DisableJobApp, "DisableJobApp"},
    };
    for (const auto& entry : kNames) {
        if (entry.name == name) return entry.text;
    }
    return CString();
}

CString CPolicyReader::GetPolicyKey(LPCSTR section) { return ProgramKeyPath("Software\\Policies", section); }
