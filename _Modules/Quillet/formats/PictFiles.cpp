/*
 * Turns Windows metafiles into picture records. A file is loaded whole, then its bytes go through
 * one parser that finds the extents in the placeable header or in the first window extent record,
 * checks the length the metafile claims, and hands the bits to GDI for a handle. The record is
 * written last, once that handle exists. The enumeration callback stands apart from this path and
 * serves playback record by record.
 */
#include "formats/PictFiles.h"

#include "formats/Dib.h"
#include "formats/PictRec.h"

#include <fstream>
#include <vector>

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr size_t kMetaHeaderSize = 18;
constexpr uint16_t kMetaSetWindowExt = 0x020C;

// Read byte by byte, low byte first, so the data may start at any alignment.
uint16_t MetaU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int16_t MetaI16(const uint8_t* p) { return static_cast<int16_t>(MetaU16(p)); }
uint32_t MetaU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The metafile's length in bytes from its 18-byte header, when the header
// is one and the length fits in the bytes available; 0 otherwise.
size_t MetaLength(const uint8_t* meta, size_t available) {
    if (available < kMetaHeaderSize) return 0;
    const uint16_t type = MetaU16(meta);
    if ((type != 1 && type != 2) || MetaU16(meta + 2) != 9) return 0;
    // The header counts 16-bit words. The product needs 64 bits: in 32 bits a claim of 0x80000009
    // words would wrap to 18 bytes and pass the checks below.
    const uint64_t bytes = uint64_t(MetaU32(meta + 6)) * 2;
    if (bytes < kMetaHeaderSize || bytes > available || bytes > kMaxPictureBytes) return 0;
    return static_cast<size_t>(bytes);
}

// The window extent a plain metafile sets with its first SetWindowExt
// record; false when it sets none.
bool MetaWindowExtent(const uint8_t* meta, size_t length, int32_t* cx, int32_t* cy) {
    size_t pos = kMetaHeaderSize;
    while (length - pos >= 6) {
        const uint64_t recordBytes = uint64_t(MetaU32(meta + pos)) * 2;
        // A size below the record's own 6-byte head would stall or misalign the walk, and one past
        // the end would lead outside the metafile.
        if (recordBytes < 6 || recordBytes > length - pos) return false;
        const uint16_t function = MetaU16(meta + pos + 4);
        if (function == 0) return false;  // the end record
        // The parameters come with y first, hence cy at 6 and cx at 8, and need a record of at
        // least 10 bytes.
        if (function == kMetaSetWindowExt && recordBytes >= 10) {
            *cy = MetaI16(meta + pos + 6);
            *cx = MetaI16(meta + pos + 8);
            return true;
        }
        pos += static_cast<size_t>(recordBytes);
    }
    return false;
}

}  // namespace

HMETAFILE MetafileFromBytes(const void* bytes, size_t size) {
    const auto* meta = static_cast<const uint8_t*>(bytes);
    const size_t length = meta ? MetaLength(meta, size) : 0;
    // GDI copies the bytes, so the caller keeps its buffer and owns the handle returned.
    return length ? SetMetaFileBitsEx(static_cast<UINT>(length), meta) : nullptr;
}

int ReadMetafileBytes(const void* bytes, size_t size, PICTREC* record) {
    const auto* data = static_cast<const uint8_t*>(bytes);
    if (!data || !record) return 0;
    const uint8_t* meta;
    size_t length;
    int32_t cx, cy;
    if (size >= kPlaceableHeaderSize && MetaU32(data) == kPlaceableKey) {
        // The bounding box in units per inch; the extents in twips.
        const int32_t left = MetaI16(data + 6), top = MetaI16(data + 8);
        const int32_t right = MetaI16(data + 10), bottom = MetaI16(data + 12);
        const int32_t inch = MetaU16(data + 14);
        if (inch == 0) return 0;
        // A box 2000 units wide at 1000 units to the inch gives 2000 * 1440 / 1000 = 2880 twips.
        cx = static_cast<int32_t>(int64_t(right - left) * 1440 / inch);
        cy = static_cast<int32_t>(int64_t(bottom - top) * 1440 / inch);
        meta = data + kPlaceableHeaderSize;
        length = MetaLength(meta, size - kPlaceableHeaderSize);
    } else {
        // A plain metafile's extents are its window extent, taken as twips.
        meta = data;
        length = MetaLength(meta, size);
        if (length == 0 || !MetaWindowExtent(meta, length, &cx, &cy)) return 0;
    }
    // A mirrored or empty box ends here, as does a placeable file whose metafile part failed its
    // length check.
    if (length == 0 || cx <= 0 || cy <= 0) return 0;
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(length), meta);
    if (!metafile) return 0;
    record->size = sizeof(PICTDESC);
    record->type = kPictMetafile;
    record->metafile = metafile;
    record->extent.cx = cx;
    record->extent.cy = cy;
    return 1;
}

bool ReadPictureFileBytes(const char* path, std::vector<uint8_t>* out) {
    if (!path || !out) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which the test below refuses along with an empty file.
    const std::streamoff size = in.tellg();
    if (size <= 0 || uint64_t(size) > kMaxPictureBytes) return false;
    in.seekg(0);
    out->resize(static_cast<size_t>(size));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out->data()), size));
}

int ReadPlaceableMetafile(const char* path, PICTREC* record) {
    std::vector<uint8_t> bytes;
    if (!record || !ReadPictureFileBytes(path, &bytes)) return 0;
    return ReadMetafileBytes(bytes.data(), bytes.size(), record);
}

extern "C" int CALLBACK EnumMetaFileProc(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM) {
    // Objects that one record creates are found by later records through this table, so the
    // records depend on being played in order with the same table.
    PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
    return 1;
}
