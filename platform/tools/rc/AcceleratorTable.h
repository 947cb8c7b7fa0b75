// Accelerator tables: 8-byte ACCELTABLEENTRY records, 0x80 marking the last.
#pragma once
#include <cstdint>
#include <vector>

namespace cvrc {

struct Accelerator {
    std::uint16_t flags = 0;  // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT
    std::uint16_t key = 0;    // character code or virtual key
    std::uint16_t id = 0;
};

constexpr std::uint16_t kFVirtKey = 0x01;
constexpr std::uint16_t kFNoInvert = 0x02;
constexpr std::uint16_t kFShift = 0x04;
constexpr std::uint16_t kFControl = 0x08;
constexpr std::uint16_t kFAlt = 0x10;

std::vector<std::uint8_t> encodeAccelerators(const std::vector<Accelerator>& table);

}  // namespace cvrc
