// The RTF reader's fuzz target: entry points shared with its replay driver.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace rtf_fuzz {
// Writes the seed inputs (RTF of the control's dialect, and foreign RTF of
// the kinds other programs write) into dir; returns how many it wrote.
int WriteSeedCorpus(const char* dir);
}
