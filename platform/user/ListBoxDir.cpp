// LB_DIR (and CB_DIR through it): the names of the files of a folder that
// match a wildcard, found with FindFirstFile, chosen by their DDL_
// attributes.  Folders are listed as "[name]".  There are no drive letters
// on this system, so DDL_DRIVES adds nothing.
#include "ListBoxState.h"

#include <string>

namespace platform::user::listbox {
namespace {

// Whether a file of `attrs` is listed for the DDL_ flags `want`.
bool Wanted(DWORD attrs, UINT want) {
    if (attrs & FILE_ATTRIBUTE_DIRECTORY) return (want & DDL_DIRECTORY) != 0;
    const DWORD special = attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                   FILE_ATTRIBUTE_ARCHIVE);
    const UINT kinds = want & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE);
    // DDL_EXCLUSIVE lists only files with one of the attributes asked for.
    if (want & DDL_EXCLUSIVE) return (special & kinds) != 0;
    // Otherwise read-write files (archived or not) are always listed, the
    // others when one of their attributes is asked for.
    if (!(special & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) return true;
    const DWORD restricting = special & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // A hidden or system file needs its own flag; a read-only one DDL_READONLY.
    return (restricting & ~static_cast<DWORD>(kinds)) == 0;
}

}  // namespace

LRESULT AddDirectory(HWND hwnd, UINT attributes, const char* spec) {
    const std::string pattern = spec && *spec ? spec : "*.*";
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return LB_ERR;
    LRESULT last = LB_ERR;
    do {
        const std::string name = found.cFileName;
        if (name == ".") continue;
        if (!Wanted(found.dwFileAttributes, attributes)) continue;
        const std::string shown = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "[" + name + "]" : name;
        const LRESULT at = SendMessageA(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        if (at == LB_ERRSPACE) {
            last = LB_ERRSPACE;
            break;
        }
        if (at >= 0) last = at;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return last;
}

}  // namespace platform::user::listbox
