// Finding module handles from addresses through the dynamic loader.
#include "ModuleAddress.h"

#include <dlfcn.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace platform::resources {

HMODULE ModuleContaining(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0) return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE ProgramModule() {
    // The program's headers lie in its first loaded segment, so the module
    // containing them is the program.
    static const HMODULE program = ModuleContaining(reinterpret_cast<const void*>(getauxval(AT_PHDR)));
    return program;
}

bool IsLoadedModule(HMODULE module) {
    return module != nullptr && ModuleContaining(module) == module;
}

std::string ModuleFileName(HMODULE module) {
    if (module == ProgramModule()) {
        char buffer[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (n > 0) return std::string(buffer, static_cast<size_t>(n));
    }
    Dl_info info{};
    if (module == nullptr || dladdr(module, &info) == 0 || info.dli_fname == nullptr) return {};
    // A module opened by a relative path is named from the folder current
    // when it loaded.
    char resolved[PATH_MAX];
    if (info.dli_fname[0] != '/' && realpath(info.dli_fname, resolved) != nullptr) return resolved;
    return info.dli_fname;
}

}  // namespace platform::resources
