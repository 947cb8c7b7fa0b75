// The image decoders' fuzz target: entry points shared with its replay
// driver.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace image_fuzz {
// Writes the seed inputs (small valid files of every format and depth)
// into dir; returns how many it wrote.
int WriteSeedCorpus(const char* dir);
}
