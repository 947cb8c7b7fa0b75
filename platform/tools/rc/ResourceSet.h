// The resources a script defines, collected in order.  Duplicates are
// errors; strings are gathered into their blocks of sixteen per language.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Resource.h"
#include "StringTable.h"

namespace cvrc {

class ResourceSet {
public:
    void add(CompiledResource resource);
    void addString(std::uint16_t language, std::uint16_t id, std::u16string text, const SourceLocation& where);

    // Ids for the images of icon and cursor files, counted per type from 1.
    std::uint16_t nextImageId(ResourceType type);

    // All resources: the ones added, then the string blocks by language and
    // block number.
    std::vector<CompiledResource> finish() const;

private:
    std::vector<CompiledResource> resources_;
    std::map<std::string, SourceLocation> seen_;
    struct StringBlockEntry {
        StringBlock block;
        SourceLocation where;
    };
    std::map<std::pair<std::uint16_t, std::uint16_t>, StringBlockEntry> strings_;
    std::map<std::pair<std::uint16_t, std::uint16_t>, SourceLocation> stringSeen_;
    std::map<std::uint16_t, std::uint16_t> imageIds_;
};

}  // namespace cvrc
