// Where the kits find the word lists installed on the system, and the test
// they put a list's file to before opening it.  Header only: each kit is its
// own library.
#pragma once
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::kits {

// A regular file that this process may read.
inline bool ReadableFile(const std::string& hostPath) {
    struct stat st {};
    return stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(hostPath.c_str(), R_OK) == 0;
}

// The folder that the environment variable names, or `fallback` when it is
// unset or empty.
inline std::string FolderFromEnvironment(const char* variable, const char* fallback) {
    const char* dir = std::getenv(variable);
    return dir && *dir ? dir : fallback;
}

// The folder of the installed spelling dictionaries (name.aff, name.dic).
inline std::string HunspellFolder() { return FolderFromEnvironment("CVDESK_HUNSPELL_DIR", "/usr/share/hunspell"); }

}  // namespace platform::kits
