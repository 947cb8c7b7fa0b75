// Writes VS_VERSIONINFO trees for the tests: each block's header, key,
// 32-bit padding, value and children, as the platform's resource compiler
// lays them out.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace version_test {

struct Block {
    std::u16string key;
    std::uint16_t type = 1;  // 1 text, 0 binary
    std::vector<unsigned char> value;
    std::vector<Block> children;
};

inline Block Text(std::u16string key, std::u16string value) {
    Block b{std::move(key), 1, {}, {}};
    value.push_back(u'\0');
    b.value.resize(value.size() * 2);
    std::memcpy(b.value.data(), value.data(), b.value.size());
    return b;
}

inline Block Binary(std::u16string key, std::vector<unsigned char> value) {
    return Block{std::move(key), 0, std::move(value), {}};
}

inline Block Group(std::u16string key, std::vector<Block> children) {
    return Block{std::move(key), 1, {}, std::move(children)};
}

inline void PutWord(std::vector<unsigned char>& out, size_t at, std::uint16_t v) {
    std::memcpy(out.data() + at, &v, 2);
}

inline void Pad4(std::vector<unsigned char>& out) {
    while (out.size() % 4) out.push_back(0);
}

inline void Write(std::vector<unsigned char>& out, const Block& b) {
    const size_t start = out.size();
    out.resize(start + 6);
    for (char16_t c : b.key) {
        out.push_back(static_cast<unsigned char>(c & 0xFF));
        out.push_back(static_cast<unsigned char>(c >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    Pad4(out);
    out.insert(out.end(), b.value.begin(), b.value.end());
    for (const Block& child : b.children) {
        Pad4(out);
        Write(out, child);
    }
    PutWord(out, start, static_cast<std::uint16_t>(out.size() - start));
    PutWord(out, start + 2, static_cast<std::uint16_t>(b.type == 1 ? b.value.size() / 2 : b.value.size()));
    PutWord(out, start + 4, b.type);
}

inline std::vector<unsigned char> Serialize(const Block& root) {
    std::vector<unsigned char> out;
    Write(out, root);
    return out;
}

// The fixed file information with file version 1.2.3.4 and product
// version 5.6.0.0.
inline std::vector<unsigned char> FixedInfo() {
    const std::uint32_t fields[13] = {0xFEEF04BD, 0x00010000, 0x00010002, 0x00030004, 0x00050006, 0, 0x3F, 0,
                                      0x00040004, 2,          0,          0,          0};
    std::vector<unsigned char> bytes(sizeof fields);
    std::memcpy(bytes.data(), fields, sizeof fields);
    return bytes;
}

// A complete version resource: fixed information, one string table
// 040904b0 and the translation 0409/04b0.
inline std::vector<unsigned char> SampleVersion(std::u16string description) {
    Block root{u"VS_VERSION_INFO", 0, FixedInfo(),
               {Group(u"StringFileInfo", {Group(u"040904b0", {Text(u"CompanyName", u"Caf\u00e9 \u20ac"),
                                                              Text(u"FileDescription", std::move(description)),
                                                              Text(u"FileVersion", u"1.2.3.4"),
                                                              Text(u"Comments", u"")})}),
                Group(u"VarFileInfo", {Binary(u"Translation", {0x09, 0x04, 0xb0, 0x04})})}};
    return Serialize(root);
}

}  // namespace version_test
