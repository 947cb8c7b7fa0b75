// The user's folders as Linux names them: home, the XDG base folders, the
// XDG user folders and the Windows folder that stands in for C:\Windows.
// All paths are host paths (UTF-8, '/').  Internal to the kernel; the two
// the profile functions use are exported for the profile fuzz target, which
// compiles those functions in again.
#pragma once
#include <platform/export.h>
#include <string>
#include <string_view>

namespace platform::kernel {

std::string HomeFolder();
// $XDG_DATA_HOME, $XDG_CONFIG_HOME, $XDG_CACHE_HOME or their defaults under
// the home folder (~/.local/share, ~/.config, ~/.cache).
std::string DataHomeFolder();
std::string ConfigHomeFolder();
std::string CacheHomeFolder();
// A user folder of $XDG_CONFIG_HOME/user-dirs.dirs ("DOCUMENTS" reads
// XDG_DOCUMENTS_DIR), or $HOME/<fallback> when the file does not name it.
std::string XdgUserFolder(std::string_view name, std::string_view fallback);
// $CVDESK_WINDOWS_DIR, else $XDG_DATA_HOME/cvdesk/windows.
PLATFORM_API std::string WindowsFolder();
// Creates `path` and every missing folder above it; false with errno set.
PLATFORM_API bool CreateFolderTree(const std::string& path);

}  // namespace platform::kernel
