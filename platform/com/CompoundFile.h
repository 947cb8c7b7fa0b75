// The compound file binary format: reading a whole file into the element
// tree, and writing the tree back.
//
// The writer never overwrites the sectors of the image that the header
// currently points to: it lays the new image out in sectors that the live
// image does not use (below it when it fits there, else after it), writes
// those, then rewrites the header, then trims the file.  A write that fails
// before the header is rewritten leaves the file as it was.
#pragma once
#include "StorageElement.h"

#include <cstdint>

namespace platform::com {

// The sectors [first, end) that the live image occupies, header excluded.
struct ImageExtent {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
};

// STG_E_FILEALREADYEXISTS when `bytes` does not start with a compound file
// header; STG_E_INVALIDHEADER when the header's fields are impossible;
// STG_E_DOCFILECORRUPT when the sector chains or the directory are damaged.
HRESULT ReadCompoundFile(ILockBytes* bytes, ElementPtr& root, ImageExtent& extent);

// Writes `root` (a version 3 file) and updates `extent` to the new image.
HRESULT WriteCompoundFile(ILockBytes* bytes, const StorageElement& root, ImageExtent& extent);

// S_OK when the first bytes are the compound file signature, S_FALSE when
// not, or the byte array's read error.
HRESULT CheckCompoundFileSignature(ILockBytes* bytes);

// Element trees nested deeper than this are refused as corrupt.
inline constexpr int kMaxStorageDepth = 1000;

}  // namespace platform::com
