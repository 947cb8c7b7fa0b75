// Version information: VS_VERSIONINFO with its VS_FIXEDFILEINFO and the
// nested StringFileInfo / VarFileInfo blocks, each a wLength, wValueLength,
// wType header, a UTF-16 key and 32-bit aligned value and children.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cvrc {

struct FixedFileInfo {
    std::uint32_t fileVersionMS = 0, fileVersionLS = 0;
    std::uint32_t productVersionMS = 0, productVersionLS = 0;
    std::uint32_t fileFlagsMask = 0, fileFlags = 0;
    std::uint32_t fileOS = 0, fileType = 0, fileSubtype = 0;
    std::uint32_t fileDateMS = 0, fileDateLS = 0;
};

// A BLOCK (children, no value) or a VALUE (text or binary).
struct VersionNode {
    std::u16string key;
    bool isBlock = false;
    bool isText = false;              // a text VALUE: wType 1, wValueLength in WCHARs
    std::vector<std::uint8_t> value;  // a text value holds its UTF-16 units and terminator
    std::uint16_t valueLength = 0;
    std::vector<VersionNode> children;
};

constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;

std::vector<std::uint8_t> encodeVersionInfo(const FixedFileInfo& fixed, const std::vector<VersionNode>& blocks);

}  // namespace cvrc
