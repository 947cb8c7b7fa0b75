// SHGetFolderPath and SHGetSpecialFolderPath: the special folders as the
// user's XDG folders (see shlobj.h for the whole map).
#include <shlobj.h>
#include <platform/kernel/KernelObject.h>
#include <platform/text.h>

#include "UserFolders.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

using namespace platform::kernel;

std::string ProgramFiles() { return DataHomeFolder() + "/cvdesk/Program Files"; }

// The host path of a special folder; nothing for a virtual or unknown one.
// `current` is false for SHGFP_TYPE_DEFAULT: the XDG user folders then give
// their default place rather than the one user-dirs.dirs names.
std::optional<std::string> FolderPath(int csidl, bool current) {
    auto user = [&](const char* name, const char* fallback) {
        return current ? XdgUserFolder(name, fallback) : HomeFolder() + "/" + fallback;
    };
    switch (csidl) {
    case CSIDL_PERSONAL:
    case 0x000c:  // the "My Documents" folder as the desktop shows it
        return user("DOCUMENTS", "Documents");
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
    case CSIDL_COMMON_DESKTOPDIRECTORY: return user("DESKTOP", "Desktop");
    case CSIDL_TEMPLATES:
    case CSIDL_COMMON_TEMPLATES: return user("TEMPLATES", "Templates");
    case CSIDL_MYMUSIC:
    case CSIDL_COMMON_MUSIC: return user("MUSIC", "Music");
    case CSIDL_MYPICTURES:
    case CSIDL_COMMON_PICTURES: return user("PICTURES", "Pictures");
    case CSIDL_MYVIDEO:
    case CSIDL_COMMON_VIDEO: return user("VIDEOS", "Videos");
    case CSIDL_COMMON_DOCUMENTS: return user("PUBLICSHARE", "Public");
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA: return DataHomeFolder();
    case CSIDL_COMMON_APPDATA: return DataHomeFolder() + "/cvdesk/common";
    case CSIDL_INTERNET_CACHE: return CacheHomeFolder();
    case CSIDL_COOKIES: return DataHomeFolder() + "/cvdesk/Cookies";
    case CSIDL_HISTORY: return DataHomeFolder() + "/cvdesk/History";
    case CSIDL_FAVORITES:
    case CSIDL_COMMON_FAVORITES: return DataHomeFolder() + "/cvdesk/Favorites";
    case CSIDL_FONTS: return DataHomeFolder() + "/fonts";
    case CSIDL_PROGRAMS:
    case CSIDL_STARTMENU:
    case CSIDL_COMMON_PROGRAMS:
    case CSIDL_COMMON_STARTMENU: return DataHomeFolder() + "/applications";
    case CSIDL_STARTUP:
    case CSIDL_COMMON_STARTUP: return ConfigHomeFolder() + "/autostart";
    case CSIDL_PROFILE: return HomeFolder();
    case CSIDL_WINDOWS: return WindowsFolder();
    case CSIDL_SYSTEM:
    case CSIDL_SYSTEMX86: return WindowsFolder() + "/system32";
    case CSIDL_PROGRAM_FILES:
    case CSIDL_PROGRAM_FILESX86: return ProgramFiles();
    case CSIDL_PROGRAM_FILES_COMMON:
    case CSIDL_PROGRAM_FILES_COMMONX86: return ProgramFiles() + "/Common Files";
    default: return std::nullopt;
    }
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

extern "C" HRESULT WINAPI SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD dwFlags, LPSTR pszPath) {
    if (!pszPath || (dwFlags != SHGFP_TYPE_CURRENT && dwFlags != SHGFP_TYPE_DEFAULT)) return E_INVALIDARG;
    pszPath[0] = '\0';
    std::optional<std::string> host = FolderPath(csidl & ~CSIDL_FLAG_MASK, dwFlags == SHGFP_TYPE_CURRENT);
    if (!host) return E_INVALIDARG;
    std::string path = platform::AnsiPathFromHost(*host);
    if (path.size() >= MAX_PATH) return E_FAIL;
    if (csidl & CSIDL_FLAG_CREATE) {
        if (!CreateFolderTree(*host)) return HRESULT_FROM_WIN32(ErrorFromErrno(errno));
    }
    std::memcpy(pszPath, path.c_str(), path.size() + 1);
    // The ANSI form reports a folder that does not exist as S_FALSE.
    if (!(csidl & CSIDL_FLAG_DONT_VERIFY) && !IsFolder(*host)) return S_FALSE;
    return S_OK;
}

extern "C" BOOL WINAPI SHGetSpecialFolderPathA(HWND hwnd, LPSTR pszPath, int csidl, BOOL fCreate) {
    HRESULT hr = SHGetFolderPathA(hwnd, csidl | (fCreate ? CSIDL_FLAG_CREATE : 0), nullptr, SHGFP_TYPE_CURRENT, pszPath);
    return hr == S_OK ? TRUE : FALSE;
}
