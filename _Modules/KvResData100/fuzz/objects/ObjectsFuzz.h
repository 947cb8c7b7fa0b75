// The fuzz target of the stored classes: entry points shared with its
// replay driver, and the classes an input may pick.
#pragma once
#include <afx.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace objects_fuzz {

using Bytes = std::vector<BYTE>;

// One stored class: how an object of it is loaded from an archive and
// stored again.  A class the archive can create is loaded as a pointer to
// it is (CArchive::ReadObject, which reads the class's name from the
// input); any other by its own Serialize into a fresh object.
struct StoredClass {
    const char* name;
    // Loads from `input` and checks that what loaded stores, and loads
    // again from what it stored.
    void (*check)(const Bytes& input);
    // A stored object of the class, for the seeds.
    Bytes (*sample)();
};

// The classes, in the order the input's first byte picks them (modulo
// their number).
const std::vector<StoredClass>& StoredClasses();

// Writes the seed inputs into dir; returns how many it wrote.
int WriteSeedCorpus(const char* dir);

}  // namespace objects_fuzz
