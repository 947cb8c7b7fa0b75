// Fuzz target over the image compressor's JPEG decoder: every input is a
// JPEG file read from memory (a memory file, as Decode reads a stream) by
// KvImgDecodeToDib.  Refusal is the expected outcome of bad input; a DIB
// that comes back must be the 24-bit, uncompressed, bottom-up DIB of the
// size its header gives, rows padded to 4 bytes.  The message boxes the
// decoder shows for damaged files are answered at once and their records
// cleared after each input.
#include <afx.h>
#include <platform/testing.h>
#include <wingdi.h>

#include "JpegDecode.h"

#include "../../../platform/tools/fuzz/FuzzCheck.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::fuzz::Check;
    if (size > (1 << 20)) return 0;
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    HGLOBAL dib = KvImgDecodeToDib(&file);
    if (dib != nullptr) {
        const SIZE_T blockSize = GlobalSize(dib);
        Check(blockSize >= sizeof(BITMAPINFOHEADER), "a DIB holds its header");
        const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
        Check(header->biSize == sizeof(BITMAPINFOHEADER) && header->biBitCount == 24 &&
                  header->biCompression == BI_RGB && header->biPlanes == 1,
              "a 24-bit uncompressed DIB");
        Check(header->biWidth > 0 && header->biHeight > 0, "a bottom-up DIB of some size");
        const size_t rowSize = (static_cast<size_t>(header->biWidth) * 24 + 31) / 32 * 4;
        Check(blockSize >= sizeof(BITMAPINFOHEADER) + rowSize * static_cast<size_t>(header->biHeight),
              "the DIB holds its rows");
        GlobalUnlock(dib);
        GlobalFree(dib);
    }
    platform::testing::ClearRecordedMessageBoxes();
    return 0;
}
