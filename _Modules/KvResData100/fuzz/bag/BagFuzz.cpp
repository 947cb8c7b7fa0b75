// Fuzz target over the property bag and its string map.  Every input must
// be refused with the class library's exception or give a bag that stores,
// loads again and stores to the same bytes.
#include "BagFuzz.h"

#include "../ArchiveFuzz.h"
#include "KvMapWordToThings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > archive_fuzz::kMaxInput) return 0;
    const archive_fuzz::Bytes input(data, data + size);
    CKvMapWordToThings bag;
    if (archive_fuzz::LoadFrom(bag, input)) archive_fuzz::CheckStoresStably(bag);
    CKvMapWordToStr map;
    if (archive_fuzz::LoadFrom(map, input)) archive_fuzz::CheckStoresStably(map);
    return 0;
}
