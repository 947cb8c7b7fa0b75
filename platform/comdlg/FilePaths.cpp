// Path handling of the file dialogs and the folder browser.
#include "FilePaths.h"

#include <vector>

namespace platform::comdlg {

// Works on paths as text with `/` between the names, and asks the system only about attributes and
// the current directory. NormalPath is the base: the functions that resolve a path, split it or
// fetch the current folder pass through it, so they return one common form. WithSeparator converts
// that form for output.
std::string NormalPath(const std::string& path) {
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    const bool absolute = !p.empty() && p[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(start, end - start);
        if (part == "..") {
            // A ".." removes the name before it; above the root it vanishes, but in a relative
            // path it stays. "/a/../../b" gives "/b", while "a/../../b" gives "../b".
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += parts[i];
    }
    // A path that cancels out, such as "a/..", becomes "." because an empty string would name no
    // folder.
    if (out.empty()) return std::string(1, '.');
    return out;
}

bool IsAbsolutePath(const std::string& path) { return !path.empty() && (path[0] == '/' || path[0] == '\\'); }

std::string ResolvePath(const std::string& folder, const std::string& name) {
    if (IsAbsolutePath(name)) return NormalPath(name);
    return NormalPath(folder + "/" + name);
}

std::string ParentFolder(const std::string& path) {
    std::string p = NormalPath(path);
    size_t slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    // The parent of "/a" is "/", and "/" is its own parent.
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

std::string LastName(const std::string& path) {
    std::string p = NormalPath(path);
    if (p == "/") return {};
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string ExtensionOf(const std::string& name) {
    size_t dot = name.rfind('.');
    size_t slash = name.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "a.b/c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return name.substr(dot + 1);
}

bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    // The failure value has all bits set, the directory bit too, so it must be ruled out first.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string CurrentFolder() {
    char buffer[MAX_PATH * 4] = {};
    DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    // Zero means failure, and a count of at least the buffer size means the path did not fit.
    if (n == 0 || n >= sizeof buffer) return "/";
    return NormalPath(buffer);
}

std::string WithSeparator(const std::string& path, char separator) {
    std::string out = path;
    for (char& c : out)
        if (c == '/' || c == '\\') c = separator;
    return out;
}

}  // namespace platform::comdlg
