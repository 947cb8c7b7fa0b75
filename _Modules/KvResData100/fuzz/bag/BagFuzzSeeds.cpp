// The seed inputs of the property bag's fuzz target: bags of every section,
// string lengths at the prefix boundaries, a wide string, and damaged bags.
#include "BagFuzz.h"

#include "../ArchiveFuzz.h"
#include "KvMapWordToThings.h"

#include <string>

namespace bag_fuzz {

int WriteSeedCorpus(const char* dir) {
    using namespace archive_fuzz;
    const std::filesystem::path folder = SeedFolder(dir);
    int n = 0;

    CKvMapWordToThings empty;
    n += WriteSeed(folder, "empty", Store(empty));

    CKvMapWordToThings version;
    version.SetAt(0, 2);
    n += WriteSeed(folder, "version", Store(version));

    CKvMapWordToThings full;
    full.SetAt(0, 1);
    full.SetAt(1, CString("text"));
    full.SetAt(2, 0.25f);
    full.SetAt(3, (char)-1);
    full.SetAt(4, (unsigned char)200);
    BYTE blob[] = {1, 2, 3, 4, 5};
    full.SetAt(5, blob, sizeof blob);
    full.SetAt(6, nullptr, 0);
    const Bytes fullBytes = Store(full);
    n += WriteSeed(folder, "all-sections", fullBytes);

    CKvMapWordToThings longStrings;
    longStrings.SetAt(1, CString(std::string(254, 'a').c_str()));
    longStrings.SetAt(2, CString(std::string(255, 'b').c_str()));
    n += WriteSeed(folder, "string-prefixes", Store(longStrings));

    // A wide string: FF FE FF, the length 2, then UTF-16 units.
    n += WriteSeed(folder, "wide-string",
                   Bytes{1, 0, 2, 0, 1, 0, 7, 0, 0xFF, 0xFE, 0xFF, 2, 0xE9, 0, 'A', 0, 0, 0, 0, 0});

    CKvMapWordToStr map;
    map.SetAt(3, "three");
    n += WriteSeed(folder, "string-map", Store(map));

    n += WriteSeed(folder, "bag-version-2", Poke(fullBytes, 0, 2));
    n += WriteSeed(folder, "string-map-version-3", Poke(fullBytes, 2, 3));
    n += WriteSeed(folder, "huge-blob-length", Poke(fullBytes, fullBytes.size() - 1 - 5 - 3, 0xFF));
    n += WriteSeed(folder, "truncated", Cut(fullBytes, fullBytes.size() / 2));
    return n;
}

}  // namespace bag_fuzz
