// Loading modules by name, their handles, file names and exports.
//
// A module's handle is its load address.  The loader keeps the reference
// counts: LoadLibrary opens the library once more, FreeLibrary closes it
// once, and the module unloads when the count reaches zero.
#include "ModuleRegistry.h"
#include "SystemLibraries.h"

#include <platform/text.h>
#include <winbase.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::kernel;

namespace {

// Follows symbolic links, so a link to a library counts, while a folder or a missing path gives
// false and is never handed to dlopen by LoadHostLibrary's tryFile.
bool IsRegularFile(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "/usr/lib/x.so" gives "/usr/lib", "x.so" gives ".", and "/x.so" gives "/" because a slash at
// position 0 is kept instead of leaving an empty string.
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// dlopen treats a string without a slash as a name to search for, so a file found by stat must be
// made absolute to open exactly that file. When the working directory can't be read, the path
// comes back unchanged.
std::string AbsolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    // With a null buffer glibc allocates the result, so it has to be freed here; free accepts the
    // null of a failed call.
    char* cwd = getcwd(nullptr, 0);
    std::string absolute = cwd ? std::string(cwd) + "/" + path : path;
    free(cwd);
    return absolute;
}

bool EndsWithNoCase(const std::string& text, std::string_view ending) {
    // Without this check the start of the comparison below would lie before the text.
    if (text.size() < ending.size()) return false;
    return strncasecmp(text.c_str() + text.size() - ending.size(), ending.data(), ending.size()) == 0;
}

// The name without a platform library ending.
std::string WithoutPlatformExtension(std::string name) {
    // At most one ending goes, in any letter case: "Grid.OCX" becomes "Grid". The case of the rest
    // is kept, since file names on the host are case-sensitive.
    for (std::string_view ending : {".dll", ".ocx"}) {
        if (EndsWithNoCase(name, ending)) {
            name.resize(name.size() - ending.size());
            break;
        }
    }
    return name;
}

// True for "x.so" and for versioned names such as "libx.so.6"; a bare ".so" is too short to count.
// FileNamesFor uses such names as they stand instead of adding a second ending.
bool IsSharedObjectName(const std::string& name) {
    return name.size() > 3 && (name.compare(name.size() - 3, 3, ".so") == 0 || name.find(".so.") != std::string::npos);
}

// The file names a module called `base` may have.
std::vector<std::string> FileNamesFor(const std::string& base) {
    if (IsSharedObjectName(base)) return {base};
    return {base + ".so", "lib" + base + ".so"};
}

// The folders searched for a bare name, in order.
std::vector<std::string> SearchFolders() {
    std::vector<std::string> folders;
    // The program's folder comes first, then the folder of the library holding this very function,
    // then the folders of the environment variable. Duplicates are not removed; they only cost a
    // repeated lookup.
    if (auto program = ModulePath(ProgramBase())) folders.push_back(DirectoryOf(*program));
    if (auto kernel = ModulePath(BaseOfAddress(reinterpret_cast<const void*>(&SearchFolders))))
        folders.push_back(DirectoryOf(*kernel));
    if (const char* extra = getenv("CVDESK_MODULE_PATH")) {
        std::string_view rest(extra);
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            std::string_view folder = rest.substr(0, colon);
            // Empty entries are skipped, so "/a::/b" yields "/a" and "/b".
            if (!folder.empty()) folders.emplace_back(folder);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    return folders;
}

// Turns a dlopen handle into the load address used as the module handle. l_ld points at the
// dynamic section inside the mapped object, so BaseOfAddress finds the same base as for any other
// address in it.
HINSTANCE BaseOfHandle(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
    if (HINSTANCE base = BaseOfAddress(map->l_ld)) return base;
    return nullptr;
}

// Carries the error over a series of attempts: once one file proves to be of the wrong format,
// later files that are merely missing don't reset the error to ERROR_MOD_NOT_FOUND.
struct LoadAttempt {
    DWORD error = ERROR_MOD_NOT_FOUND;

    // Opens `path` (a path, or a bare name for the system's search).
    HINSTANCE Try(const std::string& path, int flags) {
        void* handle = dlopen(path.c_str(), flags);
        if (!handle) {
            // dlerror offers only text, so the format errors are recognised by the loader's
            // wording. Any other failure leaves the error as it was.
            const char* why = dlerror();
            if (why && (strstr(why, "invalid ELF header") || strstr(why, "file too short") ||
                        strstr(why, "wrong ELF class")))
                error = ERROR_BAD_EXE_FORMAT;
            return nullptr;
        }
        HINSTANCE base = BaseOfHandle(handle);
        // On success the handle is deliberately left open, as it is the caller's reference that
        // FreeLibrary later closes. Without a base the caller would have nothing to free, so it is
        // closed at once.
        if (!base) dlclose(handle);
        return base;
    }
};

// Raises the loader's count of the module at `base`; false when it is not a
// loaded library.  The program itself is never counted.
bool AddReference(HINSTANCE base, int extraFlags = 0) {
    // FreeLibrary skips the program in the same way, so the two stay balanced.
    if (base == ProgramBase()) return true;
    auto path = ModulePath(base);
    if (!path) return false;
    // RTLD_NOLOAD gives a handle only if the module is already loaded, and raises its count. The
    // handle is dropped on purpose: FreeLibrary obtains it again from the path.
    return dlopen(path->c_str(), RTLD_LAZY | RTLD_NOLOAD | extraFlags) != nullptr;
}

// Tries the sources in a fixed order and returns the first base found: provided system libraries,
// registered modules, the name as given, then the derived file names. A name with a folder skips
// the first two and is looked for only in that folder. Each successful return has taken one
// reference, except for the program itself.
HMODULE LoadHostLibrary(const std::string& name, DWORD dwFlags) {
    if (name.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const int flags = ((dwFlags & DONT_RESOLVE_DLL_REFERENCES) ? RTLD_LAZY : RTLD_NOW) | RTLD_LOCAL;
    const bool hasFolder = name.find('/') != std::string::npos;

    // A library of the platform that a kit of the layer provides loads only
    // while the service behind it is installed.
    if (!hasFolder) {
        HINSTANCE kit = nullptr;
        switch (SystemLibrary(name, &kit)) {
        case SystemLibraryState::kInstalled:
            // If the reference can't be taken, the search goes on as for an unknown name, whereas
            // an absent library ends it at once.
            if (AddReference(kit)) return kit;
            break;
        case SystemLibraryState::kAbsent: SetLastError(ERROR_MOD_NOT_FOUND); return nullptr;
        case SystemLibraryState::kUnknown: break;
        }
    }

    // A module already loaded under that name is the one meant.
    if (!hasFolder) {
        // ModuleStem drops case and ending, so "Grid.DLL" finds a module registered as "grid" or
        // "libgrid" without touching the disk.
        if (auto loaded = FindRegisteredModule(ModuleStem(name)); loaded && AddReference(*loaded)) return *loaded;
    }

    LoadAttempt attempt;
    auto tryFile = [&](const std::string& path) -> HINSTANCE {
        return IsRegularFile(path) ? attempt.Try(AbsolutePath(path), flags) : nullptr;
    };
    if (HINSTANCE base = tryFile(name)) return base;

    const std::string stripped = WithoutPlatformExtension(name);
    if (hasFolder) {
        size_t slash = stripped.rfind('/');
        // "/opt/grid.dll" was stripped to "/opt/grid", so "/opt/grid.so" and "/opt/libgrid.so" are
        // tried. For "/grid" the folder is empty and stands for the root.
        std::string folder = stripped.substr(0, slash);
        for (const auto& file : FileNamesFor(stripped.substr(slash + 1)))
            if (HINSTANCE base = tryFile((folder.empty() ? std::string("/") : folder + "/") + file)) return base;
    } else {
        const auto files = FileNamesFor(stripped);
        for (const auto& folder : SearchFolders())
            for (const auto& file : files)
                if (HINSTANCE base = tryFile(folder + "/" + file)) return base;
        // Last resort: a bare name without a folder makes dlopen use the system's own search path.
        // These attempts skip tryFile, whose check needs a real path.
        for (const auto& file : files)
            if (HINSTANCE base = attempt.Try(file, flags)) return base;
    }
    SetLastError(attempt.error);
    return nullptr;
}

// The loaded module a name designates, without touching its count.
HMODULE FindModule(LPCSTR lpModuleName) {
    // As on Win32, a null name means the program.
    if (!lpModuleName) return ProgramBase();
    const std::string asked = ModuleStem(platform::HostPath(lpModuleName));
    // Registered names win over file names, so a module can answer to a name its file doesn't
    // have, as the kernel library does for "kernel32".
    if (auto registered = FindRegisteredModule(asked)) return *registered;
    for (const auto& [base, path] : LoadedObjects())
        if (StemsMatch(asked, ModuleStem(path))) return base;
    return nullptr;
}

// Sizes count characters of the given type, including the terminating null. A 9-character name
// fits a size of 10 and returns 9; a 10-character name is cut to 9 plus the null and returns 10
// with ERROR_INSUFFICIENT_BUFFER.
template <class Char>
DWORD CopyFileName(const std::basic_string<Char>& name, Char* buffer, DWORD size) {
    if (!buffer && size > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (name.size() < size) {
        std::memcpy(buffer, name.data(), name.size() * sizeof(Char));
        buffer[name.size()] = 0;
        SetLastError(ERROR_SUCCESS);
        return static_cast<DWORD>(name.size());
    }
    // Too small: as much as fits, null-terminated.
    if (size > 0) {
        std::memcpy(buffer, name.data(), (size - 1) * sizeof(Char));
        buffer[size - 1] = 0;
    }
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

// Null stands for the program. The error is set here, so the callers just return 0.
std::optional<std::string> HostPathOfModule(HMODULE hModule) {
    auto path = ModulePath(hModule ? hModule : ProgramBase());
    if (!path) SetLastError(ERROR_MOD_NOT_FOUND);
    return path;
}

}  // namespace

extern "C" HMODULE WINAPI LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
    if (!lpLibFileName || hFile) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return LoadHostLibrary(platform::HostPath(lpLibFileName), dwFlags);
}

extern "C" HMODULE WINAPI LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
    // Checked before the conversion, which needs a string; hFile is left to the ANSI function.
    if (!lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return LoadLibraryExA(platform::Utf16ToAnsi(lpLibFileName).c_str(), hFile, dwFlags);
}

extern "C" HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) { return LoadLibraryExA(lpLibFileName, nullptr, 0); }

extern "C" HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName) { return LoadLibraryExW(lpLibFileName, nullptr, 0); }

extern "C" BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
    // The program is never counted, so freeing it succeeds without effect.
    if (hLibModule && hLibModule == ProgramBase()) return TRUE;
    auto path = hLibModule ? ModulePath(hLibModule) : std::nullopt;
    // Reopening is the way back from a base address to a loader handle. It raises the count by
    // one, which the first dlclose below takes back.
    void* handle = path ? dlopen(path->c_str(), RTLD_LAZY | RTLD_NOLOAD) : nullptr;
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    // Once for the handle just taken, once for the caller's reference.
    dlclose(handle);
    dlclose(handle);
    return TRUE;
}

// Both steps happen inside the kernel library, so a thread running the module's own code never
// returns into memory that has been unmapped.
extern "C" void WINAPI FreeLibraryAndExitThread(HMODULE hLibModule, DWORD dwExitCode) {
    FreeLibrary(hLibModule);
    ExitThread(dwExitCode);
}

extern "C" FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    HINSTANCE base = hModule ? hModule : ProgramBase();
    // Win32 passes an ordinal as a pointer whose value is below 0x10000. It must be caught before
    // dlsym reads it as text; a null name ends here too.
    if (reinterpret_cast<uintptr_t>(lpProcName) < 0x10000) {
        // Exports have no ordinals here.
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* handle = nullptr;
    if (base == ProgramBase()) {
        // A null path opens the program itself, which has no entry of its own to reopen by path
        // here.
        handle = dlopen(nullptr, RTLD_LAZY);
    } else if (auto path = ModulePath(base)) {
        handle = dlopen(path->c_str(), RTLD_LAZY | RTLD_NOLOAD);
    }
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(handle, lpProcName);
    // Gives back only the reference taken above; the symbol stays valid as long as the caller's
    // own reference holds the module.
    dlclose(handle);
    // dlsym also searches the module's dependencies; only its own exports count.
    if (!symbol || BaseOfAddress(symbol) != base) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

extern "C" HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
    HMODULE module = FindModule(lpModuleName);
    if (!module) SetLastError(ERROR_MOD_NOT_FOUND);
    return module;
}

extern "C" HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
    if (!lpModuleName) return GetModuleHandleA(nullptr);
    return GetModuleHandleA(platform::Utf16ToAnsi(lpModuleName).c_str());
}

extern "C" BOOL WINAPI GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule) {
    constexpr DWORD known = GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT |
                            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS;
    const bool pin = dwFlags & GET_MODULE_HANDLE_EX_FLAG_PIN;
    const bool unchanged = dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    // Pinning and leaving the count alone contradict each other, so the pair is refused. The
    // result is cleared first where there is somewhere to write it.
    if (!phModule || (dwFlags & ~known) || (pin && unchanged)) {
        if (phModule) *phModule = nullptr;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // With the address flag lpModuleName is any address inside the module, not text, and must not
    // be read as a string.
    HMODULE module = (dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) ? BaseOfAddress(lpModuleName)
                                                                        : FindModule(lpModuleName);
    // RTLD_NODELETE keeps a pinned module loaded however often it is freed. A module whose
    // reference can't be taken is reported as not found.
    if (module && !unchanged && !AddReference(module, pin ? RTLD_NODELETE : 0)) module = nullptr;
    *phModule = module;
    if (!module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule) {
    // An address must pass through unconverted, since converting it would read the module's memory
    // as UTF-16. A null name also passes through and means the program.
    if ((dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) || !lpModuleName)
        return GetModuleHandleExA(dwFlags, reinterpret_cast<LPCSTR>(lpModuleName), phModule);
    return GetModuleHandleExA(dwFlags, platform::Utf16ToAnsi(lpModuleName).c_str(), phModule);
}

extern "C" DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    auto path = HostPathOfModule(hModule);
    if (!path) return 0;
    // The conversion comes before the copy, so the length and the cut apply to the converted text,
    // not to the host's UTF-8 path.
    return CopyFileName(platform::AnsiPathFromHost(*path), lpFilename, nSize);
}

extern "C" DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
    auto path = HostPathOfModule(hModule);
    if (!path) return 0;
    return CopyFileName(platform::Utf8ToUtf16(*path), lpFilename, nSize);
}

// Only checks the handle; no state is kept or changed, so repeated calls are harmless.
extern "C" BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule) {
    if (!hLibModule || !ModulePath(hLibModule)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
