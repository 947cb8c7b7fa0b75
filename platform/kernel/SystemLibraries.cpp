// Libraries of the platform provided by kits of the layer.
#include "SystemLibraries.h"

#include "ModuleRegistry.h"

#include <platform/kernel/system_libraries.h>

#include <dlfcn.h>
#include <mutex>
#include <strings.h>
#include <vector>

namespace platform::kernel {
namespace {

struct Entry {
    HINSTANCE base;
    std::string stem;
    BOOL (*isInstalled)();
    std::string section, key, value;
};

struct SystemLibraryTable {
    std::mutex mutex;
    std::vector<Entry> entries;
};

SystemLibraryTable& TheTable() {
    static SystemLibraryTable* table = new SystemLibraryTable;  // used during static initialisation and shutdown
    return *table;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The platform's libraries that kits of the layer provide, by the stem of
// their Windows name, with the kit's library file beside the kernel's.  A
// kit registers what it provides when it loads; it is loaded the first
// time one of its names is asked for and then stays.
struct Kit {
    const char* windowsStem;
    const char* file;
};
constexpr Kit kKits[] = {{"mapi32", "libplatform_mapi.so"}, {"riched20", "libplatform_richedit.so"}};

void LoadKit(const Kit& kit) {
    static std::mutex mutex;
    static std::vector<const Kit*> tried;
    std::lock_guard lock(mutex);
    for (const Kit* k : tried)
        if (k == &kit) return;
    tried.push_back(&kit);
    auto kernel = ModulePath(BaseOfAddress(reinterpret_cast<const void*>(&LoadKit)));
    if (!kernel) return;
    const std::string folder = kernel->substr(0, kernel->rfind('/'));
    dlopen((folder + "/" + kit.file).c_str(), RTLD_NOW | RTLD_LOCAL);  // kept for the process's life
}

void LoadKitFor(const std::string& stem) {
    for (const Kit& kit : kKits)
        if (stem == kit.windowsStem) LoadKit(kit);
}

}  // namespace

SystemLibraryState SystemLibrary(std::string_view name, HINSTANCE* base) {
    const std::string stem = ModuleStem(name);
    LoadKitFor(stem);
    Entry found{};
    {
        std::lock_guard lock(TheTable().mutex);
        bool any = false;
        for (const Entry& e : TheTable().entries)
            if (e.stem == stem) found = e, any = true;
        if (!any) return SystemLibraryState::kUnknown;
    }
    if (!found.isInstalled || !found.isInstalled()) return SystemLibraryState::kAbsent;
    if (base) *base = found.base;
    return SystemLibraryState::kInstalled;
}

std::optional<std::string> SystemLibraryWinIniValue(std::string_view section, std::string_view key) {
    for (const Kit& kit : kKits) LoadKit(kit);
    std::vector<Entry> entries;
    {
        std::lock_guard lock(TheTable().mutex);
        entries = TheTable().entries;
    }
    for (const Entry& e : entries)
        if (!e.key.empty() && SameNoCase(e.section, section) && SameNoCase(e.key, key) && e.isInstalled &&
            e.isInstalled())
            return e.value;
    return std::nullopt;
}

}  // namespace platform::kernel

using namespace platform::kernel;

extern "C" void PlatformRegisterSystemLibrary(const void* anchor, const char* fileName, BOOL (*isInstalled)(void),
                                              const char* winIniSection, const char* winIniKey,
                                              const char* winIniValue) {
    if (!anchor || !fileName || !isInstalled) return;
    Entry e{BaseOfAddress(anchor), ModuleStem(fileName), isInstalled, winIniSection ? winIniSection : "",
            winIniKey ? winIniKey : "", winIniValue ? winIniValue : ""};
    std::lock_guard lock(TheTable().mutex);
    TheTable().entries.push_back(std::move(e));
}

extern "C" void PlatformUnregisterSystemLibrary(const void* anchor) {
    HINSTANCE base = BaseOfAddress(anchor);
    std::lock_guard lock(TheTable().mutex);
    std::erase_if(TheTable().entries, [&](const Entry& e) { return e.base == base; });
}
