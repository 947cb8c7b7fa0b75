// The registry of modules: every module built as a platform module registers
// its name when it loads and unregisters when it unloads.  The registry is
// used during static initialisation and shutdown, so it is made on first use
// and never destroyed.
#include "ModuleRegistry.h"

#include <platform/kernel/ModuleEvents.h>
#include <platform/module.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <sys/auxv.h>
#include <unistd.h>

namespace platform::kernel {
namespace {

// The stem is stored already reduced by ModuleStem, so lookups compare it directly. One base may
// have several registrations under different names.
struct Registration {
    HINSTANCE base;
    std::string stem;
};

// The mutex guards both lists. Listeners are called without it.
struct Registry {
    std::mutex mutex;
    std::vector<Registration> modules;
    std::vector<ModuleUnloadListener> listeners;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

// Independent of the C locale, so stems come out the same whatever locale the program sets.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWith(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

}  // namespace

// Reduces a path or name to the form in which modules are compared: "C:\Bin\Grid.DLL" gives "grid"
// and "/usr/lib/libz.so.1" gives "libz". Lower-casing precedes the endings, which are listed in
// lower case. One ending at most is removed after the version, so "a.dll.so" gives "a.dll".
std::string ModuleStem(std::string_view name) {
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string stem(name);
    std::transform(stem.begin(), stem.end(), stem.begin(), LowerAscii);
    if (size_t so = stem.find(".so."); so != std::string::npos) stem.resize(so);
    for (std::string_view ending : {".dll", ".exe", ".ocx", ".drv", ".so"}) {
        if (EndsWith(stem, ending)) {
            stem.resize(stem.size() - ending.size());
            break;
        }
    }
    return stem;
}

bool StemsMatch(const std::string& asked, const std::string& stem) {
    // Without this an empty request would match a module called "lib" through the prefix rule
    // below.
    if (asked.empty() || stem.empty()) return false;
    return asked == stem || "lib" + asked == stem || asked == "lib" + stem;
}

std::optional<HINSTANCE> FindRegisteredModule(const std::string& asked) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Searched from the back, so the latest registration wins when several match.
    for (auto it = registry.modules.rbegin(); it != registry.modules.rend(); ++it)
        if (StemsMatch(asked, it->stem)) return it->base;
    return std::nullopt;
}

// Newest first, as in FindRegisteredModule. A base registered under two names appears twice.
std::vector<HINSTANCE> RegisteredModules() {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<HINSTANCE> bases;
    for (auto it = registry.modules.rbegin(); it != registry.modules.rend(); ++it) bases.push_back(it->base);
    return bases;
}

// Accepts any address inside a loaded object, code or data, and gives the object's load address;
// null when the address belongs to none.
HINSTANCE BaseOfAddress(const void* address) {
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fbase) return nullptr;
    return static_cast<HINSTANCE>(info.dli_fbase);
}

HINSTANCE ProgramBase() {
    // The kernel passes the address of the program's own headers in AT_PHDR, which lies inside the
    // program's image. The result can't change, so it is worked out once.
    static HINSTANCE base = BaseOfAddress(reinterpret_cast<const void*>(getauxval(AT_PHDR)));
    return base;
}

namespace {

std::string ProgramPath() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink writes no terminating null, so the string is built from the returned length.
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

std::string Absolute(const char* path) {
    if (path[0] == '/') return path;
    char resolved[PATH_MAX];
    return realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

}  // namespace

// Gives a path only for an exact load address. The program is handled apart, because the loader
// may know it only by the name it was started with.
std::optional<std::string> ModulePath(HINSTANCE base) {
    if (!base) return std::nullopt;
    if (base == ProgramBase()) return ProgramPath();
    Dl_info info{};
    // dladdr accepts any address within an object, so the comparison with base rejects a pointer
    // into the middle of a module.
    if (!dladdr(base, &info) || info.dli_fbase != base || !info.dli_fname || !*info.dli_fname) return std::nullopt;
    return Absolute(info.dli_fname);
}

std::vector<std::pair<HINSTANCE, std::string>> LoadedObjects() {
    std::vector<HINSTANCE> bases;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
                // The first loadable segment is enough to identify the object: the load offset
                // plus the segment's address is a place inside it. The break keeps it to one entry
                // per object.
                auto* address = reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                if (HINSTANCE base = BaseOfAddress(address))
                    static_cast<std::vector<HINSTANCE>*>(data)->push_back(base);
                break;
            }
            // Zero tells dl_iterate_phdr to go on to the next object.
            return 0;
        },
        &bases);
    std::vector<std::pair<HINSTANCE, std::string>> objects;
    for (HINSTANCE base : bases)
        if (auto path = ModulePath(base)) objects.emplace_back(base, *path);
    return objects;
}

// Null is ignored. A listener added twice is called twice and needs two removals, as each removal
// takes out one entry.
void AddModuleUnloadListener(ModuleUnloadListener listener) {
    if (!listener) return;
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.listeners.push_back(listener);
}

void RemoveModuleUnloadListener(ModuleUnloadListener listener) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = std::find(registry.listeners.begin(), registry.listeners.end(), listener);
    if (it != registry.listeners.end()) registry.listeners.erase(it);
}

}  // namespace platform::kernel

using namespace platform::kernel;

// The anchor may be any address in the module being registered. Nothing is recorded without a base
// or a name.
extern "C" void PlatformRegisterModule(const void* anchor, const char* name) {
    HINSTANCE base = BaseOfAddress(anchor);
    if (!base || !name) return;
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.modules.push_back({base, ModuleStem(name)});
}

extern "C" void PlatformUnregisterModule(const void* anchor) {
    HINSTANCE base = BaseOfAddress(anchor);
    if (!base) return;
    auto& registry = TheRegistry();
    std::vector<ModuleUnloadListener> listeners;
    {
        std::lock_guard lock(registry.mutex);
        auto& modules = registry.modules;
        auto it = std::find_if(modules.rbegin(), modules.rend(), [&](const auto& m) { return m.base == base; });
        if (it == modules.rend()) return;
        // A reverse iterator's base() points one element further on, so it is advanced first: for
        // b in [a, b, c], it.base() is c and std::next(it).base() is b.
        modules.erase(std::next(it).base());
        bool stillRegistered = std::any_of(modules.begin(), modules.end(), [&](const auto& m) { return m.base == base; });
        // A module with several names is reported only when its last registration goes.
        if (stillRegistered) return;
        // Copied so that the calls can run unlocked; a listener added or removed meanwhile takes
        // effect from the next unload.
        listeners = registry.listeners;
    }
    // Outside the lock: a listener may ask the registry about other modules.
    for (ModuleUnloadListener listener : listeners) listener(base);
}

extern "C" HINSTANCE PlatformModuleFromAddress(const void* address) { return BaseOfAddress(address); }

namespace {

// The platform layer's kernel library answers to the name of the platform's
// kernel module, so that GetModuleHandle("kernel32.dll") with GetProcAddress
// finds the functions it offers.
struct KernelModuleName {
    // The object itself serves as the anchor, which works because it is a static object inside
    // this library.
    KernelModuleName() { PlatformRegisterModule(this, "kernel32"); }
    ~KernelModuleName() { PlatformUnregisterModule(this); }
    KernelModuleName(const KernelModuleName&) = delete;
    KernelModuleName& operator=(const KernelModuleName&) = delete;
};
// Constructed when the library loads and destroyed at its unload or at exit, which ties the
// registration to the library's lifetime.
const KernelModuleName kernelModuleName;

}  // namespace
