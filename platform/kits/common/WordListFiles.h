// Where the kits find the word lists installed on the system, and how they
// read a list's file.  Header only: each kit is its
// own library.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::kits {

// A regular file that this process may read.
inline bool ReadableFile(const std::string& hostPath) {
    struct stat st {};
    return stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(hostPath.c_str(), R_OK) == 0;
}

enum class WordListRead { Ok, Missing, Unreadable };

// The whole of the file at the host path into `content`: Missing when there
// is no such file, Unreadable when it is no regular file, is larger than
// `maxBytes` or cannot be read.
inline WordListRead ReadWordListFile(const std::string& hostPath, off_t maxBytes, std::string& content) {
    struct stat st {};
    if (stat(hostPath.c_str(), &st) != 0) return WordListRead::Missing;
    if (!S_ISREG(st.st_mode) || st.st_size > maxBytes) return WordListRead::Unreadable;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return WordListRead::Unreadable;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) return WordListRead::Unreadable;
    content = buf.str();
    return WordListRead::Ok;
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
