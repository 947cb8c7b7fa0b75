#include "PathUtils.h"

namespace {

void Assign(CString* out, const char* text) {
    if (out)
        *out = text;
}

// A new file can be made in the folder: a probe file of the system's
// choosing is created there and deleted again.
BOOL FolderAcceptsNewFile(const CString& folder) {
    // A path without a folder names a file in the current folder.
    CString probe = MakeUniqueFileName(folder.IsEmpty() ? CString(".") : folder, "_", 0);
    return !probe.IsEmpty() && ::DeleteFileA(probe);
}

}  // namespace

void SplitPath(LPCSTR path, CString* drive, CString* folder, CString* name, CString* extension) {
    char d[_MAX_DRIVE] = "", dir[_MAX_DIR] = "", fname[_MAX_FNAME] = "", ext[_MAX_EXT] = "";
    _splitpath(path ? path : "", d, dir, fname, ext);
    Assign(drive, d);
    Assign(folder, dir);
    Assign(name, fname);
    Assign(extension, ext);
}

CString MakePath(LPCSTR drive, LPCSTR folder, LPCSTR name, LPCSTR extension) {
    char path[_MAX_PATH] = "";
    _makepath(path, drive, folder, name, extension);
    return CString(path);
}

CString GetFolderOfPath(LPCSTR path) {
    CString drive, folder;
    SplitPath(path, &drive, &folder, nullptr, nullptr);
    return MakePath(drive, folder, nullptr, nullptr);
}

CString GetTempFolder() {
    char path[MAX_PATH + 1] = "";
    DWORD n = ::GetTempPathA(sizeof(path), path);
    return n == 0 || n > MAX_PATH ? CString() : CString(path);
}

CString MakeUniqueFileName(LPCSTR folder, LPCSTR prefix, UINT unique) {
    char path[MAX_PATH] = "";
    if (!::GetTempFileNameA(folder, prefix, unique, path))
        return CString();
    return CString(path);
}

BOOL CanCreateFile(LPCSTR path) {
    if (!path || !*path)
        return FALSE;
    CString folder = GetFolderOfPath(path);
    DWORD attributes = ::GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // The user's file stays where and as it is: it is opened for
        // writing without truncation and closed at once, and the folder is
        // asked separately whether it takes a new file, as writing the
        // output through a fresh file would need.
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return FALSE;
        HANDLE file = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return FALSE;
        ::CloseHandle(file);
        return FolderAcceptsNewFile(folder);
    }
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    file.Close();
    return ::DeleteFileA(path);
}
