// String tables: strings are stored in blocks of sixteen; string `id` lives
// in block (id >> 4) + 1 at position id & 15, each as a WORD length followed
// by that many UTF-16 units (no terminator; absent strings have length 0).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cvrc {

using StringBlock = std::array<std::optional<std::u16string>, 16>;

inline std::uint16_t stringBlockId(std::uint16_t stringId) {
    return static_cast<std::uint16_t>((stringId >> 4) + 1);
}

std::vector<std::uint8_t> encodeStringBlock(const StringBlock& block);

}  // namespace cvrc
