/*
 * Collects compiled resources and refuses duplicates, naming the place of the first definition.
 * Whole resources are kept in script order, while strings go one by one into per-language blocks
 * that finish() encodes and appends.
 */
#include "ResourceSet.h"

#include <cstdio>

namespace cvrc {

namespace {
// describe() quotes names but not numbers, so resource 5 and a resource named "5" get different
// keys.
std::string key(const ResourceId& type, const ResourceId& name, std::uint16_t language) {
    char lang[8];
    std::snprintf(lang, sizeof lang, "%04x", language);
    return type.describe() + "/" + name.describe() + "/" + lang;
}
}  // namespace

void ResourceSet::add(CompiledResource r) {
    std::string k = key(r.type, r.name, r.language);
    auto [it, inserted] = seen_.emplace(k, r.where);
    if (!inserted)
        fail(r.where, "duplicate resource: type " + r.type.describe() + ", name " + r.name.describe() +
                          " was already defined at " + it->second.file + ":" + std::to_string(it->second.line));
    resources_.push_back(std::move(r));
}

void ResourceSet::addString(std::uint16_t language, std::uint16_t id, std::u16string text,
                            const SourceLocation& where) {
    auto [it, inserted] = stringSeen_.emplace(std::make_pair(language, id), where);
    if (!inserted)
        fail(where, "duplicate string id " + std::to_string(id) + " (first defined at " + it->second.file + ":" +
                        std::to_string(it->second.line) + ")");
    // operator[] creates the block at its first string, whose location then stands for the block.
    // id & 15 is the slot: id 35 goes to slot 3.
    auto& entry = strings_[{language, stringBlockId(id)}];
    if (entry.where.file.empty()) entry.where = where;
    entry.block[id & 15] = std::move(text);
}

std::uint16_t ResourceSet::nextImageId(ResourceType type) {
    std::uint16_t& next = imageIds_[static_cast<std::uint16_t>(type)];
    // The counter starts at 0 when first touched, so the first id is 1.
    return ++next;
}

std::vector<CompiledResource> ResourceSet::finish() const {
    std::vector<CompiledResource> all = resources_;
    for (const auto& [k, entry] : strings_) {
        CompiledResource r;
        r.type = ResourceId::fromType(ResourceType::String);
        r.name = ResourceId::fromNumber(k.second);
        r.language = k.first;
        r.data = encodeStringBlock(entry.block);
        r.where = entry.where;
        all.push_back(std::move(r));
    }
    return all;
}

}  // namespace cvrc
