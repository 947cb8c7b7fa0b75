// The fuzz target of the record list reader: entry points shared with its
// replay driver.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace recordlist_fuzz {
// Writes the seed inputs into dir; returns how many it wrote.
int WriteSeedCorpus(const char* dir);
}
