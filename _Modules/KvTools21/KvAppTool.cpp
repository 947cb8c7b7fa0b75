// Application tool helpers.
#include "KvAppTool.h"

#include <afxext.h>
#include <winreg.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Null and HKEY_CURRENT_USER both go to the CWinApp profile calls, so there the section is a
// profile section name and not a key path under HKEY_CURRENT_USER.
bool UsesAppProfile(HKEY root) { return root == nullptr || root == HKEY_CURRENT_USER; }

// The program file's path split into its drive and folder, and its name.
void SplitExePath(CString& folder, CString& name) {
    // An empty path, which GetExePath returns on failure, splits into empty parts, so folder and
    // name both come out empty.
    const CString path = CKvAppTool::GetExePath();
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(path, drive, dir, fname, ext);
    // _splitpath leaves the colon on the drive, the trailing backslash on the folder and the dot
    // on the extension, so plain joining is enough: C:\Tools\app.exe gives "C:\Tools\" and
    // "app.exe".
    folder = CString(drive) + dir;
    name = CString(fname) + ext;
}

}  // namespace

CDocument* CKvAppTool::GetActiveDocument(CWinApp* app) {
    if (!app || !app->m_pMainWnd) return nullptr;
    CWnd* main = app->m_pMainWnd;
    // The cast below is valid only for a frame window; an application whose main window is a
    // dialog gets null here.
    if (!main->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return nullptr;
    // In an MDI application this yields the active child frame, which holds the document; an SDI
    // frame yields itself.
    CFrameWnd* frame = static_cast<CFrameWnd*>(main)->GetActiveFrame();
    return frame ? frame->GetActiveDocument() : nullptr;
}

CDocTemplate* CKvAppTool::GetActiveDocTemplate(CWinApp* app) {
    CDocument* document = GetActiveDocument(app);
    return document ? document->GetDocTemplate() : nullptr;
}

CString CKvAppTool::GetExePath() {
    char path[MAX_PATH] = "";
    // A null module means the program file of the process, even when this code runs inside a DLL.
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A return equal to the buffer size means the path was cut off, so it counts as a failure
    // instead of passing on a partial path.
    if (n == 0 || n >= MAX_PATH) return CString();
    return CString(path);
}

CString CKvAppTool::GetExeName() {
    CString folder, name;
    SplitExePath(folder, name);
    return name;
}

CString CKvAppTool::GetAppDir() {
    CString folder, name;
    SplitExePath(folder, name);
    return folder;
}

BOOL CKvAppTool::WriteProfileStringA(CWinApp* app, const char* section, const char* entry, const char* value,
                                     HKEY root) {
    if (!app) return FALSE;
    // A null value removes the entry in the application's profile, while the registry branch below
    // stores an empty string for it.
    if (UsesAppProfile(root)) return app->WriteProfileString(section, entry, value);
    HKEY key = nullptr;
    if (RegCreateKeyA(root, section, &key) != ERROR_SUCCESS) return FALSE;
    const char* text = value ? value : "";
    // The size of a REG_SZ value includes the terminating NUL: "abc" is stored as 4 bytes.
    LONG rc = RegSetValueExA(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                             static_cast<DWORD>(std::strlen(text) + 1));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

BOOL CKvAppTool::WriteProfileInt(CWinApp* app, const char* section, const char* entry, int value, HKEY root) {
    if (!app) return FALSE;
    if (UsesAppProfile(root)) return app->WriteProfileInt(section, entry, value);
    HKEY key = nullptr;
    if (RegCreateKeyA(root, section, &key) != ERROR_SUCCESS) return FALSE;
    // The bits are kept as they are: -1 is stored as 0xFFFFFFFF, and GetProfileIntA hands it back
    // as that UINT.
    const DWORD number = static_cast<DWORD>(value);
    LONG rc = RegSetValueExA(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

CString CKvAppTool::GetProfileStringA(CWinApp* app, const char* section, const char* entry, const char* defaultValue,
                                      HKEY root) {
    // Without an application the result is empty, not defaultValue.
    if (!app) return CString();
    if (UsesAppProfile(root)) return app->GetProfileString(section, entry, defaultValue);
    CString result = defaultValue ? defaultValue : "";
    HKEY key = nullptr;
    // Reading opens the key but does not create it, unlike the write methods, so asking for a
    // missing section leaves no trace in the registry.
    if (RegOpenKeyA(root, section, &key) != ERROR_SUCCESS) return result;
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer and only learns the size; the second fetches the bytes. If
    // either fails, result still holds the default.
    if (RegQueryValueExA(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        // One byte more than the value, so that the text always ends.
        std::vector<BYTE> buffer(size + 1, 0);
        // The call takes the room available and overwrites it with the bytes delivered, hence a
        // variable apart from size.
        DWORD got = size;
        if (RegQueryValueExA(key, entry, nullptr, &type, buffer.data(), &got) == ERROR_SUCCESS)
            result = reinterpret_cast<const char*>(buffer.data());
    }
    RegCloseKey(key);
    return result;
}

// A value that is not a 4-byte number leaves the default.
UINT CKvAppTool::GetProfileIntA(CWinApp* app, const char* section, const char* entry, int defaultValue, HKEY root) {
    if (!app) return 0;
    if (UsesAppProfile(root)) return app->GetProfileInt(section, entry, defaultValue);
    UINT result = static_cast<UINT>(defaultValue);
    HKEY key = nullptr;
    if (RegOpenKeyA(root, section, &key) != ERROR_SUCCESS) return result;
    DWORD type = 0;
    DWORD number = 0;
    // On input this is the room in number: a longer value makes the query fail, and a shorter one
    // is caught by the size test.
    DWORD size = sizeof number;
    if (RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&number), &size) == ERROR_SUCCESS &&
        size == sizeof number && (type == REG_DWORD || type == REG_BINARY))
        result = number;
    RegCloseKey(key);
    return result;
}
