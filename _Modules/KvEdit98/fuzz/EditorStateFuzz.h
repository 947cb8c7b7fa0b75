// The editor state's fuzz target: entry points shared with its replay
// driver, and the forms the first input byte picks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class CQLT32_Emulator;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace editor_state_fuzz {

enum Form : uint8_t {
    kSavedForm,  // the archive's bytes: the marker, the count and the image
    kContents,   // the control's stream, put into a compound file here
    kFormCount
};

// The saved form of an image whose only stream is the control's, with
// `contents` in it.
std::vector<uint8_t> SavedFormWithContents(const std::vector<uint8_t>& contents);

// The saved form of a fresh control after `set` has changed it.
std::vector<uint8_t> SavedStateOf(const std::function<void(CQLT32_Emulator&)>& set);
// The control's stream inside a saved form; empty when there is none.
std::vector<uint8_t> ContentsOf(const std::vector<uint8_t>& saved);

// Writes the seed inputs into dir; returns how many it wrote.
int WriteSeedCorpus(const char* dir);

}  // namespace editor_state_fuzz
