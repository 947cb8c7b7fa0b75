// The JPEG compressor: a picture source that hands libjpeg one row at a
// time, and the two sources the module encodes from, a packed DIB in a
// global memory block and an area of a device context.
#pragma once
#include <afxwin.h>

#include "DibApi.h"

class CJPegCompressor {
public:
    virtual ~CJPegCompressor() = default;

    // The picture's width and height in pixels.
    virtual CSize GetSize() = 0;
    // Fills row with n pixels of row y (0 = top), 3 bytes each: red,
    // green, blue.
    virtual void GetRow(BYTE* row, int n, int y) = 0;

    // Writes the picture to fileName (an existing file is overwritten) at
    // quality 0-100: TRUE when the file was written.  Failures are shown in
    // message boxes and answered FALSE.
    BOOL Compress(LPCSTR fileName, int quality);
};

// Source kind 0: a packed DIB, locked while the compressor lives.
class CDibJPegCompressor : public CJPegCompressor {
public:
    explicit CDibJPegCompressor(HGLOBAL hDib);
    ~CDibJPegCompressor() override;

    CSize GetSize() override;
    void GetRow(BYTE* row, int n, int y) override;

private:
    CDibApi m_dib;
};

// Source kind 1: the area (0, 0)-(width, height) of a device context,
// read pixel by pixel; the context stays the caller's.
class CDCJPegCompressor : public CJPegCompressor {
public:
    CDCJPegCompressor(HDC hDC, int width, int height);
    ~CDCJPegCompressor() override;

    CSize GetSize() override;
    void GetRow(BYTE* row, int n, int y) override;

private:
    CDC m_dc;
    int m_width;
    int m_height;
};

// Encodes a picture of source kind 0 (picture is a DIB's global memory
// handle; width and height are not used) or 1 (picture is a device
// context) to fileName at quality: the Encode method of the automation
// object and of the control.  FALSE when nothing was written, also for an
// unknown source kind.
BOOL KvImgEncodePicture(HANDLE picture, LPCSTR fileName, int sourceKind, int width, int height, int quality);
