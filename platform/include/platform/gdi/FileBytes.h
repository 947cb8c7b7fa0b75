// Whole-file reads and writes for the GDI functions and classes that take a
// file name (metafiles, images loaded from files, CImage).  Internal to the
// platform layer.
#pragma once
#include <platform/export.h>
#include <windef.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::gdi {

// Reads the whole file named by an 8-bit (1252) path.  False with the last
// error set when it cannot be read, or (ERROR_NOT_ENOUGH_MEMORY) when it is
// longer than `maxBytes`.
PLATFORM_API bool ReadFileBytes(LPCSTR name, std::vector<BYTE>& out, std::size_t maxBytes = SIZE_MAX);
// Writes `bytes` as the whole content of the file; false with the last
// error set on failure.
PLATFORM_API bool WriteFileBytes(LPCSTR name, std::span<const BYTE> bytes);

}  // namespace platform::gdi
