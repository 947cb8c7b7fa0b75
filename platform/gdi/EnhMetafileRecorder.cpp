// Building an enhanced metafile record by record: record sizes and
// alignment, the handle-table indexes of created objects, the drawing's
// bounds, and at the end the header and the EMR_EOF record.
#include <platform/gdi/EnhMetafile.h>

#include <cstddef>

#include "MetafileBytes.h"

namespace platform::gdi {

using bytes::Put32;
using bytes::Poke32;

EnhMetafileRecorder::EnhMetafileRecorder(SIZEL device, SIZEL millimeters, const RECTL* frame,
                                         std::u16string_view description)
    : device_(device), millimeters_(millimeters) {
    if (frame) {
        hasFrame_ = true;
        frame_ = *frame;
    }
    // The header record: the structure, then the description, padded to 4.
    ENHMETAHEADER h{};
    h.iType = EMR_HEADER;
    h.dSignature = ENHMETA_SIGNATURE;
    h.nVersion = 0x10000;
    h.szlDevice = device;
    h.szlMillimeters = millimeters;
    h.szlMicrometers = {millimeters.cx * 1000, millimeters.cy * 1000};
    if (!description.empty()) {
        h.nDescription = static_cast<DWORD>(description.size());
        h.offDescription = sizeof(ENHMETAHEADER);
    }
    bytes_.resize(sizeof(ENHMETAHEADER));
    std::memcpy(bytes_.data(), &h, sizeof h);
    for (char16_t c : description) bytes::Put16(bytes_, static_cast<WORD>(c));
    bytes_.resize((bytes_.size() + 3) & ~size_t{3}, 0);
    Poke32(bytes_, offsetof(ENHMETAHEADER, nSize), static_cast<DWORD>(bytes_.size()));
}

void EnhMetafileRecorder::Append(const void* fixed, size_t fixedSize, std::span<const BYTE> tail) {
    const size_t start = bytes_.size();
    // The fixed portion is never shorter than the EMR, whose nSize is set below.
    const size_t head = std::max(fixedSize, sizeof(EMR));
    const size_t size = (head + tail.size() + 3) & ~size_t{3};
    bytes_.resize(start + size, 0);
    std::memcpy(bytes_.data() + start, fixed, fixedSize);
    if (!tail.empty()) std::memcpy(bytes_.data() + start + head, tail.data(), tail.size());
    Poke32(bytes_, start + offsetof(EMR, nSize), static_cast<DWORD>(size));
    ++records_;
}

DWORD EnhMetafileRecorder::AllocateHandle() {
    for (size_t i = 1; i < handles_.size(); ++i) {
        if (!handles_[i]) {
            handles_[i] = true;
            return static_cast<DWORD>(i);
        }
    }
    if (handles_.size() >= 0xFFFF) return 0;  // nHandles is a WORD
    handles_.push_back(true);
    return static_cast<DWORD>(handles_.size() - 1);
}

void EnhMetafileRecorder::FreeHandle(DWORD index) {
    if (index != 0 && index < handles_.size()) handles_[index] = false;
}

void EnhMetafileRecorder::AddBounds(const RECTL& b) {
    if (!hasBounds_) {
        bounds_ = b;
        hasBounds_ = true;
        return;
    }
    bounds_.left = std::min(bounds_.left, b.left);
    bounds_.top = std::min(bounds_.top, b.top);
    bounds_.right = std::max(bounds_.right, b.right);
    bounds_.bottom = std::max(bounds_.bottom, b.bottom);
}

std::vector<BYTE> EnhMetafileRecorder::Finish(std::span<const PALETTEENTRY> palette) {
    // EMR_EOF: the palette, then nSizeLast repeating the record's size.
    EMREOF eof{};
    eof.emr.iType = EMR_EOF;
    eof.nPalEntries = static_cast<DWORD>(palette.size());
    eof.offPalEntries = offsetof(EMREOF, nSizeLast);
    const DWORD eofSize = static_cast<DWORD>(sizeof(EMREOF) + 4 * palette.size());
    eof.emr.nSize = eofSize;
    const size_t start = bytes_.size();
    bytes_.resize(start + offsetof(EMREOF, nSizeLast));
    std::memcpy(bytes_.data() + start, &eof, offsetof(EMREOF, nSizeLast));
    for (const PALETTEENTRY& e : palette) {
        bytes_.push_back(e.peRed);
        bytes_.push_back(e.peGreen);
        bytes_.push_back(e.peBlue);
        bytes_.push_back(e.peFlags);
    }
    Put32(bytes_, eofSize);
    ++records_;

    // The frame defaults to the bounds converted to .01 mm through the
    // reference device's size.
    RECTL frame = frame_;
    if (!hasFrame_) {
        if (!hasBounds_ || device_.cx <= 0 || device_.cy <= 0) {
            frame = {0, 0, -1, -1};
        } else {
            auto scale = [](LONG v, LONG mm, LONG px) {
                return static_cast<LONG>(static_cast<int64_t>(v) * mm * 100 / px);
            };
            frame = {scale(bounds_.left, millimeters_.cx, device_.cx), scale(bounds_.top, millimeters_.cy, device_.cy),
                     scale(bounds_.right, millimeters_.cx, device_.cx),
                     scale(bounds_.bottom, millimeters_.cy, device_.cy)};
        }
    }
    std::memcpy(bytes_.data() + offsetof(ENHMETAHEADER, rclBounds), &bounds_, sizeof(RECTL));
    std::memcpy(bytes_.data() + offsetof(ENHMETAHEADER, rclFrame), &frame, sizeof(RECTL));
    Poke32(bytes_, offsetof(ENHMETAHEADER, nBytes), static_cast<DWORD>(bytes_.size()));
    Poke32(bytes_, offsetof(ENHMETAHEADER, nRecords), static_cast<DWORD>(records_ + 1));
    bytes::Poke16(bytes_, offsetof(ENHMETAHEADER, nHandles), static_cast<WORD>(handles_.size()));
    Poke32(bytes_, offsetof(ENHMETAHEADER, nPalEntries), static_cast<DWORD>(palette.size()));

    std::vector<BYTE> out = std::move(bytes_);
    bytes_.clear();
    records_ = 0;
    return out;
}

}  // namespace platform::gdi
