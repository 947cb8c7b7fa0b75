// Little-endian field access shared by the image codecs, the metafile
// formats and the picture file forms: reads from a span (callers check
// Fits first) and writes into byte vectors.  Internal to the layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::gdi::bytes {

// True when [offset, offset + count) lies inside a buffer of `size` bytes.
inline bool Fits(size_t size, size_t offset, size_t count) { return offset <= size && count <= size - offset; }

// Callers check Fits first.
inline uint16_t U16(std::span<const uint8_t> d, size_t at) { return uint16_t(d[at] | (d[at + 1] << 8)); }
inline uint32_t U32(std::span<const uint8_t> d, size_t at) {
    return uint32_t(d[at]) | (uint32_t(d[at + 1]) << 8) | (uint32_t(d[at + 2]) << 16) | (uint32_t(d[at + 3]) << 24);
}
inline int32_t S32(std::span<const uint8_t> d, size_t at) { return static_cast<int32_t>(U32(d, at)); }

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
inline void Poke16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}
inline void Poke32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace platform::gdi::bytes
