// Path conversion and case-insensitive name resolution for the file functions.
#include "PathText.h"

#include <platform/text.h>

#include <cerrno>
#include <dirent.h>
#include <unistd.h>
#include <vector>
#include <sys/stat.h>
#include <memory>

namespace platform::kernel {
namespace {

// Uses lstat, which does not follow a final symbolic link, so a dangling link counts as existing
// and keeps its spelling.
bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` without regard to case, or ""
// when there is none.
std::string FindEntryIgnoringCase(const std::string& dir, const std::string& name) {
    // An empty `dir` means the name came first in a relative path, so the current folder is
    // listed. A folder that cannot be opened gives the same result as one without a match.
    std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.empty() ? "." : dir.c_str()), closedir);
    if (!d) return {};
    std::u16string wanted = FoldName(name);
    while (dirent* e = readdir(d.get())) {
        std::string_view entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        // readdir promises no order, so among entries that differ only in case the first one
        // listed wins.
        if (FoldName(entry) == wanted) return std::string(entry);
    }
    return {};
}

std::string WideToHost(const char16_t* path) {
    if (!path) return {};
    std::u16string_view p(path);
    // "C:\Data\a.txt" becomes "/Data/a.txt", while "C:a.txt" becomes the relative "a.txt".
    if (p.size() >= 2 && p[1] == u':' && ((p[0] >= u'A' && p[0] <= u'Z') || (p[0] >= u'a' && p[0] <= u'z')))
        p.remove_prefix(2);
    std::string out = Utf16ToUtf8(p);
    // Replacing single bytes after the conversion works because every byte of a multi-byte UTF-8
    // character is 0x80 or above, so none can equal '\'.
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

}  // namespace

std::u16string FoldName(std::string_view utf8Name) {
    std::u16string folded = Utf8ToUtf16(utf8Name);
    for (char16_t& c : folded) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 0x20);
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            c = static_cast<char16_t>(c - 0x20);
        else if (c == 0xFF)
            c = 0x178;
    }
    return folded;
}

std::string ResolveHostPath(std::string path) {
    // An exact match wins before any folder is listed.
    if (path.empty() || Exists(path)) return path;
    // Walk the components: keep each one that exists, replace one that does
    // not by the entry that matches it without regard to case, and stop at
    // the first one that matches nothing (the rest cannot exist either).
    std::string resolved;
    size_t pos = 0;
    if (path[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        std::string component = path.substr(pos, next - pos);
        if (!component.empty()) {
            // `resolved` is empty or ends in '/' here, so no separator is added.
            std::string candidate = resolved + component;
            if (component != "." && component != ".." && !Exists(candidate)) {
                std::string match = FindEntryIgnoringCase(resolved, component);
                // The unmatched rest keeps the caller's spelling, so a new file lands in the
                // existing folder: with only "Data" on disk, "data/New.txt" gives "Data/New.txt".
                if (match.empty()) return resolved + path.substr(pos);
                candidate = resolved + match;
            }
            resolved = candidate;
        }
        if (next < path.size()) resolved += '/';
        pos = next + 1;
    }
    return resolved;
}

std::string CurrentHostDirectory() {
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) {
            // Cuts the unused padding after the terminator that getcwd wrote.
            buffer.resize(std::char_traits<char>::length(buffer.c_str()));
            return buffer;
        }
        // ERANGE means the buffer was too small, so the loop doubles it and retries.
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
}

std::string FullHostPath(std::string_view hostPath) {
    std::string joined;
    if (hostPath.empty() || hostPath[0] != '/') {
        joined = CurrentHostDirectory();
        joined += '/';
    }
    joined += hostPath;
    // Noted before splitting, because the loop drops empty parts and the final separator with
    // them.
    bool trailingSeparator = joined.size() > 1 && joined.back() == '/';
    // These views point into `joined`, which must stay unchanged until `full` is built.
    std::vector<std::string_view> parts;
    std::string_view rest = joined;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string full;
    for (std::string_view part : parts) {
        full += '/';
        full += part;
    }
    // One test covers both cases, so "/a/../" gives "/" and not "//".
    if (full.empty() || trailingSeparator) full += '/';
    return full;
}

// A null path becomes an empty string, which ResolveHostPath returns as it is.
std::string AnsiText::ToHost(const char* path) { return ResolveHostPath(ToHostLiteral(path)); }
std::string AnsiText::ToHostLiteral(const char* path) { return path ? HostPath(path) : std::string(); }
std::string AnsiText::FromHost(std::string_view hostPath) { return AnsiPathFromHost(hostPath); }
std::string AnsiText::FromText(std::string_view utf8) { return Utf8ToAnsi(utf8); }
std::string AnsiText::ToUtf8(const char* text) { return text ? AnsiToUtf8(text) : std::string(); }

std::string WideText::ToHost(const char16_t* path) { return ResolveHostPath(ToHostLiteral(path)); }
std::string WideText::ToHostLiteral(const char16_t* path) { return WideToHost(path); }
std::u16string WideText::FromHost(std::string_view hostPath) { return Utf8ToUtf16(hostPath); }
std::u16string WideText::FromText(std::string_view utf8) { return Utf8ToUtf16(utf8); }
// The null test must come first, since a string view cannot be built from a null pointer.
std::string WideText::ToUtf8(const char16_t* text) { return text ? Utf16ToUtf8(text) : std::string(); }

}  // namespace platform::kernel
