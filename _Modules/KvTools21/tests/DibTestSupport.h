// Packed DIBs built byte by byte for the DIB tests.
#pragma once
#include <windows.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace kvtest {

using Bytes = std::vector<BYTE>;

template <typename T>
void Put(Bytes& b, T value) {
    const auto* p = reinterpret_cast<const BYTE*>(&value);
    b.insert(b.end(), p, p + sizeof value);
}

template <typename T>
T At(const Bytes& b, size_t offset) {
    T value{};
    std::memcpy(&value, b.data() + offset, sizeof value);
    return value;
}

template <typename T>
void SetAt(Bytes& b, size_t offset, T value) {
    if (offset + sizeof value > b.size()) throw std::out_of_range("SetAt");
    for (size_t i = 0; i < sizeof value; ++i) b[offset + i] = reinterpret_cast<const BYTE*>(&value)[i];
}

struct DibSpec {
    LONG width = 1;
    LONG height = 1;
    WORD bitCount = 24;
    DWORD compression = BI_RGB;
    DWORD clrUsed = 0;
    DWORD sizeImage = 0;
    DWORD headerSize = 40;  // 12 writes a core header
    std::vector<DWORD> masks;  // written behind the header (inside it for the longer headers)
    std::vector<RGBQUAD> table;
    Bytes bits;
};

// The header, masks, colour table and bits as the caller gives them.
inline Bytes MakeDib(const DibSpec& s) {
    Bytes b;
    if (s.headerSize == 12) {
        Put<DWORD>(b, 12);
        Put<WORD>(b, static_cast<WORD>(s.width));
        Put<WORD>(b, static_cast<WORD>(s.height));
        Put<WORD>(b, 1);
        Put<WORD>(b, s.bitCount);
        for (const RGBQUAD& q : s.table) b.insert(b.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed});
    } else {
        Put<DWORD>(b, s.headerSize);
        Put<LONG>(b, s.width);
        Put<LONG>(b, s.height);
        Put<WORD>(b, 1);
        Put<WORD>(b, s.bitCount);
        Put<DWORD>(b, s.compression);
        Put<DWORD>(b, s.sizeImage);
        Put<LONG>(b, 2835);
        Put<LONG>(b, 2835);
        Put<DWORD>(b, s.clrUsed);
        Put<DWORD>(b, 0);
        for (DWORD m : s.masks) Put<DWORD>(b, m);
        while (b.size() < s.headerSize) b.push_back(0);
        for (const RGBQUAD& q : s.table) Put<RGBQUAD>(b, q);
    }
    b.insert(b.end(), s.bits.begin(), s.bits.end());
    return b;
}

inline size_t Stride(WORD bitCount, LONG width) { return (bitCount * static_cast<size_t>(width) + 31) / 32 * 4; }

// A grey colour table of n entries.
inline std::vector<RGBQUAD> GreyTable(int n) {
    std::vector<RGBQUAD> table;
    for (int i = 0; i < n; ++i) {
        const BYTE v = static_cast<BYTE>(i);
        table.push_back(RGBQUAD{v, v, v, 0});
    }
    return table;
}

inline HGLOBAL ToGlobal(const Bytes& bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

}  // namespace kvtest
