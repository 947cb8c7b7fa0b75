// Moving pixels within one picture (see ScrollWindowPixels.h).
#include "ScrollWindowPixels.h"

#include <cstring>
#include <vector>

namespace platform::user::paint {

gdi::Region ScrollPixels(gdi::PixelBuffer& pixels, const gdi::Region& scroll, const gdi::Region& clip,
                         const gdi::Region& visible, LONG dx, LONG dy) {
    gdi::Region source = gdi::Region::Combine(scroll, visible, gdi::RegionOp::And);
    source &= gdi::Region(0, 0, pixels.Width(), pixels.Height());
    gdi::Region moved = source;
    if (!moved.Offset(dx, dy)) return {};
    moved &= clip;
    moved &= visible;
    moved &= gdi::Region(0, 0, pixels.Width(), pixels.Height());
    if (moved.IsEmpty() || (dx == 0 && dy == 0)) return moved;

    // Every source row is read before any destination is written, so that
    // overlapping rectangles move correctly.
    const int bytes = pixels.BitsPerPixel() / 8;
    struct Piece {
        RECT dest;
        std::vector<BYTE> bits;
    };
    std::vector<Piece> pieces;
    if (bytes > 0) {
        for (const RECT& r : moved.Rects()) {
            Piece piece{r, {}};
            const size_t rowBytes = static_cast<size_t>(r.right - r.left) * bytes;
            piece.bits.resize(rowBytes * (r.bottom - r.top));
            for (LONG y = r.top; y < r.bottom; ++y)
                std::memcpy(piece.bits.data() + (y - r.top) * rowBytes,
                            pixels.Row(y - dy) + static_cast<size_t>(r.left - dx) * bytes, rowBytes);
            pieces.push_back(std::move(piece));
        }
        for (const Piece& piece : pieces) {
            const RECT& r = piece.dest;
            const size_t rowBytes = static_cast<size_t>(r.right - r.left) * bytes;
            for (LONG y = r.top; y < r.bottom; ++y)
                std::memcpy(pixels.Row(y) + static_cast<size_t>(r.left) * bytes,
                            piece.bits.data() + (y - r.top) * rowBytes, rowBytes);
        }
    } else {
        // Packed pixels of less than a byte: one at a time.
        for (const RECT& r : moved.Rects()) {
            std::vector<DWORD> raw;
            raw.reserve(static_cast<size_t>(r.right - r.left) * (r.bottom - r.top));
            for (LONG y = r.top; y < r.bottom; ++y)
                for (LONG x = r.left; x < r.right; ++x) raw.push_back(pixels.GetRaw(x - dx, y - dy));
            pieces.push_back(Piece{r, {}});
            pieces.back().bits.resize(raw.size() * sizeof(DWORD));
            std::memcpy(pieces.back().bits.data(), raw.data(), pieces.back().bits.size());
        }
        for (const Piece& piece : pieces) {
            const RECT& r = piece.dest;
            const auto* raw = reinterpret_cast<const DWORD*>(piece.bits.data());
            for (LONG y = r.top; y < r.bottom; ++y)
                for (LONG x = r.left; x < r.right; ++x) pixels.SetRaw(x, y, *raw++);
        }
    }
    return moved;
}

}  // namespace platform::user::paint
