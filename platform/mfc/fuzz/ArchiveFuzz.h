// The CArchive fuzz target's entry points shared with its replay driver.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace archive_fuzz {
// Writes the seed inputs (valid archives of the target's classes) into dir;
// returns how many it wrote.
int WriteSeedCorpus(const char* dir);
}
