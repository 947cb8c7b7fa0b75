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

#include "LittleEndian.h"

namespace platform::gdi::metafile {

// Records are copied into the documented structures with memcpy, which
// keeps the stored little-endian order only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "metafile records are stored little-endian");

// Reads a whole file named by an 8-bit (1252) path; false with the last
// error set when it cannot be read.
bool ReadWholeFile(LPCSTR name, std::vector<BYTE>& out);
// Writes `bytes` as the whole content of the file; false with the last
// error set on failure.
bool WriteWholeFile(LPCSTR name, std::span<const BYTE> bytes);

}  // namespace platform::gdi::metafile
