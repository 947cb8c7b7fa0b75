// The validated Windows metafile, the placeable-file header, and the
// recorder that builds a metafile record by record.
#include <platform/gdi/WinMetafile.h>

#include <algorithm>
#include <cstring>

#include "MetafileBytes.h"

namespace platform::gdi {

using metafile::AppendDword;
using metafile::AppendWord;
using metafile::ReadDword;
using metafile::ReadWord;

namespace {
constexpr size_t kHeaderBytes = 18;  // 9 WORDs
constexpr size_t kRecordHeaderBytes = 6;
static_assert(sizeof(METAHEADER) == kHeaderBytes);
}  // namespace

std::shared_ptr<const WinMetafile> WinMetafile::FromBytes(std::span<const BYTE> bytes) {
    if (bytes.size() < kHeaderBytes) return nullptr;
    METAHEADER h;
    h.mtType = ReadWord(bytes, 0);
    h.mtHeaderSize = ReadWord(bytes, 2);
    h.mtVersion = ReadWord(bytes, 4);
    h.mtSize = ReadDword(bytes, 6);
    h.mtNoObjects = ReadWord(bytes, 10);
    h.mtMaxRecord = ReadDword(bytes, 12);
    h.mtNoParameters = ReadWord(bytes, 16);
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
        const DWORD words = ReadDword(mf->bytes_, offset);
        if (words < 3 || words > (total - offset) / 2) return nullptr;
        if (ReadWord(mf->bytes_, offset + 4) == META_EOF) sawEnd = true;
        mf->offsets_.push_back(offset);
        offset += size_t{words} * 2;
    }
    if (!sawEnd) return nullptr;
    return mf;
}

WmfRecord WinMetafile::Record(size_t index) const {
    const size_t off = offsets_.at(index);
    WmfRecord r;
    r.function = ReadWord(bytes_, off + 4);
    r.bytes = std::span<const BYTE>(bytes_).subspan(off, size_t{ReadDword(bytes_, off)} * 2);
    return r;
}

WORD WmfPlaceableChecksum(std::span<const BYTE> first20) {
    WORD sum = 0;
    for (size_t i = 0; i + 1 < first20.size() && i < 20; i += 2) sum ^= ReadWord(first20, i);
    return sum;
}

std::vector<BYTE> WriteWmfPlaceableHeader(const WmfPlaceableHeader& h) {
    std::vector<BYTE> b;
    AppendDword(b, kWmfPlaceableKey);
    AppendWord(b, h.hmf);
    AppendWord(b, static_cast<WORD>(h.left));
    AppendWord(b, static_cast<WORD>(h.top));
    AppendWord(b, static_cast<WORD>(h.right));
    AppendWord(b, static_cast<WORD>(h.bottom));
    AppendWord(b, h.inch);
    AppendDword(b, h.reserved);
    AppendWord(b, WmfPlaceableChecksum(b));
    return b;
}

WmfPlaceable ReadWmfPlaceableHeader(std::span<const BYTE> bytes, WmfPlaceableHeader* out) {
    if (bytes.size() < 4 || ReadDword(bytes, 0) != kWmfPlaceableKey) return WmfPlaceable::None;
    if (bytes.size() < kWmfPlaceableSize) return WmfPlaceable::Damaged;
    WmfPlaceableHeader h;
    h.hmf = ReadWord(bytes, 4);
    h.left = static_cast<SHORT>(ReadWord(bytes, 6));
    h.top = static_cast<SHORT>(ReadWord(bytes, 8));
    h.right = static_cast<SHORT>(ReadWord(bytes, 10));
    h.bottom = static_cast<SHORT>(ReadWord(bytes, 12));
    h.inch = ReadWord(bytes, 14);
    h.reserved = ReadDword(bytes, 16);
    h.checksum = ReadWord(bytes, 20);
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
    AppendDword(records_, words);
    AppendWord(records_, function);
    for (WORD p : params) AppendWord(records_, p);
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
    AppendWord(out, type_);
    AppendWord(out, 9);
    AppendWord(out, 0x300);
    AppendDword(out, static_cast<DWORD>((kHeaderBytes + records_.size()) / 2));
    AppendWord(out, static_cast<WORD>(slots_.size()));
    AppendDword(out, maxRecord_);
    AppendWord(out, 0);
    out.insert(out.end(), records_.begin(), records_.end());
    records_.clear();
    return out;
}

}  // namespace platform::gdi
