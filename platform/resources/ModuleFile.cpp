// Matching the program's module names against the files the loader loaded.
#include "ModuleFile.h"

#include "ModuleAddress.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <optional>

namespace platform::resources {
namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 0x7F can be in a plain char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The directory part with its trailing '/', or "" for a bare name.
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Resolves links and ".." so that two spellings of one file compare equal. A path that doesn't
// exist gives nullopt.
std::optional<std::string> RealPath(const std::string& path) {
    if (path.empty()) return std::nullopt;
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
    return std::string(buffer);
}

// stat follows links, so a link to a regular file counts, while a directory doesn't.
bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test comes first because the subtraction would wrap around for a string shorter
    // than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The base name without its Windows extension, case kept: "KvImg.dll" gives
// "KvImg".
std::string WindowsStem(const std::string& path) {
    std::string base = BaseName(path);
    // The comparison ignores case but the cut is made in the original, so "KvImg.DLL" also gives
    // "KvImg". Both extensions are four characters long.
    for (const char* ext : {".dll", ".exe"})
        if (EndsWith(Lower(base), ext)) return base.substr(0, base.size() - 4);
    return base;
}

}  // namespace

std::string ModuleStem(const std::string& path) {
    std::string stem = Lower(BaseName(path));
    // "name.so.1.2" and "name.so" lose their suffix; so do ".dll" and ".exe".
    size_t so = stem.find(".so");
    // ".so" must end the name or be followed by a dot, so "my.sound" keeps its name.
    // "libKvImg.so.1.2" becomes "libkvimg" here and "kvimg" once the prefix goes.
    if (so != std::string::npos && (so + 3 == stem.size() || stem[so + 3] == '.')) stem.erase(so);
    for (const char* ext : {".dll", ".exe"})
        if (EndsWith(stem, ext)) stem.erase(stem.size() - 4);
    // A file called just "lib" keeps its name, since the stem would otherwise be empty.
    if (stem.size() > 3 && stem.compare(0, 3, "lib") == 0) stem.erase(0, 3);
    return stem;
}

bool NamesModuleFile(const std::string& requested, const std::string& file) {
    if (requested.empty() || file.empty()) return false;
    // A bare name matches by stem alone, whatever the current directory holds.
    std::string directory = DirectoryOf(requested);
    if (directory.empty()) return ModuleStem(requested) == ModuleStem(file);
    // When both paths exist, the real files decide: two different files with the same stem do not
    // match.
    std::optional<std::string> realFile = RealPath(file);
    if (std::optional<std::string> realRequested = RealPath(requested); realRequested && realFile)
        return *realRequested == *realFile;
    // A Windows name often has no file of its own. "/opt/app/lib/KvImg.dll" still names
    // "/opt/app/lib/libKvImg.so", because the stems and the real directories agree.
    if (ModuleStem(requested) != ModuleStem(file)) return false;
    std::optional<std::string> realDirectory = RealPath(directory);
    std::optional<std::string> fileDirectory = RealPath(DirectoryOf(realFile ? *realFile : file));
    return realDirectory && fileDirectory && *realDirectory == *fileDirectory;
}

// Builds the list of directories first, then tries three file names in each. The order of both
// decides which candidate comes first.
std::vector<std::string> ModuleFileCandidates(const std::string& requested) {
    std::vector<std::string> directories;
    std::string directory = DirectoryOf(requested);
    if (!directory.empty()) {
        directories.push_back(directory);
    } else {
        std::string program = DirectoryOf(ModuleFileName(ProgramModule()));
        if (!program.empty()) {
            directories.push_back(program);
            directories.push_back(program + "../lib/");
        }
        // The address of a function in this library leads to the library's own file.
        std::string self = DirectoryOf(ModuleFileName(ModuleContaining(reinterpret_cast<const void*>(&ModuleStem))));
        if (!self.empty()) directories.push_back(self);
        // The folders the module loader also searches.
        if (const char* extra = std::getenv("CVDESK_MODULE_PATH")) {
            std::string list = extra;
            // Splits at colons and skips empty parts: "a::b" gives "a/" and "b/". Without a
            // further colon, min turns npos into the list's size, and the next start lies past the
            // end.
            for (size_t start = 0; start <= list.size();) {
                size_t colon = std::min(list.find(':', start), list.size());
                if (colon > start) directories.push_back(list.substr(start, colon - start) + "/");
                start = colon + 1;
            }
        }
        directories.push_back("./");
    }
    // The case is kept because file names on the host may depend on it; ModuleStem would fold it.
    const std::string stem = WindowsStem(requested);
    std::vector<std::string> candidates;
    auto add = [&](const std::string& path) {
        if (!IsRegularFile(path)) return;
        // The same file reached through another directory or a link is listed once, under the path
        // found first.
        for (const std::string& known : candidates)
            if (RealPath(known) == RealPath(path)) return;
        candidates.push_back(path);
    };
    for (const std::string& dir : directories) {
        add(dir + BaseName(requested));
        add(dir + "lib" + stem + ".so");
        add(dir + stem + ".so");
    }
    return candidates;
}

}  // namespace platform::resources
