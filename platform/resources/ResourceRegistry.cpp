// Registration and lookup of the modules' resource tables.
#include "ResourceRegistry.h"

#include "ModuleAddress.h"
#include "ResourceLanguage.h"

#include <platform/text.h>
#include <winerror.h>

#include <cstdio>

namespace platform::resources {
namespace {

std::string Describe(const ResourceKey& key) {
    // Strings are quoted in messages, so the name "12" can be told from the number 12.
    return key.IsNumber() ? std::to_string(key.id) : "\"" + Utf16ToUtf8(key.name) + "\"";
}

}  // namespace

ResourceRegistry& ResourceRegistry::Instance() {
    // The registry is never deleted, so modules can still unregister while the process is shutting
    // down and static objects are being destroyed.
    static ResourceRegistry* registry = new ResourceRegistry;
    return *registry;
}

// Enters a table's entries into module.types; the caller holds mutex_ and fills owners_
// afterwards. The maps keep pointers into the table, which therefore has to stay in memory while
// it is registered. Unregister passes warn as false, so that rebuilding doesn't repeat messages
// already printed.
void ResourceRegistry::AddTable(Module& module, const Table& table, bool warn) {
    for (size_t i = 0; i < table.count; ++i) {
        const PlatformResource& entry = table.entries[i];
        ResourceKey type = KeyFromTable(entry.typeName, entry.typeId);
        ResourceKey name = KeyFromTable(entry.name, entry.nameId);
        // An entry with no data and size 0 is accepted as an empty resource.
        if (entry.data == nullptr && entry.size != 0) {
            if (warn)
                std::fprintf(stderr, "resources: resource %s of type %s has no data; ignored\n",
                             Describe(name).c_str(), Describe(type).c_str());
            continue;
        }
        // The index operators create the missing levels, and a new slot starts as null. A slot
        // that isn't null means this type, name and language are already defined.
        const PlatformResource*& slot = module.types[type][name][entry.language];
        if (slot != nullptr) {
            if (warn)
                std::fprintf(stderr,
                             "resources: %s: resource %s of type %s, language 0x%04x, is defined twice; "
                             "the later definition wins\n",
                             module.fileName.c_str(), Describe(name).c_str(), Describe(type).c_str(),
                             entry.language);
            // The replaced entry can no longer be found, so it loses its owner as well.
            owners_.erase(slot);
        }
        slot = &entry;
    }
}

// Adds a table to the module that contains anchor. A module may register several tables, and on a
// clash the one registered last wins.
void ResourceRegistry::Register(const void* anchor, const PlatformResource* table, size_t count) {
    HMODULE handle = ModuleContaining(anchor);
    if (handle == nullptr) {
        std::fprintf(stderr, "resources: no loaded module contains %p; its resources are ignored\n", anchor);
        return;
    }
    // The anchor is still recorded without a table, so a later Unregister with it finds a match
    // and leaves the module's other tables alone.
    if (table == nullptr) count = 0;
    std::string fileName = ModuleFileName(handle);
    std::lock_guard lock(mutex_);
    Module& module = modules_[handle];
    if (module.fileName.empty()) module.fileName = std::move(fileName);
    Table added{anchor, table, count};
    module.tables.push_back(added);
    AddTable(module, added, true);
    // Owners are written from the finished maps, so entries that were skipped or replaced get
    // none.
    for (const auto& [type, names] : module.types)
        for (const auto& [name, languages] : names)
            for (const auto& [language, entry] : languages) owners_[entry] = handle;
}

// Takes tables out and rebuilds the module's maps from those that remain. The module must still be
// loaded, because its handle is found again from the address.
void ResourceRegistry::Unregister(const void* anchor) {
    HMODULE handle = ModuleContaining(anchor);
    std::lock_guard lock(mutex_);
    auto it = modules_.find(handle);
    if (it == modules_.end()) return;
    Module& module = it->second;
    // The owners go first, while module.types still lists the entries to remove.
    for (const auto& [type, names] : module.types)
        for (const auto& [name, languages] : names)
            for (const auto& [language, entry] : languages) owners_.erase(entry);
    // The tables registered with this anchor go; an anchor that registered
    // nothing stands for the whole module.
    size_t before = module.tables.size();
    std::erase_if(module.tables, [&](const Table& t) { return t.anchor == anchor; });
    // An unchanged size means the anchor matched no table.
    if (module.tables.size() == before) module.tables.clear();
    // The maps can't just lose the removed entries: a definition that one of them had replaced
    // must become visible again. If tables A and B both define a resource, removing B brings back
    // A's.
    module.types.clear();
    if (module.tables.empty()) {
        modules_.erase(it);
        return;
    }
    // Replaying in registration order keeps the rule that the later definition wins.
    for (const Table& table : module.tables) AddTable(module, table, false);
    for (const auto& [type, names] : module.types)
        for (const auto& [name, languages] : names)
            for (const auto& [language, entry] : languages) owners_[entry] = handle;
}

// Tells a loaded module that has registered no resources from a value that is no module handle at
// all.
DWORD ResourceRegistry::MissingModuleError(HMODULE module) {
    return IsLoadedModule(module) ? ERROR_RESOURCE_DATA_NOT_FOUND : ERROR_INVALID_HANDLE;
}

// The caller must hold mutex_ and use the pointer while holding it, since Unregister may erase the
// module.
const ResourceRegistry::Module* ResourceRegistry::FindModule(HMODULE module) const {
    auto it = modules_.find(module);
    return it == modules_.end() ? nullptr : &it->second;
}

// Expects mutex_ to be held, so Find and WithResource can share it. The error names the first
// level that failed: type, then name, then language.
LookupResult ResourceRegistry::FindLocked(const Module& module, const ResourceKey& type, const ResourceKey& name,
                                          WORD language) const {
    auto t = module.types.find(type);
    if (t == module.types.end()) return {nullptr, ERROR_RESOURCE_TYPE_NOT_FOUND};
    auto n = t->second.find(name);
    if (n == t->second.end()) return {nullptr, ERROR_RESOURCE_NAME_NOT_FOUND};
    const LanguageMap& languages = n->second;
    // Tries the preferred languages in order, so an exact match comes before a neutral one.
    for (WORD candidate : LanguageFallback(language)) {
        auto l = languages.find(candidate);
        if (l != languages.end()) return {l->second, ERROR_SUCCESS};
    }
    if (languages.empty()) return {nullptr, ERROR_RESOURCE_LANG_NOT_FOUND};
    // When no preferred language exists, the map's first entry is better than failing, so a
    // resource present in one language is found for whatever language is asked.
    return {languages.begin()->second, ERROR_SUCCESS};
}

LookupResult ResourceRegistry::Find(HMODULE module, const ResourceKey& type, const ResourceKey& name,
                                    WORD language) const {
    std::lock_guard lock(mutex_);
    const Module* found = FindModule(module);
    if (found == nullptr) return {nullptr, MissingModuleError(module)};
    // The result points into the registered table rather than the maps, so rebuilding the maps
    // doesn't invalidate it.
    return FindLocked(*found, type, name, language);
}

// Gives null for an entry that was not registered, has been unregistered or was replaced by a
// later definition.
HMODULE ResourceRegistry::OwnerOf(const PlatformResource* resource) const {
    std::lock_guard lock(mutex_);
    auto it = owners_.find(resource);
    return it == owners_.end() ? nullptr : it->second;
}

// Returns copies of the keys, so the caller can walk them without the lock while modules come and
// go. The error is written just on failure.
std::optional<std::vector<ResourceKey>> ResourceRegistry::Types(HMODULE module, DWORD& error) const {
    std::lock_guard lock(mutex_);
    const Module* found = FindModule(module);
    // A module whose tables yielded no entries is reported like a loaded module without resources.
    if (found == nullptr || found->types.empty()) {
        error = found ? ERROR_RESOURCE_DATA_NOT_FOUND : MissingModuleError(module);
        return std::nullopt;
    }
    std::vector<ResourceKey> keys;
    for (const auto& [type, names] : found->types) keys.push_back(type);
    return keys;
}

std::optional<std::vector<ResourceKey>> ResourceRegistry::Names(HMODULE module, const ResourceKey& type,
                                                                DWORD& error) const {
    std::lock_guard lock(mutex_);
    const Module* found = FindModule(module);
    if (found == nullptr) {
        error = MissingModuleError(module);
        return std::nullopt;
    }
    auto t = found->types.find(type);
    if (t == found->types.end()) {
        error = ERROR_RESOURCE_TYPE_NOT_FOUND;
        return std::nullopt;
    }
    std::vector<ResourceKey> keys;
    // Names come in the order of the map's keys, without repeats, even when several tables or
    // languages define the same one.
    for (const auto& [name, languages] : t->second) keys.push_back(name);
    return keys;
}

// Goes one level deeper than Names, with a separate error for a missing module, type or name.
std::optional<std::vector<WORD>> ResourceRegistry::Languages(HMODULE module, const ResourceKey& type,
                                                             const ResourceKey& name, DWORD& error) const {
    std::lock_guard lock(mutex_);
    const Module* found = FindModule(module);
    if (found == nullptr) {
        error = MissingModuleError(module);
        return std::nullopt;
    }
    auto t = found->types.find(type);
    if (t == found->types.end()) {
        error = ERROR_RESOURCE_TYPE_NOT_FOUND;
        return std::nullopt;
    }
    auto n = t->second.find(name);
    if (n == t->second.end()) {
        error = ERROR_RESOURCE_NAME_NOT_FOUND;
        return std::nullopt;
    }
    std::vector<WORD> languages;
    for (const auto& [language, entry] : n->second) languages.push_back(language);
    return languages;
}

std::vector<std::pair<HMODULE, std::string>> ResourceRegistry::Modules() const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<HMODULE, std::string>> list;
    for (const auto& [handle, module] : modules_) list.emplace_back(handle, module.fileName);
    return list;
}

// Runs reader on one resource of the type while mutex_ is held, so Unregister has to wait and the
// entry stays registered during the read. On failure reader is not called and the error is
// returned.
DWORD ResourceRegistry::WithResource(HMODULE module, const ResourceKey& type, WORD language,
                                     const std::function<void(const PlatformResource&)>& reader) const {
    std::lock_guard lock(mutex_);
    const Module* found = FindModule(module);
    if (found == nullptr) return MissingModuleError(module);
    auto t = found->types.find(type);
    if (t == found->types.end() || t->second.empty()) return ERROR_RESOURCE_TYPE_NOT_FOUND;
    // The name the platform's tools give the resource is 1; otherwise the
    // first one.
    const ResourceKey& name =
        t->second.count(ResourceKey::Number(1)) ? ResourceKey::Number(1) : t->second.begin()->first;
    // FindLocked is used because the lock is already held here.
    LookupResult result = FindLocked(*found, type, name, language);
    if (result.resource == nullptr) return result.error;
    reader(*result.resource);
    return ERROR_SUCCESS;
}

}  // namespace platform::resources

extern "C" void PlatformRegisterResources(const void* anchor, const PlatformResource* table, size_t count) {
    platform::resources::ResourceRegistry::Instance().Register(anchor, table, count);
}

// The anchor given at registration removes the tables registered with it. Another address in the
// same module, one that registered nothing, removes the whole module's tables.
extern "C" void PlatformUnregisterResources(const void* anchor) {
    platform::resources::ResourceRegistry::Instance().Unregister(anchor);
}
