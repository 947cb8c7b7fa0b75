// Compression runs libjpeg over the C runtime's file with libjpeg's file
// destination: RGB input of 3 components, default settings, the requested
// quality forced to baseline tables, one scan line at a time through a row
// from libjpeg's image pool (so that an error leaves nothing allocated).
// libjpeg's fatal errors come back to the return point marked here, after
// its handler showed them; no object with a destructor lives in this frame
// across that jump.
#include "JPegCompressor.h"

#include <platform/text.h>

#include "JpegErrors.h"

#include <string>

namespace {

void KvJpegCannotOpen(LPCSTR fileName) {
    CString text;
    text.Format("JpegFile :\nCan't open %s\n", fileName);
    AfxMessageBox(text, MB_OK);
}

// The libjpeg half of Compress: plain data only, so that the jump back
// from a fatal error skips no destructor.
BOOL KvJpegCompressToFile(CJPegCompressor* source, const char* hostPath, LPCSTR fileName, int width, int height,
                          int quality) {
    KVJPEG_ERRORMGR jerr;
    jpeg_compress_struct cinfo;
    FILE* volatile file = nullptr;
    cinfo.err = KvJpegErrors(&jerr);
    if (setjmp(jerr.returnPoint)) {
        jpeg_destroy_compress(&cinfo);
        if (file != nullptr) std::fclose(file);
        return FALSE;
    }
    jpeg_create_compress(&cinfo);
    file = std::fopen(hostPath, "wb");
    if (file == nullptr) {
        KvJpegCannotOpen(fileName);
        jpeg_destroy_compress(&cinfo);
        return FALSE;
    }
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                 static_cast<JDIMENSION>(width) * 3, 1);
    while (cinfo.next_scanline < cinfo.image_height) {
        source->GetRow(row[0], width, static_cast<int>(cinfo.next_scanline));
        jpeg_write_scanlines(&cinfo, row, 1);
    }
    jpeg_finish_compress(&cinfo);
    FILE* written = file;
    file = nullptr;
    const bool closed = std::fclose(written) == 0;
    jpeg_destroy_compress(&cinfo);
    return closed ? TRUE : FALSE;
}

}  // namespace

BOOL CJPegCompressor::Compress(LPCSTR fileName, int quality) {
    const CSize size = GetSize();
    const std::string hostPath = platform::HostPath(fileName != nullptr ? fileName : "");
    return KvJpegCompressToFile(this, hostPath.c_str(), fileName != nullptr ? fileName : "", size.cx, size.cy,
                                quality);
}

CDibJPegCompressor::CDibJPegCompressor(HGLOBAL hDib) { m_dib.Lock(hDib); }

CDibJPegCompressor::~CDibJPegCompressor() { m_dib.Unlock(); }

CSize CDibJPegCompressor::GetSize() { return CSize(m_dib.Width(), m_dib.Height()); }

void CDibJPegCompressor::GetRow(BYTE* row, int n, int y) {
    for (int x = 0; x < n; ++x) {
        const COLORREF colour = m_dib.PixelColour(x, y);
        *row++ = GetRValue(colour);
        *row++ = GetGValue(colour);
        *row++ = GetBValue(colour);
    }
}

// The object reads through the caller's context without taking it into the
// class library's handle map, where a CDC of the caller may stand for it.
CDCJPegCompressor::CDCJPegCompressor(HDC hDC, int width, int height) : m_width(width), m_height(height) {
    m_dc.SetOutputDC(hDC);
    m_dc.SetAttribDC(hDC);
}

CDCJPegCompressor::~CDCJPegCompressor() {
    m_dc.ReleaseAttribDC();
    m_dc.ReleaseOutputDC();
}

CSize CDCJPegCompressor::GetSize() { return CSize(m_width, m_height); }

void CDCJPegCompressor::GetRow(BYTE* row, int n, int y) {
    for (int x = 0; x < n; ++x) {
        const COLORREF colour = m_dc.GetPixel(x, y);
        *row++ = GetRValue(colour);
        *row++ = GetGValue(colour);
        *row++ = GetBValue(colour);
    }
}

BOOL KvImgEncodePicture(HANDLE picture, LPCSTR fileName, int sourceKind, int width, int height, int quality) {
    if (sourceKind == 0) {
        CDibJPegCompressor compressor(static_cast<HGLOBAL>(picture));
        return compressor.Compress(fileName, quality);
    }
    if (sourceKind == 1) {
        CDCJPegCompressor compressor(static_cast<HDC>(picture), width, height);
        return compressor.Compress(fileName, quality);
    }
    return FALSE;
}
