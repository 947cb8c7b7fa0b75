// The resources of every loaded module, registered by the tables the
// resource compiler generates.  Internal to the resources library.
#pragma once
#include "ResourceKey.h"

#include <platform/resource_table.h>
#include <winerror.h>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::resources {

// A lookup that found nothing says why, as a GetLastError code.
struct LookupResult {
    const PlatformResource* resource = nullptr;
    DWORD error = ERROR_SUCCESS;
};

class ResourceRegistry {
public:
    // The one registry of the process; never destroyed, so that modules
    // unloading at exit can still unregister.
    static ResourceRegistry& Instance();

    void Register(const void* anchor, const PlatformResource* table, size_t count);
    void Unregister(const void* anchor);

    // Finds type/name in `module` trying the languages of LanguageFallback,
    // then any language.
    LookupResult Find(HMODULE module, const ResourceKey& type, const ResourceKey& name, WORD language) const;
    // The module that registered `resource`, or NULL when it names no
    // registered resource (any more).
    HMODULE OwnerOf(const PlatformResource* resource) const;

    // Snapshots for enumeration, taken so that callbacks run without the
    // lock (they may look up resources themselves).  nullopt with `error`
    // set when the module, type or name is unknown.
    std::optional<std::vector<ResourceKey>> Types(HMODULE module, DWORD& error) const;
    std::optional<std::vector<ResourceKey>> Names(HMODULE module, const ResourceKey& type, DWORD& error) const;
    std::optional<std::vector<WORD>> Languages(HMODULE module, const ResourceKey& type, const ResourceKey& name,
                                               DWORD& error) const;

    // The modules that have registered resources, with their file names.
    std::vector<std::pair<HMODULE, std::string>> Modules() const;
    // Runs `reader` on a resource of `module` under the lock, so that the
    // module cannot unload while its data is read.
    DWORD WithResource(HMODULE module, const ResourceKey& type, WORD language,
                       const std::function<void(const PlatformResource&)>& reader) const;

private:
    using LanguageMap = std::map<WORD, const PlatformResource*>;
    using NameMap = std::map<ResourceKey, LanguageMap>;
    using TypeMap = std::map<ResourceKey, NameMap>;

    struct Table {
        const void* anchor;
        const PlatformResource* entries;
        size_t count;
    };
    struct Module {
        std::string fileName;
        std::vector<Table> tables;
        TypeMap types;
    };

    ResourceRegistry() = default;
    // Error for a module without registered resources.
    static DWORD MissingModuleError(HMODULE module);
    const Module* FindModule(HMODULE module) const;
    LookupResult FindLocked(const Module& module, const ResourceKey& type, const ResourceKey& name,
                            WORD language) const;
    void AddTable(Module& module, const Table& table, bool warn);

    mutable std::mutex mutex_;
    std::map<HMODULE, Module> modules_;
    std::unordered_map<const PlatformResource*, HMODULE> owners_;
};

}  // namespace platform::resources
