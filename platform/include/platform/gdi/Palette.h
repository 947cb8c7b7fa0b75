// Logical palette objects (HPALETTE) and the platform's standard palettes.
// Internal to the GDI layer.
#pragma once
#include <platform/gdi/GdiObject.h>

#include <mutex>
#include <vector>

namespace platform::gdi {

class PLATFORM_API PaletteObject : public GdiObject {
public:
    explicit PaletteObject(std::vector<PALETTEENTRY> entries) : entries_(std::move(entries)) {}
    DWORD ObjectType() const override { return OBJ_PAL; }
    // GetObject on a palette: the number of entries, as a WORD.
    int Describe(int size, void* buffer) const override;

    std::vector<PALETTEENTRY> Entries() const;
    UINT Size() const;
    UINT Get(UINT start, UINT count, PALETTEENTRY* out) const;
    UINT Set(UINT start, UINT count, const PALETTEENTRY* in);
    void Resize(UINT count);
    // Replaces the colours of the entries marked PC_RESERVED; false when
    // `start` is past the end.
    bool Animate(UINT start, UINT count, const PALETTEENTRY* in);
    // The entry of least squared distance to `color` (the lowest on ties);
    // a PALETTEINDEX value names its entry directly.  CLR_INVALID for an
    // empty palette or an index past the end.
    UINT NearestIndex(COLORREF color) const;

private:
    mutable std::mutex mutex_;
    std::vector<PALETTEENTRY> entries_;
};

// The 20 static colours of the default palette: the first ten at indices
// 0-9 and the last ten at 246-255 of a full system palette.
PLATFORM_API std::vector<PALETTEENTRY> DefaultPaletteEntries();
// The halftone palette: the 10 first static colours, a 6x6x6 colour cube
// (levels 0, 51, 102, 153, 204, 255; red slowest, blue fastest), 20 greys
// evenly between black and white (exclusive), and the 10 last static
// colours: 256 entries.
PLATFORM_API std::vector<PALETTEENTRY> HalftonePaletteEntries();
// The default palette object, marked stock, for the stock-object table
// (DEFAULT_PALETTE).  The same object on every call; not in the handle table.
PLATFORM_API std::shared_ptr<PaletteObject> DefaultPalette();

}  // namespace platform::gdi
