// Reading VS_VERSIONINFO trees and VerQueryValue.
#include "VersionBlock.h"

#include "ResourceKey.h"

#include <platform/text.h>
#include <winbase.h>
#include <winver.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace platform::resources {
namespace {

// Parses a version resource tree by byte offset, builds the larger block handed to callers, and
// answers queries on it. BuildCallerBlock copies the resource and appends a child that holds room
// for ANSI text. QueryValue later rebuilds a VersionTree from that block's own root length, lets
// Find walk the keys down from the root, and returns a pointer into the block. Offsets count from
// the start of the tree, because alignment is relative to it. An ANSI text query also writes its
// converted copy into the appended child, so that block must be writable.
constexpr size_t kHeaderBytes = 6;

constexpr size_t Align4(size_t offset) { return (offset + 3) & ~size_t{3}; }

}  // namespace

// The block must have at least two readable bytes, and as many as its first WORD claims. A claim
// below the six header bytes gives a tree whose Root() is nullopt.
VersionTree VersionTree::FromBlock(const void* block) {
    const auto* data = static_cast<const unsigned char*>(block);
    WORD length = 0;
    std::memcpy(&length, data, sizeof length);
    return VersionTree(data, length);
}

// Copies the bytes instead of casting the pointer, so an odd offset is fine. It checks no bounds:
// callers must have shown that offset + 2 lies within the tree.
WORD VersionTree::Word(size_t offset) const {
    WORD value = 0;
    std::memcpy(&value, data_ + offset, sizeof value);
    return value;
}

// `limit` is the end of the parent, or the tree's size for the root, so a child can never reach
// past the block that contains it.
std::optional<VersionNode> VersionTree::Parse(size_t offset, size_t limit) const {
    if (limit > size_ || offset + kHeaderBytes > limit) return std::nullopt;
    const size_t length = Word(offset);
    // A length below the header size is refused; this also guarantees that Children moves forward
    // with each child.
    if (length < kHeaderBytes || offset + length > limit) return std::nullopt;
    VersionNode node;
    node.offset = offset;
    node.end = offset + length;
    node.type = Word(offset + 4);
    node.keyOffset = offset + kHeaderBytes;
    size_t unit = node.keyOffset;
    while (unit + 2 <= node.end && Word(unit) != 0) unit += 2;
    if (unit + 2 > node.end) return std::nullopt;  // the key has no terminator
    node.keyLength = (unit - node.keyOffset) / 2;
    const size_t valueLength = Word(offset + 2);
    // Text counts its value in UTF-16 units and binary data in bytes: a length of 5 means 10 bytes
    // for type 1 and 5 bytes otherwise.
    const size_t wanted = node.type == 1 ? valueLength * 2 : valueLength;
    // A block without a value may end before the padding does. With the key's terminator ending at
    // 14 and the block too, alignment gives 16; clamping to 14 keeps the subtraction from node.end
    // below from wrapping.
    node.valueOffset = std::min(Align4(unit + 2), node.end);
    if (node.valueOffset + wanted > node.end) {
        // Text whose length was counted in bytes, or cut short, keeps what
        // the block holds; binary data that does not fit is damage.
        if (node.type != 1) return std::nullopt;
        node.valueBytes = (node.end - node.valueOffset) & ~size_t{1};
    } else {
        node.valueBytes = wanted;
    }
    // This may lie past node.end when there are no children; the loop condition in Children then
    // yields an empty list.
    node.childrenOffset = Align4(node.valueOffset + node.valueBytes);
    return node;
}

std::vector<VersionNode> VersionTree::Children(const VersionNode& node) const {
    std::vector<VersionNode> children;
    size_t offset = node.childrenOffset;
    while (offset + kHeaderBytes <= node.end) {
        std::optional<VersionNode> child = Parse(offset, node.end);
        if (!child) break;  // the rest of a damaged block is skipped
        children.push_back(*child);
        // The padding between siblings is not part of a child's length: a child ending at 50 is
        // followed by one at 52.
        offset = Align4(child->end);
    }
    return children;
}

bool VersionTree::KeyEquals(const VersionNode& node, std::u16string_view key) const {
    if (node.keyLength != key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (FoldCase(static_cast<char16_t>(Word(node.keyOffset + 2 * i))) != FoldCase(key[i])) return false;
    return true;
}

std::optional<VersionNode> VersionTree::Find(std::u16string_view path) const {
    std::optional<VersionNode> node = Root();
    while (node && !path.empty()) {
        size_t sep = path.find(u'\\');
        std::u16string_view key = path.substr(0, sep);
        path = sep == std::u16string_view::npos ? std::u16string_view{} : path.substr(sep + 1);
        // Empty keys are skipped, so a leading, doubled or trailing separator changes nothing, and
        // "\" alone stays at the root.
        if (key.empty()) continue;
        std::optional<VersionNode> next;
        for (const VersionNode& child : Children(*node))
            if (KeyEquals(child, key)) {
                next = child;
                break;
            }
        node = next;
    }
    return node;
}

// With a 100-byte tree in a 184-byte block, a size of 92 gives a root length of 92, and a size of
// 150 gives 100. The root never covers the ANSI area here, so nonempty text cannot be fetched
// through VerQueryValueA. A part shorter than a WORD is left as it is.
std::vector<unsigned char> CallerBlock::Truncated(size_t size) const {
    std::vector<unsigned char> part(block.begin(), block.begin() + std::min(size, block.size()));
    if (part.size() >= sizeof(WORD)) {
        WORD length = static_cast<WORD>(std::min(part.size(), treeBytes));
        std::memcpy(part.data(), &length, sizeof length);
    }
    return part;
}

CallerBlock BuildCallerBlock(const unsigned char* resource, size_t size) {
    if (resource == nullptr || size < kHeaderBytes) return {};
    WORD rootLength = 0;
    std::memcpy(&rootLength, resource, sizeof rootLength);
    // The resource's own length bounds the tree unless it claims more than
    // the resource holds.
    const size_t treeBytes = rootLength >= kHeaderBytes && rootLength <= size ? rootLength : std::min<size_t>(size, 0xFFFF);
    std::vector<unsigned char> block(resource, resource + treeBytes);

    // Every text value of n units at offset o gets n + 1 bytes at o / 2 of
    // the area: values never overlap, so neither do their ANSI copies.
    const size_t keyBytes = (kAnsiAreaKey.size() + 1) * 2;
    const size_t areaBytes = treeBytes / 2 + 2;
    // For a 100-byte tree the area starts at 100, its value at Align4(100 + 6 + 26) = 132, and
    // with 52 bytes of room the total is 184.
    const size_t areaOffset = Align4(treeBytes);
    const size_t areaValue = Align4(areaOffset + kHeaderBytes + keyBytes);
    const size_t total = areaValue + areaBytes;
    if (total > 0xFFFF) {
        // No room in a WORD length: the block goes without its ANSI area.
        WORD length = static_cast<WORD>(treeBytes);
        // Rewritten because the resource's own length may have been rejected above.
        std::memcpy(block.data(), &length, sizeof length);
        return {std::move(block), treeBytes};
    }
    block.resize(total, 0);
    auto put = [&](size_t offset, WORD value) { std::memcpy(block.data() + offset, &value, sizeof value); };
    put(0, static_cast<WORD>(total));
    put(areaOffset, static_cast<WORD>(total - areaOffset));
    put(areaOffset + 2, static_cast<WORD>(areaBytes));
    // Type 0 makes Parse read the area's value length as bytes. The key's terminator and the
    // padding are already zero from the resize.
    put(areaOffset + 4, 0);
    std::memcpy(block.data() + areaOffset + kHeaderBytes, kAnsiAreaKey.data(), kAnsiAreaKey.size() * 2);
    return {std::move(block), treeBytes};
}

}  // namespace platform::resources

using namespace platform::resources;

namespace {

BOOL QueryValue(const void* pBlock, std::u16string_view path, bool ansi, LPVOID* lplpBuffer, PUINT puLen) {
    if (pBlock == nullptr || lplpBuffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    VersionTree tree = VersionTree::FromBlock(pBlock);
    std::optional<VersionNode> root = tree.Root();
    if (!root) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    std::optional<VersionNode> node = tree.Find(path);
    if (!node) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    auto* data = const_cast<unsigned char*>(tree.Data());
    UINT length = static_cast<UINT>(node->valueBytes);
    void* value = data + node->valueOffset;
    if (node->offset == 0) {
        // The root's value is the fixed file information.
        if (node->valueBytes < sizeof(VS_FIXEDFILEINFO)) {
            SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
            return FALSE;
        }
        length = sizeof(VS_FIXEDFILEINFO);
    } else if (node->type == 1 && !ansi) {
        // Wide text is measured in units, including any terminator the resource counted; binary
        // values keep their length in bytes.
        length = static_cast<UINT>(node->valueBytes / 2);
        // An empty value reads as the empty string: the key's terminator.
        if (length == 0) value = data + node->keyOffset + node->keyLength * 2;
    } else if (node->type == 1) {
        static char empty[1] = {'\0'};
        std::u16string wide(node->valueBytes / 2, u'\0');
        std::memcpy(wide.data(), data + node->valueOffset, wide.size() * 2);
        // Cuts the text at its first null, so that terminators and padding counted in the value
        // are not converted.
        wide.resize(std::u16string_view(wide.c_str()).size());
        if (wide.empty()) {
            value = empty;
            length = 1;
        } else {
            std::optional<VersionNode> area;
            for (const VersionNode& child : tree.Children(*root))
                if (tree.KeyEquals(child, kAnsiAreaKey)) area = child;
            std::string text = platform::Utf16ToAnsi(wide);
            // Halving the offset gives each value its own fixed place: a value at 60 is copied to
            // byte 30 of the area, and asking again returns the same address.
            const size_t at = node->valueOffset / 2;
            if (!area || at + text.size() + 1 > area->valueBytes) {
                // A block not made by GetFileVersionInfo has no room for ANSI text.
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return FALSE;
            }
            char* copy = reinterpret_cast<char*>(data + area->valueOffset + at);
            std::memcpy(copy, text.c_str(), text.size() + 1);
            value = copy;
            length = static_cast<UINT>(text.size() + 1);
        }
    }
    *lplpBuffer = value;
    if (puLen != nullptr) *puLen = length;
    return TRUE;
}

}  // namespace

extern "C" BOOL WINAPI VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen) {
    if (lpSubBlock == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return QueryValue(pBlock, lpSubBlock, false, lplpBuffer, puLen);
}

// The path is widened so that both entry points share one search; only the form of text values
// differs.
extern "C" BOOL WINAPI VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen) {
    if (lpSubBlock == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return QueryValue(pBlock, platform::AnsiToUtf16(lpSubBlock), true, lplpBuffer, puLen);
}
