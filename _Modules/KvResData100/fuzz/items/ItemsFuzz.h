// The fuzz target of the item readers: entry points shared with its replay
// driver, and the item it loads.
#pragma once
#include <cstddef>
#include <cstdint>

#include "SubSectionFields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace items_fuzz {

// An item of a plain, a flag and a number field.
class CPlainItem : public CSubSectionFields {
public:
    CPlainItem() {
        Add(0, new CSubSectionFieldASCII);
        Add(1, new CSubSectionFieldBOOL);
        Add(2, new CSubSectionFieldNumeric);
    }
};

// Writes the seed inputs into dir; returns how many it wrote.
int WriteSeedCorpus(const char* dir);

}  // namespace items_fuzz
