// CDibApi reads the header kinds a packed DIB may carry: the 12-byte core
// header (16-bit dimensions, 3-byte colour table entries) and the info
// headers of 40 bytes and more (the colour table after the header, or the
// three bit-field masks after a 40-byte header).  Rows are bottom-up unless
// the height is negative.  Pixels of 1, 4 and 8 bits index the colour
// table; 16-bit pixels hold 5-5-5 red, green and blue, or the channels the
// bit-field masks give; 24-bit pixels are blue, green, red.  Every address
// is checked against the block's size, so that a header that promises more
// than the block holds reads nothing past it.
#include <afx.h>
#include <wingdi.h>

#include "DibApi.h"

#include <climits>
#include <cstring>

IMPLEMENT_DYNCREATE(CDibApi, CObject)

namespace {

constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kInfoHeaderSize = 40;
// More colour table entries than this cannot be in a block of this world.
constexpr DWORD kMaxColourEntries = 0x1000000;

DWORD DibReadDword(const BYTE* p) {
    DWORD value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

LONG DibReadLong(const BYTE* p) {
    LONG value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

WORD DibReadWord(const BYTE* p) {
    WORD value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// One channel of a 16-bit pixel under its mask, scaled to 8 bits with
// rounding (31 -> 255, 16 -> 132); 0 for an empty or broken mask.
BYTE DibMaskedChannel(DWORD pixel, DWORD mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    int bits = 0;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1u) != 0) ++bits;
    const DWORD value = (pixel & mask) >> shift;
    if (bits >= 8) return static_cast<BYTE>(value >> (bits - 8));
    const DWORD max = (1u << bits) - 1u;
    return static_cast<BYTE>((value * 255u + max / 2) / max);
}

}  // namespace

CDibApi::CDibApi() : m_handle(nullptr), m_header(nullptr), m_size(0) {}

CDibApi::~CDibApi() = default;

LPVOID CDibApi::Lock(HGLOBAL hDib) {
    m_handle = hDib;
    m_header = hDib != nullptr ? static_cast<LPBYTE>(::GlobalLock(hDib)) : nullptr;
    m_size = m_header != nullptr ? ::GlobalSize(hDib) : 0;
    return m_header;
}

HGLOBAL CDibApi::Unlock() {
    HGLOBAL handle = m_handle;
    if (handle != nullptr && m_header != nullptr) ::GlobalUnlock(handle);
    m_handle = nullptr;
    m_header = nullptr;
    m_size = 0;
    return handle;
}

bool CDibApi::IsCoreHeader() const {
    return m_header != nullptr && m_size >= kCoreHeaderSize && DibReadDword(m_header) == kCoreHeaderSize;
}

bool CDibApi::IsInfoHeader() const {
    if (m_header == nullptr || m_size < kInfoHeaderSize) return false;
    const DWORD size = DibReadDword(m_header);
    return size >= kInfoHeaderSize && size <= m_size;
}

DWORD CDibApi::HeaderSize() const {
    if (IsCoreHeader()) return kCoreHeaderSize;
    return IsInfoHeader() ? DibReadDword(m_header) : 0;
}

DWORD CDibApi::Compression() const { return IsInfoHeader() ? DibReadDword(m_header + 16) : BI_RGB; }

int CDibApi::Width() const {
    if (IsCoreHeader()) return DibReadWord(m_header + 4);
    if (!IsInfoHeader()) return 0;
    const LONG width = DibReadLong(m_header + 4);
    return width > 0 ? width : 0;
}

int CDibApi::Height() const {
    if (IsCoreHeader()) return DibReadWord(m_header + 6);
    if (!IsInfoHeader()) return 0;
    const LONG height = DibReadLong(m_header + 8);
    if (height == INT_MIN) return 0;
    return height < 0 ? -height : height;
}

bool CDibApi::IsTopDown() const { return IsInfoHeader() && DibReadLong(m_header + 8) < 0; }

WORD CDibApi::BitsPerPixel() const {
    if (IsCoreHeader()) return DibReadWord(m_header + 10);
    return IsInfoHeader() ? DibReadWord(m_header + 14) : 0;
}

int CDibApi::ColourCount() const {
    const WORD bits = BitsPerPixel();
    const DWORD n = (bits == 1 || bits == 4 || bits == 8) ? (1u << bits) : 0u;
    DWORD candidate = n;
    if (IsInfoHeader()) {
        const DWORD used = DibReadDword(m_header + 32);
        if (used != 0) candidate = used < kMaxColourEntries ? used : kMaxColourEntries;
    }
    return static_cast<int>(n != 0 && n < candidate ? n : candidate);
}

int CDibApi::EntrySize() const { return IsCoreHeader() ? 3 : 4; }

SIZE_T CDibApi::MaskBytes() const {
    return IsInfoHeader() && HeaderSize() == kInfoHeaderSize && Compression() == BI_BITFIELDS ? 12 : 0;
}

int CDibApi::RowSize() const {
    const long long bytes = (static_cast<long long>(BitsPerPixel()) * Width() + 31) / 32 * 4;
    return bytes <= INT_MAX ? static_cast<int>(bytes) : 0;
}

LPBYTE CDibApi::ColourTable() const {
    const DWORD header = HeaderSize();
    if (header == 0) return nullptr;
    return m_header + header + MaskBytes();
}

SIZE_T CDibApi::PixelsOffset() const {
    return HeaderSize() + MaskBytes() + static_cast<SIZE_T>(ColourCount()) * static_cast<SIZE_T>(EntrySize());
}

LPBYTE CDibApi::PixelAddress(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return nullptr;
    const WORD bits = BitsPerPixel();
    SIZE_T offsetInRow;
    SIZE_T pixelBytes = 1;
    switch (bits) {
    case 1: offsetInRow = static_cast<SIZE_T>(x) / 8; break;
    case 4: offsetInRow = static_cast<SIZE_T>(x) / 2; break;
    case 8: offsetInRow = static_cast<SIZE_T>(x); break;
    case 16: offsetInRow = 2 * static_cast<SIZE_T>(x), pixelBytes = 2; break;
    case 24: offsetInRow = 3 * static_cast<SIZE_T>(x), pixelBytes = 3; break;
    default: return nullptr;
    }
    const DWORD compression = Compression();
    if (compression != BI_RGB && !(compression == BI_BITFIELDS && bits == 16)) return nullptr;
    const SIZE_T row = IsTopDown() ? static_cast<SIZE_T>(y) : static_cast<SIZE_T>(Height() - y - 1);
    const SIZE_T offset = PixelsOffset() + row * static_cast<SIZE_T>(RowSize()) + offsetInRow;
    if (offset > m_size || m_size - offset < pixelBytes) return nullptr;
    return m_header + offset;
}

COLORREF CDibApi::BitFieldColour(DWORD pixel) const {
    DWORD masks[3] = {0x7C00, 0x03E0, 0x001F};
    // The masks follow a 40-byte header, or sit inside a larger one.
    if (Compression() == BI_BITFIELDS && m_size >= kInfoHeaderSize + 12)
        for (int i = 0; i < 3; ++i) masks[i] = DibReadDword(m_header + kInfoHeaderSize + 4 * i);
    return RGB(DibMaskedChannel(pixel, masks[0]), DibMaskedChannel(pixel, masks[1]),
               DibMaskedChannel(pixel, masks[2]));
}

COLORREF CDibApi::PixelColour(int x, int y) const {
    const BYTE* p = PixelAddress(x, y);
    if (p == nullptr) return RGB(0, 0, 0);
    const WORD bits = BitsPerPixel();
    if (bits <= 8) {
        const int count = ColourCount();
        int index;
        if (bits == 1)
            index = (*p >> (7 - (x % 8))) & 1;
        else if (bits == 4)
            index = (x % 2) == 0 ? (*p >> 4) : (*p & 0x0F);
        else
            index = *p;
        if (index >= count) return RGB(0, 0, 0);
        const BYTE* entry = ColourTable() + static_cast<SIZE_T>(index) * EntrySize();
        return RGB(entry[2], entry[1], entry[0]);
    }
    if (bits == 16) return BitFieldColour(p[0] | (static_cast<DWORD>(p[1]) << 8));
    return RGB(p[2], p[1], p[0]);
}
