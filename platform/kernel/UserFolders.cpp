// The user's folders, found the way the XDG base-directory and user-dirs
// conventions describe.
#include "UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::kernel {
namespace {

// An unset or empty variable gives the fallback as well, since the first character of an empty
// value is the terminating NUL, not '/'.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // The XDG conventions ignore relative values.
    return v && v[0] == '/' ? std::string(v) : fallback;
}

// "/home/a//" becomes "/home/a", while "/" stays whole because the loop stops at one character.
std::string StripTrailingSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

}  // namespace

std::string HomeFolder() {
    if (const char* h = std::getenv("HOME"); h && *h) return StripTrailingSlashes(h);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return StripTrailingSlashes(pw->pw_dir);
    return "/";
}

std::string DataHomeFolder() { return StripTrailingSlashes(EnvOr("XDG_DATA_HOME", HomeFolder() + "/.local/share")); }
std::string ConfigHomeFolder() { return StripTrailingSlashes(EnvOr("XDG_CONFIG_HOME", HomeFolder() + "/.config")); }
std::string CacheHomeFolder() { return StripTrailingSlashes(EnvOr("XDG_CACHE_HOME", HomeFolder() + "/.cache")); }

std::string XdgUserFolder(std::string_view name, std::string_view fallback) {
    std::string home = HomeFolder();
    std::string wanted = "XDG_" + std::string(name) + "_DIR";
    std::ifstream in(ConfigHomeFolder() + "/user-dirs.dirs");
    std::string line, found;
    // Lines read XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path in
    // quotes; '#' starts a comment.  The last assignment wins.
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        size_t eq = line.find('=', start);
        // The name must match exactly up to the '=', so a blank before the '=' makes the line
        // count as a different name.
        if (eq == std::string::npos || line.substr(start, eq - start) != wanted) continue;
        std::string value = line.substr(eq + 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t')) value.pop_back();
        // The size test keeps a lone quote from passing as both the opening and the closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        std::string path;
        // A backslash yields the character after it unchanged; one at the very end is kept as it
        // is.
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) path += value[++i];
            else path += value[i];
        }
        // The check on path[5] keeps "$HOMEWORK/x" from being expanded. With home "/home/a",
        // "$HOME/Music" becomes "/home/a/Music".
        if (path.rfind("$HOME", 0) == 0 && (path.size() == 5 || path[5] == '/')) path = home + path.substr(5);
        // A relative value is skipped and leaves an earlier valid assignment in force.
        if (!path.empty() && path[0] == '/') found = StripTrailingSlashes(path);
    }
    if (!found.empty()) return found;
    return home + "/" + std::string(fallback);
}

std::string WindowsFolder() {
    if (const char* w = std::getenv("CVDESK_WINDOWS_DIR"); w && *w) return StripTrailingSlashes(w);
    return DataHomeFolder() + "/cvdesk/windows";
}

// Works from the deepest folder upwards by recursion: for "/a/b/c" with only "/a" present, the
// inner call makes "/a/b" before this one makes "/a/b/c".
bool CreateFolderTree(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    size_t slash = path.find_last_of('/');
    // The slash > 0 test ends the recursion below the root, and a relative name without a slash
    // goes straight to mkdir.
    if (slash != std::string::npos && slash > 0 && !CreateFolderTree(path.substr(0, slash))) return false;
    // EEXIST covers a folder that someone else created after the stat above.
    if (mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) return true;
    return false;
}

}  // namespace platform::kernel
