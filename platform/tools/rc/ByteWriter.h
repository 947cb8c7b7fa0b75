// A growing little-endian byte buffer for the binary resource formats, which
// are written field by field in their documented widths.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace cvrc {

class ByteWriter {
public:
    void byte(std::uint8_t v) { bytes_.push_back(v); }
    void word(std::uint16_t v) {
        byte(static_cast<std::uint8_t>(v));
        byte(static_cast<std::uint8_t>(v >> 8));
    }
    void dword(std::uint32_t v) {
        word(static_cast<std::uint16_t>(v));
        word(static_cast<std::uint16_t>(v >> 16));
    }
    void bytes(const std::vector<std::uint8_t>& v) { bytes_.insert(bytes_.end(), v.begin(), v.end()); }
    void bytes(const std::uint8_t* p, std::size_t n) { bytes_.insert(bytes_.end(), p, p + n); }
    // UTF-16 text followed by a terminating zero unit.
    void wideString(std::u16string_view s) {
        for (char16_t c : s) word(static_cast<std::uint16_t>(c));
        word(0);
    }
    // Pads with zero bytes up to the next multiple of `boundary`.
    void align(std::size_t boundary) {
        while (bytes_.size() % boundary != 0) byte(0);
    }
    // Overwrites a WORD written earlier (lengths known only afterwards).
    void patchWord(std::size_t offset, std::uint16_t v) {
        bytes_[offset] = static_cast<std::uint8_t>(v);
        bytes_[offset + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void patchByte(std::size_t offset, std::uint8_t v) { bytes_[offset] = v; }

    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& data() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace cvrc
