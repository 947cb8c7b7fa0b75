// The validated Windows metafile, the placeable-file header, and the
// recorder that builds a metafile record by record.
#include <platform/gdi/WinMetafile.h>

#include <algorithm>
#include <cstring>

#include "MetafileBytes.h"

namespace platform::gdi {

using bytes::Put32;
using bytes::Put16;
using bytes::U32;
using bytes::U16;

namespace {
constexpr size_t kHeaderBytes = 18;  // 9 WORDs
constexpr size_t kRecordHeaderBytes = 6;
static_assert(sizeof(METAHEADER) == kHeaderBytes);
}  // namespace

std::shared_ptr<const WinMetafile> WinMetafile::FromBytes(std::span<const BYTE> bytes) {
    if (bytes.size() < kHeaderBytes) return nullptr;
    METAHEADER h;
    h.mtType = U16(bytes, 0);
    h.mtHeaderSize = U16(bytes, 2);
    h.mtVersion = U16(bytes, 4);
    h.mtSize = U32(bytes, 6);
    h.mtNoObjects = U16(bytes, 10);
    h.mtMaxRecord = U32(bytes, 12);
    h.mtNoParameters = U16(bytes, 16);
    if ((h.mtType != 1 && h.mtType != 2) || h.mtHeaderSize != 9 || (h.mtVersion != 0x100 && h.mtVersion != 0x300))
        return nullptr;
    if (h.mtSize > bytes.size() / 2) return nullptr;
    const size_t total = size_t{h.mtSize} * 2;
    if (total < kHeaderBytes + kRecordHeaderBytes) return nullptr;

    std::shared_ptr<WinMetafile> mf(new WinMetafile);
    mf->header_ = h;
    mf->bytes_.assign(bytes.begin(), bytes.begin() + total);
    size_t offset = kHeaderBytes;
    bool sawEnd = false;
    while (offset < total) {
        if (sawEnd || total - offset < kRecordHeaderBytes) return nullptr;
        const DWORD words = U32(mf->bytes_, offset);
        if (words < 3 || words > (total - offset) / 2) return nullptr;
        if (U16(mf->bytes_, offset + 4) == META_EOF) sawEnd = true;
        mf->offsets_.push_back(offset);
        offset += size_t{words} * 2;
    }
    if (!sawEnd) return nullptr;
    return mf;
}

WmfRecord WinMetafile::Record(size_t index) const {
    const size_t off = offsets_.at(index);
    WmfRecord r;
    r.function = U16(bytes_, off + 4);
    r.bytes = std::span<const BYTE>(bytes_).subspan(off, size_t{U32(bytes_, off)} * 2);
    return r;
}

WORD WmfPlaceableChecksum(std::span<const BYTE> first20) {
    WORD sum = 0;
    for (size_t i = 0; i + 1 < first20.size() && i < 20; i += 2) sum ^= U16(first20, i);
    return sum;
}

std::vector<BYTE> WriteWmfPlaceableHeader(const WmfPlaceableHeader& h) {
    std::vector<BYTE> b;
    Put32(b, kWmfPlaceableKey);
    Put16(b, h.hmf);
    Put16(b, static_cast<WORD>(h.left));
    Put16(b, static_cast<WORD>(h.top));
    Put16(b, static_cast<WORD>(h.right));
    Put16(b, static_cast<WORD>(h.bottom));
    Put16(b, h.inch);
    Put32(b, h.reserved);
    Put16(b, WmfPlaceableChecksum(b));
    return b;
}

WmfPlaceable ReadWmfPlaceableHeader(std::span<const BYTE> bytes, WmfPlaceableHeader* out) {
    if (bytes.size() < 4 || U32(bytes, 0) != kWmfPlaceableKey) return WmfPlaceable::None;
    if (bytes.size() < kWmfPlaceableSize) return WmfPlaceable::Damaged;
    WmfPlaceableHeader h;
    h.hmf = U16(bytes, 4);
    h.left = static_cast<SHORT>(U16(bytes, 6));
    h.top = static_cast<SHORT>(U16(bytes, 8));
    h.right = static_cast<SHORT>(U16(bytes, 10));
    h.bottom = static_cast<SHORT>(U16(bytes, 12));
    h.inch = U16(bytes, 14);
    h.reserved = U32(bytes, 16);
    h.checksum = U16(bytes, 20);
    if (h.checksum != WmfPlaceableChecksum(bytes.first(20))) return WmfPlaceable::Damaged;
    if (out) *out = h;
    return WmfPlaceable::Valid;
}

std::shared_ptr<const WinMetafile> WinMetafileFromFileBytes(std::span<const BYTE> bytes,
                                                            WmfPlaceableHeader* placeable) {
    switch (ReadWmfPlaceableHeader(bytes, placeable)) {
    case WmfPlaceable::None: return WinMetafile::FromBytes(bytes);
    case WmfPlaceable::Valid: return WinMetafile::FromBytes(bytes.subspan(kWmfPlaceableSize));
    case WmfPlaceable::Damaged: break;
    }
    return nullptr;
}

void WinMetafileRecorder::Append(WORD function, std::span<const WORD> params) {
    const DWORD words = static_cast<DWORD>(3 + params.size());
    Put32(records_, words);
    Put16(records_, function);
    for (WORD p : params) Put16(records_, p);
    maxRecord_ = std::max(maxRecord_, words);
}

WORD WinMetafileRecorder::AllocateObject() {
    auto free = std::find(slots_.begin(), slots_.end(), false);
    if (free != slots_.end()) {
        *free = true;
        return static_cast<WORD>(free - slots_.begin());
    }
    slots_.push_back(true);
    return static_cast<WORD>(slots_.size() - 1);
}

void WinMetafileRecorder::FreeObject(WORD slot) {
    if (slot < slots_.size()) slots_[slot] = false;
}

std::vector<BYTE> WinMetafileRecorder::Finish() {
    Append(META_EOF, {});
    std::vector<BYTE> out;
    out.reserve(kHeaderBytes + records_.size());
    Put16(out, type_);
    Put16(out, 9);
    Put16(out, 0x300);
    Put32(out, static_cast<DWORD>((kHeaderBytes + records_.size()) / 2));
    Put16(out, static_cast<WORD>(slots_.size()));
    Put32(out, maxRecord_);
    Put16(out, 0);
    out.insert(out.end(), records_.begin(), records_.end());
    records_.clear();
    return out;
}

}  // namespace platform::gdi
