// The 16-bit-era file functions: OpenFile and _lopen, _lcreat, _lread,
// _lwrite, _hread, _hwrite, _llseek and _lclose.  They work on the same file
// handles as CreateFile; an HFILE holds the handle's value.
#include <platform/kernel/files.h>

#include <cstring>
#include <ctime>
#include <string>

namespace {

HANDLE ToHandle(HFILE file) { return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file)); }
HFILE ToHFile(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? HFILE_ERROR : static_cast<HFILE>(reinterpret_cast<INT_PTR>(handle));
}

DWORD AccessOf(UINT style) {
    switch (style & 0x3) {
    case OF_WRITE: return GENERIC_WRITE;
    case OF_READWRITE: return GENERIC_READ | GENERIC_WRITE;
    default: return GENERIC_READ;
    }
}

// Compatibility mode and deny-none share everything.
DWORD ShareOf(UINT style) {
    switch (style & 0x70) {
    case OF_SHARE_EXCLUSIVE: return 0;
    case OF_SHARE_DENY_WRITE: return FILE_SHARE_READ;
    case OF_SHARE_DENY_READ: return FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    }
}

bool HasFolder(const char* name) {
    return std::strchr(name, '\\') || std::strchr(name, '/') || (name[0] && name[1] == ':');
}

// The file's last-write time as MS-DOS date and time words, in local time.
bool DosDateTime(HANDLE file, WORD& date, WORD& time) {
    FILETIME written;
    if (!GetFileTime(file, nullptr, nullptr, &written)) return false;
    ULONGLONG ticks = (static_cast<ULONGLONG>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    time_t seconds = static_cast<time_t>(ticks / 10000000ULL) - 11644473600LL;
    struct tm local;
    if (!localtime_r(&seconds, &local)) return false;
    int year = local.tm_year + 1900 - 1980;
    if (year < 0) year = 0;
    date = static_cast<WORD>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    time = static_cast<WORD>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return true;
}

HFILE Failed(LPOFSTRUCT of) {
    of->nErrCode = static_cast<WORD>(GetLastError());
    return HFILE_ERROR;
}

}  // namespace

// OF_PROMPT would show a dialog; the layer has none to show, so a missing
// file fails as it does without the flag.  OF_CANCEL is ignored, as
// documented.
extern "C" HFILE WINAPI OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT uStyle) {
    if (!lpReOpenBuff || (!lpFileName && !(uStyle & OF_REOPEN))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    OFSTRUCT& of = *lpReOpenBuff;
    std::string name = (uStyle & OF_REOPEN) ? std::string(of.szPathName, strnlen(of.szPathName, OFS_MAXPATHNAME))
                                            : std::string(lpFileName);
    const WORD savedDate = of.Reserved1;
    const WORD savedTime = of.Reserved2;
    of.cBytes = sizeof(OFSTRUCT);
    of.fFixedDisk = 1;
    of.nErrCode = 0;

    // A bare name is looked for along the search path, except for a file
    // to be created, which goes in the current folder.
    char full[MAX_PATH];
    DWORD length = 0;
    if (!HasFolder(name.c_str()) && !(uStyle & OF_CREATE))
        length = SearchPathA(nullptr, name.c_str(), nullptr, MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH) length = GetFullPathNameA(name.c_str(), MAX_PATH, full, nullptr);
    if (length == 0) return Failed(&of);
    if (length >= OFS_MAXPATHNAME) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return Failed(&of);
    }
    std::memcpy(of.szPathName, full, length + 1);
    if (uStyle & OF_PARSE) return 0;

    if (uStyle & OF_DELETE) {
        if (!DeleteFileA(full)) return Failed(&of);
        return 1;
    }
    HANDLE file = CreateFileA(full, AccessOf(uStyle), ShareOf(uStyle), nullptr,
                              (uStyle & OF_CREATE) ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Failed(&of);
    WORD date = 0, time = 0;
    DosDateTime(file, date, time);
    if ((uStyle & OF_VERIFY) && (date != savedDate || time != savedTime)) {
        // The file changed since the structure was filled.
        CloseHandle(file);
        SetLastError(ERROR_FILE_INVALID);
        return Failed(&of);
    }
    of.Reserved1 = date;
    of.Reserved2 = time;
    HFILE result = ToHFile(file);
    if (uStyle & OF_EXIST) CloseHandle(file);
    return result;
}

extern "C" HFILE WINAPI _lopen(LPCSTR lpPathName, int iReadWrite) {
    return ToHFile(CreateFileA(lpPathName, AccessOf(static_cast<UINT>(iReadWrite)),
                               ShareOf(static_cast<UINT>(iReadWrite)), nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr));
}

// iAttribute: 0 normal, 1 read-only, 2 hidden, 4 system (the last two have
// no counterpart here).  The file is created or emptied and opened to read
// and write.
extern "C" HFILE WINAPI _lcreat(LPCSTR lpPathName, int iAttribute) {
    DWORD attributes = (iAttribute & 1) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    return ToHFile(CreateFileA(lpPathName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               CREATE_ALWAYS, attributes, nullptr));
}

extern "C" UINT WINAPI _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes) {
    DWORD read = 0;
    if (!ReadFile(ToHandle(hFile), lpBuffer, uBytes, &read, nullptr)) return static_cast<UINT>(HFILE_ERROR);
    return read;
}

extern "C" LONG WINAPI _hread(HFILE hFile, LPVOID lpBuffer, LONG lBytes) {
    if (lBytes < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    return static_cast<LONG>(_lread(hFile, lpBuffer, static_cast<UINT>(lBytes)));
}

// Writing zero bytes cuts the file at the file pointer, as MS-DOS did.
extern "C" UINT WINAPI _lwrite(HFILE hFile, LPCSTR lpBuffer, UINT uBytes) {
    if (uBytes == 0) return SetEndOfFile(ToHandle(hFile)) ? 0 : static_cast<UINT>(HFILE_ERROR);
    DWORD written = 0;
    if (!WriteFile(ToHandle(hFile), lpBuffer, uBytes, &written, nullptr)) return static_cast<UINT>(HFILE_ERROR);
    return written;
}

extern "C" LONG WINAPI _hwrite(HFILE hFile, LPCSTR lpBuffer, LONG lBytes) {
    if (lBytes < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    return static_cast<LONG>(_lwrite(hFile, lpBuffer, static_cast<UINT>(lBytes)));
}

extern "C" LONG WINAPI _llseek(HFILE hFile, LONG lOffset, int iOrigin) {
    DWORD position = SetFilePointer(ToHandle(hFile), lOffset, nullptr, static_cast<DWORD>(iOrigin));
    if (position == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return HFILE_ERROR;
    return static_cast<LONG>(position);
}

extern "C" HFILE WINAPI _lclose(HFILE hFile) { return CloseHandle(ToHandle(hFile)) ? 0 : HFILE_ERROR; }
