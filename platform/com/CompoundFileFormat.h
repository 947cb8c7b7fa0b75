// Constants and little-endian field access of the compound file format,
// shared by its reader and writer.
#pragma once
#include <winbase.h>
#include <windef.h>

#include <cstdint>
#include <cstring>

namespace platform::com::cfb {

// Names the fixed sizes, marker values and byte offsets of the on-disk structures, and moves
// integers, GUIDs and file times between memory and byte buffers. The Get and Put functions work
// byte by byte, so the result does not depend on the machine's byte order or on the alignment of
// the pointer. They check no bounds: the caller passes a pointer with enough bytes behind it,
// usually a sector or entry start plus one of the offsets.
inline constexpr BYTE kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
inline constexpr std::uint32_t kHeaderSize = 512;  // the fields; a version 4 header sector is padded to 4096
inline constexpr std::uint32_t kMiniSectorSize = 64;
// Streams shorter than this live in the mini stream in 64-byte pieces; one of exactly 4096 bytes
// already gets regular sectors.
inline constexpr std::uint32_t kMiniStreamCutoff = 4096;
inline constexpr std::uint32_t kDirectoryEntrySize = 128;
// The list starts at offset 76 and takes 4 bytes per entry, so 76 + 109 * 4 = 512 fills the header
// exactly.
inline constexpr std::uint32_t kHeaderFatEntries = 109;

// Sector numbers with a meaning.
inline constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
inline constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
inline constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
inline constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
// Same bits as kFreeSector, but used for the links between directory entries, which hold entry
// numbers and not sector numbers.
inline constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

// Directory entry object types and colours.
inline constexpr BYTE kTypeUnused = 0;
inline constexpr BYTE kTypeStorage = 1;
inline constexpr BYTE kTypeStream = 2;
inline constexpr BYTE kTypeRoot = 5;
inline constexpr BYTE kRed = 0;
inline constexpr BYTE kBlack = 1;

// Header field offsets.
namespace header {
inline constexpr size_t kMinorVersion = 24;
inline constexpr size_t kMajorVersion = 26;
inline constexpr size_t kByteOrder = 28;
inline constexpr size_t kSectorShift = 30;
inline constexpr size_t kMiniSectorShift = 32;
inline constexpr size_t kDirectorySectors = 40;
inline constexpr size_t kFatSectors = 44;
inline constexpr size_t kFirstDirectorySector = 48;
inline constexpr size_t kMiniStreamCutoff = 56;
inline constexpr size_t kFirstMiniFatSector = 60;
inline constexpr size_t kMiniFatSectors = 64;
inline constexpr size_t kFirstDifatSector = 68;
inline constexpr size_t kDifatSectors = 72;
inline constexpr size_t kDifat = 76;
}  // namespace header

// Directory entry field offsets.
namespace entry {
// Counts bytes, not characters, and includes the terminating NUL; the name itself fills the 64
// bytes before this field.
inline constexpr size_t kNameLength = 64;
inline constexpr size_t kType = 66;
inline constexpr size_t kColour = 67;
inline constexpr size_t kLeft = 68;
inline constexpr size_t kRight = 72;
inline constexpr size_t kChild = 76;
inline constexpr size_t kClsid = 80;
inline constexpr size_t kStateBits = 96;
inline constexpr size_t kCreated = 100;
inline constexpr size_t kModified = 108;
inline constexpr size_t kStartSector = 116;
inline constexpr size_t kSize = 120;
}  // namespace entry

inline std::uint16_t Get16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t Get32(const BYTE* p) {
    // Each byte is widened to unsigned before the shift, since a byte of 0x80 or more shifted by
    // 24 as an int would reach the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint64_t Get64(const BYTE* p) {
    return static_cast<std::uint64_t>(Get32(p)) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32);
}
inline void Put16(BYTE* p, std::uint16_t v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}
inline void Put32(BYTE* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}
inline void Put64(BYTE* p, std::uint64_t v) {
    Put32(p, static_cast<std::uint32_t>(v));
    Put32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

// A CLSID's stored form: Data1-3 little-endian, Data4 as bytes.
inline void GetGuid(const BYTE* p, GUID& g) {
    g.Data1 = Get32(p);
    g.Data2 = Get16(p + 4);
    g.Data3 = Get16(p + 6);
    std::memcpy(g.Data4, p + 8, 8);
}
inline void PutGuid(BYTE* p, const GUID& g) {
    Put32(p, g.Data1);
    Put16(p + 4, g.Data2);
    Put16(p + 6, g.Data3);
    std::memcpy(p + 8, g.Data4, 8);
}
inline void GetFileTime(const BYTE* p, FILETIME& t) {
    t.dwLowDateTime = Get32(p);
    t.dwHighDateTime = Get32(p + 4);
}
inline void PutFileTime(BYTE* p, const FILETIME& t) {
    Put32(p, t.dwLowDateTime);
    Put32(p + 4, t.dwHighDateTime);
}

}  // namespace platform::com::cfb
