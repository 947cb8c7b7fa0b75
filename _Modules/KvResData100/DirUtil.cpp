// The shell's folder picker and the folder utilities.
#include "RegistryUtil2.h"

#include <afxwin.h>
#include <shlobj.h>

CString CBrowseForFolder::Browse(CWnd* parent, LPCSTR title) {
    char name[MAX_PATH] = "";
    BROWSEINFOA info{};
    info.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
    info.pidlRoot = nullptr;
    info.pszDisplayName = name;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = nullptr;
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    if (!item) return CString();
    char path[MAX_PATH] = "";
    CString result;
    if (SHGetPathFromIDListA(item, path)) result = path;
    ILFree(item);
    return result;
}

void CKvDirUtil::DeleteDirectoryRecursively(LPCSTR path) {
    if (!path || !*path) return;
    CString folder(path);
    while (folder.GetLength() > 1 && (folder.Right(1) == "\\" || folder.Right(1) == "/"))
        folder = folder.Left(folder.GetLength() - 1);
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(folder + "\\*.*", &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            CString name(found.cFileName);
            if (name == "." || name == "..") continue;
            CString child = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) DeleteDirectoryRecursively(child);
            else DeleteFileA(child);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder);
}

CKvDirUtil::DRIVE_TYPE CKvDirUtil::GetDriveTypeEx(int drive) {
    if (drive < 0 || drive >= 26) return driveNone;
    CString root;
    root.Format("%c:\\", 'A' + drive);
    switch (GetDriveTypeA(root)) {
        case DRIVE_REMOVABLE: return driveRemovable;
        case DRIVE_FIXED: return driveFixed;
        case DRIVE_REMOTE: return driveNetwork;
        case DRIVE_CDROM: return driveCDROM;
        case DRIVE_RAMDISK: return driveRAMDisk;
        default: return driveNone;
    }
}

CString CKvDirUtil::GetParentFolder(LPCSTR path) {
    char drive[_MAX_DRIVE] = "";
    char dir[_MAX_DIR] = "";
    _splitpath(path ? path : "", drive, dir, nullptr, nullptr);
    CString folder = CString(drive) + dir;
    if (!folder.IsEmpty() && folder.Right(1) != "\\" && folder.Right(1) != "/") folder += "\\";
    return folder;
}
