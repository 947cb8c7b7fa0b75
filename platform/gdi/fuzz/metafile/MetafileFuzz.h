// The metafile fuzz target's entry points shared with its replay driver.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace metafile_fuzz {
// Writes the seed inputs (enhanced and Windows metafiles, one of them
// placeable, using every kind of record the players decode) into dir;
// returns how many it wrote.
int WriteSeedCorpus(const char* dir);
}  // namespace metafile_fuzz
