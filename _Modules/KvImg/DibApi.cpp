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
// rounding (31 -> 255, 16 -> 132); 0 for an empty mask.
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

CDibApi::CDibApi() : m_handle(nullptr), m_header(nullptr) {}

CDibApi::~CDibApi() = default;

LPVOID CDibApi::Lock(HGLOBAL hDib) {
    m_handle = hDib;
    m_header = hDib != nullptr ? static_cast<LPBYTE>(::GlobalLock(hDib)) : nullptr;
    ReadLayout();
    return m_header;
}

HGLOBAL CDibApi::Unlock() {
    HGLOBAL handle = m_handle;
    if (handle != nullptr && m_header != nullptr) ::GlobalUnlock(handle);
    m_handle = nullptr;
    m_header = nullptr;
    m_layout = Layout();
    return handle;
}

void CDibApi::ReadLayout() {
    m_layout = Layout();
    if (m_header == nullptr) return;
    Layout l;
    l.blockSize = ::GlobalSize(m_handle);
    const DWORD headerSize = l.blockSize >= 4 ? DibReadDword(m_header) : 0;
    DWORD compression = BI_RGB;
    DWORD used = 0;
    SIZE_T maskBytes = 0;
    if (headerSize == kCoreHeaderSize && l.blockSize >= kCoreHeaderSize) {
        l.width = DibReadWord(m_header + 4);
        l.height = DibReadWord(m_header + 6);
        l.bits = DibReadWord(m_header + 10);
        l.entrySize = 3;
    } else if (headerSize >= kInfoHeaderSize && headerSize <= l.blockSize) {
        const LONG width = DibReadLong(m_header + 4);
        const LONG height = DibReadLong(m_header + 8);
        l.width = width > 0 ? width : 0;
        l.height = height == INT_MIN ? 0 : (height < 0 ? -height : height);
        l.topDown = height < 0;
        l.bits = DibReadWord(m_header + 14);
        compression = DibReadDword(m_header + 16);
        used = DibReadDword(m_header + 32);
        if (compression == BI_BITFIELDS && l.blockSize >= kInfoHeaderSize + 12) {
            // The masks follow a 40-byte header, or sit inside a larger one.
            for (int i = 0; i < 3; ++i) l.masks[i] = DibReadDword(m_header + kInfoHeaderSize + 4 * i);
            if (headerSize == kInfoHeaderSize) maskBytes = 12;
        }
    } else {
        return;
    }
    const DWORD n = (l.bits == 1 || l.bits == 4 || l.bits == 8) ? (1u << l.bits) : 0u;
    DWORD candidate = n;
    if (used != 0) candidate = used < kMaxColourEntries ? used : kMaxColourEntries;
    l.colourCount = static_cast<int>(n != 0 && n < candidate ? n : candidate);
    const long long rowSize = (static_cast<long long>(l.bits) * l.width + 31) / 32 * 4;
    l.rowSize = rowSize <= INT_MAX ? static_cast<int>(rowSize) : 0;
    l.tableOffset = headerSize + maskBytes;
    l.pixelsOffset = l.tableOffset + static_cast<SIZE_T>(l.colourCount) * static_cast<SIZE_T>(l.entrySize);
    const bool knownBits = l.bits == 1 || l.bits == 4 || l.bits == 8 || l.bits == 16 || l.bits == 24;
    l.readable = knownBits && l.rowSize > 0 &&
                 (compression == BI_RGB || (compression == BI_BITFIELDS && l.bits == 16));
    m_layout = l;
}

int CDibApi::Width() const { return m_layout.width; }

int CDibApi::Height() const { return m_layout.height; }

WORD CDibApi::BitsPerPixel() const { return m_layout.bits; }

int CDibApi::ColourCount() const { return m_layout.colourCount; }

int CDibApi::RowSize() const { return m_layout.rowSize; }

LPBYTE CDibApi::ColourTable() const {
    return m_header != nullptr && m_layout.tableOffset != 0 ? m_header + m_layout.tableOffset : nullptr;
}

LPBYTE CDibApi::PixelAddress(int x, int y) const {
    const Layout& l = m_layout;
    if (!l.readable || x < 0 || y < 0 || x >= l.width || y >= l.height) return nullptr;
    SIZE_T offsetInRow;
    SIZE_T pixelBytes = 1;
    switch (l.bits) {
    case 1: offsetInRow = static_cast<SIZE_T>(x) / 8; break;
    case 4: offsetInRow = static_cast<SIZE_T>(x) / 2; break;
    case 8: offsetInRow = static_cast<SIZE_T>(x); break;
    case 16:
        offsetInRow = 2 * static_cast<SIZE_T>(x);
        pixelBytes = 2;
        break;
    default:
        offsetInRow = 3 * static_cast<SIZE_T>(x);
        pixelBytes = 3;
        break;
    }
    const SIZE_T row = l.topDown ? static_cast<SIZE_T>(y) : static_cast<SIZE_T>(l.height - y - 1);
    const SIZE_T offset = l.pixelsOffset + row * static_cast<SIZE_T>(l.rowSize) + offsetInRow;
    if (offset > l.blockSize || l.blockSize - offset < pixelBytes) return nullptr;
    return m_header + offset;
}

COLORREF CDibApi::BitFieldColour(DWORD pixel) const {
    return RGB(DibMaskedChannel(pixel, m_layout.masks[0]), DibMaskedChannel(pixel, m_layout.masks[1]),
               DibMaskedChannel(pixel, m_layout.masks[2]));
}

COLORREF CDibApi::PixelColour(int x, int y) const {
    const BYTE* p = PixelAddress(x, y);
    if (p == nullptr) return RGB(0, 0, 0);
    const WORD bits = m_layout.bits;
    if (bits <= 8) {
        int index;
        if (bits == 1)
            index = (*p >> (7 - (x % 8))) & 1;
        else if (bits == 4)
            index = (x % 2) == 0 ? (*p >> 4) : (*p & 0x0F);
        else
            index = *p;
        if (index >= m_layout.colourCount) return RGB(0, 0, 0);
        const BYTE* entry = m_header + m_layout.tableOffset + static_cast<SIZE_T>(index) * m_layout.entrySize;
        return RGB(entry[2], entry[1], entry[0]);
    }
    if (bits == 16) return BitFieldColour(p[0] | (static_cast<DWORD>(p[1]) << 8));
    return RGB(p[2], p[1], p[0]);
}
