// The compound file fuzz target's entry points shared with its replay
// driver.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace compound_file_fuzz {
// Writes the seed inputs (compound files of both versions with mini and
// regular streams and nested storages, and damaged ones) into dir; returns
// how many it wrote, or 0 when a valid seed did not read back.
int WriteSeedCorpus(const char* dir);
}  // namespace compound_file_fuzz
