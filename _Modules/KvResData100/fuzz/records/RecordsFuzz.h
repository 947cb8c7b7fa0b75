// The library records' fuzz target: entry points shared with its replay
// driver, and the records the first input byte picks.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace records_fuzz {

enum Record : uint8_t {
    kCharFormat,         // CKvCharFormat
    kCharFormat2,        // CKvCharFormat2
    kRtfPlus,            // CRTFPlus
    kMultiFormatImage,   // CMultiFmtImage (with its CEMF, CKvDIB or CImageJPEG)
    kEnhMetafile,        // CEMF
    kJpeg,               // CImageJPEG
    kDib,                // CKvDIB
    kDialogTemplate,     // CKvDlgTempl, its saved form
    kDialogTemplateBlock,  // CKvDlgTempl, a laid-out template read from memory
    kItemFields,         // CSubSectionFields of a plain, a flag and a number field
    kRecordCount
};

// Writes the seed inputs into dir; returns how many it wrote.
int WriteSeedCorpus(const char* dir);

}  // namespace records_fuzz
