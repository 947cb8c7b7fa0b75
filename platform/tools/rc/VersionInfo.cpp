#include "VersionInfo.h"

#include "ByteWriter.h"

namespace cvrc {

namespace {

void writeNode(ByteWriter& w, const VersionNode& node) {
    std::size_t start = w.size();
    w.word(0);  // wLength, patched below
    w.word(node.isBlock ? 0 : node.valueLength);
    w.word(node.isBlock || node.isText ? 1 : 0);
    w.wideString(node.key);
    w.align(4);
    w.bytes(node.value);
    for (const VersionNode& child : node.children) {
        w.align(4);
        writeNode(w, child);
    }
    w.patchWord(start, static_cast<std::uint16_t>(w.size() - start));
}

}  // namespace

std::vector<std::uint8_t> encodeVersionInfo(const FixedFileInfo& f, const std::vector<VersionNode>& blocks) {
    ByteWriter w;
    w.word(0);   // wLength, patched below
    w.word(52);  // sizeof(VS_FIXEDFILEINFO)
    w.word(0);   // binary
    w.wideString(u"VS_VERSION_INFO");
    w.align(4);
    w.dword(kFixedFileInfoSignature);
    w.dword(0x00010000);  // dwStrucVersion 1.0
    w.dword(f.fileVersionMS);
    w.dword(f.fileVersionLS);
    w.dword(f.productVersionMS);
    w.dword(f.productVersionLS);
    w.dword(f.fileFlagsMask);
    w.dword(f.fileFlags);
    w.dword(f.fileOS);
    w.dword(f.fileType);
    w.dword(f.fileSubtype);
    w.dword(f.fileDateMS);
    w.dword(f.fileDateLS);
    for (const VersionNode& b : blocks) {
        w.align(4);
        writeNode(w, b);
    }
    w.patchWord(0, static_cast<std::uint16_t>(w.size()));
    return w.take();
}

}  // namespace cvrc
