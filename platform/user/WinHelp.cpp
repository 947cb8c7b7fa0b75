// WinHelpA: the layer shows no help files.  A request for a file that is
// missing fails as the platform's does when it cannot find the file; a file
// that exists fails as not supported.
#include <windows.h>

#include <string>

extern "C" BOOL WINAPI WinHelpA(HWND, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR) {
    if (uCommand == HELP_QUIT) return TRUE;
    if (!lpszHelp || !*lpszHelp) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // "file.hlp>window" names a secondary window of the file.
    std::string name(lpszHelp);
    if (const size_t window = name.find('>'); window != std::string::npos) name.resize(window);
    char found[MAX_PATH] = {};
    const bool exists = GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES ||
                        SearchPathA(nullptr, name.c_str(), nullptr, MAX_PATH, found, nullptr) != 0;
    SetLastError(exists ? ERROR_NOT_SUPPORTED : ERROR_FILE_NOT_FOUND);
    return FALSE;
}
