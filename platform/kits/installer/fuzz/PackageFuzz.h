// The package reader's fuzz target: entry points shared with its replay
// driver.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace package_fuzz {
// Writes the seed inputs (a query line, then a package) into dir; returns
// how many it wrote.
int WriteSeedCorpus(const char* dir);
}
