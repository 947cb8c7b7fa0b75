// rundll32 <library>,<entry> [arguments]
//
// Loads a library and calls one of its exported functions, written to be
// called this way:
//   void CALLBACK Entry(HWND window, HINSTANCE instance, LPSTR commandLine, int showCommand)
// The library is a path or a plain module name, with or without extension,
// found the way LoadLibrary finds it.  The entry is looked up by the name
// given (the layer is ANSI, so no wide form is tried).  It receives no owner
// window, the library's own handle, the rest of the command line after the
// "<library>,<entry>" word as the process was given it, and SW_SHOWDEFAULT.
// When the entry returns the library is released and the tool ends with 0.
// Failures are told on standard error; the exit code tells which step
// failed: 1 the command line, 2 loading the library, 3 finding the entry.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

enum ExitCode { kSuccess = 0, kFailArgs = 1, kFailLoad = 2, kFailEntry = 3 };

using RundllEntry = void(CALLBACK*)(HWND, HINSTANCE, LPSTR, int);

// "<library>,<entry>": split at the last comma, since a folder may hold a
// comma and an entry name never does.  Both parts must be there.
bool SplitTarget(const std::string& target, std::string& library, std::string& entry) {
    const size_t comma = target.rfind(',');
    if (comma == std::string::npos) return false;
    library = target.substr(0, comma);
    entry = target.substr(comma + 1);
    return !library.empty() && !entry.empty();
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Past one word of a command line quoted by the usual rules: blanks end a
// word outside quotes, and a quote preceded by an odd number of backslashes
// is a literal one.
const char* SkipWord(const char* p) {
    while (IsBlank(*p)) ++p;
    bool quoted = false;
    size_t backslashes = 0;
    for (; *p != '\0'; ++p) {
        if (*p == '\\') {
            ++backslashes;
            continue;
        }
        if (*p == '"' && backslashes % 2 == 0) quoted = !quoted;
        else if (IsBlank(*p) && !quoted) break;
        backslashes = 0;
    }
    return p;
}

// The process's command line after the program and the target word.
std::string CommandTail() {
    const char* p = SkipWord(SkipWord(::GetCommandLineA()));
    while (IsBlank(*p)) ++p;
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    std::string library;
    std::string entryName;
    if (argc < 2 || !SplitTarget(argv[1], library, entryName)) {
        std::fprintf(stderr, "Usage: rundll32 <library>,<entry> [arguments]\n");
        return kFailArgs;
    }
    HMODULE module = ::LoadLibraryA(library.c_str());
    if (module == nullptr) {
        std::fprintf(stderr, "rundll32: the library %s could not be loaded (error %u).\n", library.c_str(),
                     static_cast<unsigned>(::GetLastError()));
        return kFailLoad;
    }
    auto entry = reinterpret_cast<RundllEntry>(reinterpret_cast<void*>(::GetProcAddress(module, entryName.c_str())));
    if (entry == nullptr) {
        std::fprintf(stderr, "rundll32: the entry %s was not found in %s.\n", entryName.c_str(), library.c_str());
        ::FreeLibrary(module);
        return kFailEntry;
    }
    std::string tail = CommandTail();
    entry(nullptr, module, tail.data(), SW_SHOWDEFAULT);
    ::FreeLibrary(module);
    return kSuccess;
}
