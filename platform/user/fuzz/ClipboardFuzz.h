// The clipboard converters' fuzz target: entry points shared with its
// replay driver, and the forms the first input byte picks.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace clipboard_fuzz {

enum Form : uint8_t {
    kAnsiText,     // a CF_TEXT block
    kOemText,      // a CF_OEMTEXT block
    kUnicodeText,  // a CF_UNICODETEXT block
    kDib,          // a CF_DIB block
    kDesktopImage, // an image/png or image/bmp file from another program
    kDesktop,      // what the desktop's clipboard holds (see DesktopInput)
    kFormCount
};

// Writes the seed inputs into dir; returns how many it wrote.
int WriteSeedCorpus(const char* dir);

}  // namespace clipboard_fuzz
