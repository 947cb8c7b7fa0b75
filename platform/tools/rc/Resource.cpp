/*
 * Makes named ids comparable with plain equality by folding the name to upper case.
 */
#include "Resource.h"

#include <cctype>

namespace cvrc {

ResourceId ResourceId::fromName(const std::string& s) {
    ResourceId id;
    id.name = s;
    for (char& c : id.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

}  // namespace cvrc
