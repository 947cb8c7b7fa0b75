// The checks and file access shared by both metafile formats (their
// little-endian fields go through LittleEndian.h).  Private to the metafile
// sources.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>
#include <windef.h>

#include <platform/gdi/LittleEndian.h>

namespace platform::gdi::metafile {

// Records are copied into the documented structures with memcpy, which
// keeps the stored little-endian order only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "metafile records are stored little-endian");


}  // namespace platform::gdi::metafile
