// The layer's Windows and system folders: GetWindowsDirectory,
// GetSystemWindowsDirectory and GetSystemDirectory.  Both folders are
// created the first time they are asked for, so that a program can write
// its files there at once.
#include "PathText.h"
#include "UserFolders.h"

#include <platform/kernel/files.h>

namespace platform::kernel {
namespace {

std::string EnsureFolder(std::string folder) {
    CreateFolderTree(folder);
    return folder;
}

template <class T>
UINT WindowsDirectoryT(typename T::Char* buffer, UINT size) {
    return CopyStringOut(T::FromHost(EnsureFolder(WindowsFolder())), buffer, size);
}

template <class T>
UINT SystemDirectoryT(typename T::Char* buffer, UINT size) {
    return CopyStringOut(T::FromHost(EnsureFolder(WindowsFolder() + "/system32")), buffer, size);
}

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;

extern "C" UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) {
    return WindowsDirectoryT<AnsiText>(lpBuffer, uSize);
}
extern "C" UINT WINAPI GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize) {
    return WindowsDirectoryT<WideText>(lpBuffer, uSize);
}
extern "C" UINT WINAPI GetSystemWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) {
    return WindowsDirectoryT<AnsiText>(lpBuffer, uSize);
}
extern "C" UINT WINAPI GetSystemWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize) {
    return WindowsDirectoryT<WideText>(lpBuffer, uSize);
}
extern "C" UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize) {
    return SystemDirectoryT<AnsiText>(lpBuffer, uSize);
}
extern "C" UINT WINAPI GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize) {
    return SystemDirectoryT<WideText>(lpBuffer, uSize);
}
