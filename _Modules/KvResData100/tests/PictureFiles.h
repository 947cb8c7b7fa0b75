// Picture files for the picture tests, made byte by byte: bitmap files
// (with a gap before their pixels), bare DIBs, icons, Windows metafiles with
// and without their placeable header, enhanced metafiles and JPEG files.
#pragma once
#include <afxwin.h>
#include <atlimage.h>

#include <string>
#include <vector>

#include "ArchiveBytes.h"

namespace picture_files {

using archive_bytes::Builder;
using archive_bytes::Bytes;

// The packed 24-bit DIB of a w x h picture whose top half is `top` and
// bottom half `bottom` (rows stored bottom-up).
inline Bytes PackedDib(int w, int h, COLORREF top, COLORREF bottom) {
    Builder b;
    const int stride = (w * 3 + 3) / 4 * 4;
    b.Dword(40).Dword((DWORD)w).Dword((DWORD)h).Word(1).Word(24).Dword(BI_RGB).Dword((DWORD)(stride * h));
    b.Dword(0).Dword(0).Dword(0).Dword(0);
    for (int row = h - 1; row >= 0; --row) {
        const COLORREF c = row < h / 2 ? top : bottom;
        for (int x = 0; x < w; ++x) b.Byte(GetBValue(c)).Byte(GetGValue(c)).Byte(GetRValue(c));
        b.Zeros((size_t)(stride - w * 3));
    }
    return b;
}

// A bitmap file of that picture with `gap` bytes of 0xFF before its pixels.
inline Bytes BmpFile(int w, int h, COLORREF top, COLORREF bottom, size_t gap = 0) {
    const Bytes dib = PackedDib(w, h, top, bottom);
    Builder b;
    b.Byte('B').Byte('M').Dword((DWORD)(14 + dib.size() + gap)).Word(0).Word(0).Dword((DWORD)(14 + 40 + gap));
    b.Raw(Bytes(dib.begin(), dib.begin() + 40));
    b.Raw(Bytes(gap, 0xFF));
    return b.Raw(Bytes(dib.begin() + 40, dib.end()));
}

// An icon file with one 32 x 32 icon of 32 bits, all `colour`.
inline Bytes IcoFile(COLORREF colour) {
    const int n = 32;
    Builder b;
    b.Word(0).Word(1).Word(1);
    b.Byte(n).Byte(n).Byte(0).Byte(0).Word(1).Word(32).Dword(40 + n * n * 4 + n * 4).Dword(22);
    b.Dword(40).Dword(n).Dword(2 * n).Word(1).Word(32).Dword(BI_RGB).Dword(n * n * 4).Dword(0).Dword(0);
    b.Dword(0).Dword(0);
    for (int i = 0; i < n * n; ++i) b.Byte(GetBValue(colour)).Byte(GetGValue(colour)).Byte(GetRValue(colour)).Byte(255);
    return b.Zeros(n * 4);  // the AND mask: every pixel opaque
}

// A Windows metafile that fills a w x h rectangle with `colour`.
inline Bytes WindowsMetafile(int w, int h, COLORREF colour) {
    HDC dc = CreateMetaFileA(nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, w, h, nullptr);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, brush);
    HMETAFILE mf = CloseMetaFile(dc);
    DeleteObject(brush);
    const UINT size = GetMetaFileBitsEx(mf, 0, nullptr);
    Bytes bytes(size);
    GetMetaFileBitsEx(mf, size, bytes.data());
    DeleteMetaFile(mf);
    return bytes;
}

// The same behind a placeable header giving its bounds in `inch` units.
inline Bytes PlaceableMetafile(int w, int h, WORD inch, COLORREF colour) {
    Builder header;
    header.Dword(0x9AC6CDD7).Word(0).Word(0).Word(0).Word((WORD)w).Word((WORD)h).Word(inch).Dword(0);
    const Bytes& first = header.bytes();
    WORD sum = 0;
    for (size_t i = 0; i < 20; i += 2) sum ^= (WORD)(first[i] | (first[i + 1] << 8));
    header.Word(sum);
    return header.Raw(WindowsMetafile(w, h, colour));
}

// An enhanced metafile whose bounds are a w x h pixel rectangle.
inline Bytes EnhancedMetafile(int w, int h, COLORREF colour) {
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, brush);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    DeleteObject(brush);
    const UINT size = GetEnhMetaFileBits(emf, 0, nullptr);
    Bytes bytes(size);
    GetEnhMetaFileBits(emf, size, bytes.data());
    DeleteEnhMetaFile(emf);
    return bytes;
}

// A JPEG file of a w x h picture of one colour.
inline bool WriteJpeg(const std::string& path, int w, int h, COLORREF colour) {
    CImage image;
    if (!image.Create(w, h, 24)) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.SetPixel(x, y, colour);
    return SUCCEEDED(image.Save(path.c_str(), Gdiplus::ImageFormatJPEG));
}

}  // namespace picture_files
