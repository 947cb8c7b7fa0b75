// The VS_VERSIONINFO block tree: each block is a WORD length, a WORD value
// length, a WORD type (1 text, 0 binary), a terminated UTF-16 key, padding to
// 32 bits, the value, padding, and the child blocks, each aligned to 32 bits
// from the start of the whole block.  Internal to the resources library.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>
#include <platform/export.h>
#include <windef.h>

namespace platform::resources {

// One block, located by byte offsets from the start of the whole tree.
struct VersionNode {
    size_t offset = 0;       // the block's header
    size_t end = 0;          // offset + wLength
    size_t keyOffset = 0;    // the key's first unit
    size_t keyLength = 0;    // units before the terminator
    size_t valueOffset = 0;  // the value, aligned
    size_t valueBytes = 0;   // within the block
    size_t childrenOffset = 0;
    WORD type = 0;
};

// A read-only view of a tree of `size` bytes that never reads outside it.
class VersionTree {
public:
    VersionTree(const unsigned char* data, size_t size) : data_(data), size_(size) {}

    // The tree at `block`, bounded by its own root length: what a caller's
    // block says of itself is all VerQueryValue knows of its size.
    static VersionTree FromBlock(const void* block);

    std::optional<VersionNode> Root() const { return Parse(0, size_); }
    std::vector<VersionNode> Children(const VersionNode& node) const;
    // The descendant named by a path of keys separated by '\' (compared
    // without case); the root for "\" or "".
    std::optional<VersionNode> Find(std::u16string_view path) const;
    bool KeyEquals(const VersionNode& node, std::u16string_view key) const;
    const unsigned char* Data() const { return data_; }

private:
    std::optional<VersionNode> Parse(size_t offset, size_t limit) const;
    WORD Word(size_t offset) const;

    const unsigned char* data_;
    size_t size_;
};

// The key of the child block in which GetFileVersionInfo leaves room for the
// ANSI copies of the text values that VerQueryValueA returns.
inline constexpr std::u16string_view kAnsiAreaKey = u"#AnsiStrings";

// The block GetFileVersionInfo hands out for a version resource: the
// resource's tree, its root length made to cover an ANSI area child sized
// for every text value.  `block` is empty when the resource is too short to
// be a tree.
struct PLATFORM_API CallerBlock {
    std::vector<unsigned char> block;
    size_t treeBytes = 0;  // the resource's own tree, without the ANSI area

    // The first `size` bytes of the block, its root length cut to what they
    // hold, for a caller whose buffer is too small.
    std::vector<unsigned char> Truncated(size_t size) const;
};
// Exported, as is CallerBlock, for the resource readers' fuzz target.
PLATFORM_API CallerBlock BuildCallerBlock(const unsigned char* resource, size_t size);

}  // namespace platform::resources
