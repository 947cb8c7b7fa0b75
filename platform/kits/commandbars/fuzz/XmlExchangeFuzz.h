// The XML property exchange's fuzz target: entry points shared with its
// replay driver.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace xml_exchange_fuzz {
// Writes the seed documents into dir; returns how many it wrote.
int WriteSeedCorpus(const char* dir);
}
