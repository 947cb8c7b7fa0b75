// Little-endian access to the stored forms of metafiles, and the checks
// shared by both metafile formats.  Private to the metafile sources.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>
#include <windef.h>

namespace platform::gdi::metafile {

// Records are copied into the documented structures with memcpy, which
// keeps the stored little-endian order only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "metafile records are stored little-endian");

inline WORD ReadWord(std::span<const BYTE> b, size_t off) {
    return static_cast<WORD>(b[off] | (b[off + 1] << 8));
}
inline DWORD ReadDword(std::span<const BYTE> b, size_t off) {
    return static_cast<DWORD>(b[off]) | (static_cast<DWORD>(b[off + 1]) << 8) |
           (static_cast<DWORD>(b[off + 2]) << 16) | (static_cast<DWORD>(b[off + 3]) << 24);
}
inline void PutWord(std::vector<BYTE>& b, size_t off, WORD v) {
    b[off] = static_cast<BYTE>(v);
    b[off + 1] = static_cast<BYTE>(v >> 8);
}
inline void PutDword(std::vector<BYTE>& b, size_t off, DWORD v) {
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<BYTE>(v >> (8 * i));
}
inline void AppendWord(std::vector<BYTE>& b, WORD v) {
    b.push_back(static_cast<BYTE>(v));
    b.push_back(static_cast<BYTE>(v >> 8));
}
inline void AppendDword(std::vector<BYTE>& b, DWORD v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// Reads a whole file named by an 8-bit (1252) path; false with the last
// error set when it cannot be read.
bool ReadWholeFile(LPCSTR name, std::vector<BYTE>& out);
// Writes `bytes` as the whole content of the file; false with the last
// error set on failure.
bool WriteWholeFile(LPCSTR name, std::span<const BYTE> bytes);

}  // namespace platform::gdi::metafile
