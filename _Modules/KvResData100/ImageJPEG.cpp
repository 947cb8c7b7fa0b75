// CImageJPEG: the JPEG form of a document picture, always the platform
// codec's own JPEG output.
#include "MultiFmtImage.h"

#include <atlimage.h>
#include <objidl.h>

#include <cstring>
#include <vector>

#include "KvDIB.h"
#include "PictureFile.h"

namespace {

HGLOBAL NewBlock(const void* bytes, SIZE_T size) {
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!block) return nullptr;
    if (void* p = ::GlobalLock(block)) {
        if (size) std::memcpy(p, bytes, size);
        ::GlobalUnlock(block);
        return block;
    }
    ::GlobalFree(block);
    return nullptr;
}

// A stream that reads a copy of the block (so that the held data is never
// handed to the stream's owner).
IStream* StreamOver(HGLOBAL block) {
    const SIZE_T size = ::GlobalSize(block);
    const void* bytes = ::GlobalLock(block);
    if (!bytes) return nullptr;
    HGLOBAL copy = NewBlock(bytes, size);
    ::GlobalUnlock(block);
    if (!copy) return nullptr;
    IStream* stream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(copy, TRUE, &stream))) {
        ::GlobalFree(copy);
        return nullptr;
    }
    return stream;
}

}  // namespace

CImageJPEG::CImageJPEG() : m_hJpeg(nullptr) {}

CImageJPEG::~CImageJPEG() { Free(); }

void CImageJPEG::Free() {
    if (m_hJpeg) ::GlobalFree(m_hJpeg);
    m_hJpeg = nullptr;
}

DWORD CImageJPEG::GetSize() const { return m_hJpeg ? (DWORD)::GlobalSize(m_hJpeg) : 0; }

int CImageJPEG::LoadJpegBits(DWORD size, const void* bytes) {
    Free();
    if (size == 0 || !bytes) return 0;
    m_hJpeg = NewBlock(bytes, size);
    return m_hJpeg ? 1 : 0;
}

int CImageJPEG::CopyImageToBuffer(CImage* image) {
    Free();
    if (!image || image->IsNull()) return 0;
    IStream* stream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return 0;
    int done = 0;
    if (SUCCEEDED(image->Save(stream, Gdiplus::ImageFormatJPEG))) {
        ULARGE_INTEGER end{};
        LARGE_INTEGER zero{};
        HGLOBAL block = nullptr;
        if (SUCCEEDED(stream->Seek(zero, STREAM_SEEK_END, &end)) && end.QuadPart > 0 &&
            SUCCEEDED(::GetHGlobalFromStream(stream, &block))) {
            if (const void* bytes = ::GlobalLock(block)) {
                done = LoadJpegBits((DWORD)end.QuadPart, bytes);
                ::GlobalUnlock(block);
            }
        }
    }
    stream->Release();
    return done;
}

int CImageJPEG::LoadFromFile(const char* path) {
    Free();
    CImage image;
    if (!path || FAILED(image.Load(path))) return 0;
    return CopyImageToBuffer(&image);
}

int CImageJPEG::LoadFromDIB(CKvDIB* dib) {
    Free();
    if (!dib || !dib->CanCopy()) return 0;
    const CSize size = dib->GetSize();
    CImage image;
    if (!image.Create(size.cx, size.cy, 32)) return 0;
    HDC dc = image.GetDC();
    CRect rect(0, 0, size.cx, size.cy);
    const BOOL painted = dib->PaintDIB(CDC::FromHandle(dc), &rect);
    image.ReleaseDC();
    return painted ? CopyImageToBuffer(&image) : 0;
}

int CImageJPEG::CopyFrom(const CImageJPEG* other) {
    if (other == this) return 1;
    Free();
    if (!other || !other->m_hJpeg) return 0;
    const void* bytes = ::GlobalLock(other->m_hJpeg);
    if (!bytes) return 0;
    const int copied = LoadJpegBits((DWORD)::GlobalSize(other->m_hJpeg), bytes);
    ::GlobalUnlock(other->m_hJpeg);
    return copied;
}

int CImageJPEG::CopyTo(CImage* image) const {
    if (!image || !m_hJpeg) return 0;
    image->Destroy();
    IStream* stream = StreamOver(m_hJpeg);
    if (!stream) return 0;
    const HRESULT hr = image->Load(stream);
    stream->Release();
    return SUCCEEDED(hr) ? 1 : 0;
}

int CImageJPEG::Draw(CDC* pDC, CRect* rect) const {
    if (!pDC || !rect) return 0;
    CImage image;
    if (!CopyTo(&image)) return 0;
    const int saved = pDC->SaveDC();
    pDC->SetStretchBltMode(HALFTONE);
    const BOOL drawn = image.Draw(pDC->GetSafeHdc(), *rect, CRect(0, 0, image.GetWidth(), image.GetHeight()));
    pDC->RestoreDC(saved);
    return drawn ? 1 : 0;
}

int CImageJPEG::SaveToFile(const char* path) const {
    CImage image;
    if (!path || !CopyTo(&image)) return 0;
    return SUCCEEDED(image.Save(path, Gdiplus::ImageFormatJPEG)) ? 1 : 0;
}

int CImageJPEG::OnEditCopy() const {
    CWnd* main = AfxGetMainWnd();
    if (!::OpenClipboard(main ? main->GetSafeHwnd() : nullptr)) return 0;
    ::EmptyClipboard();
    int done = 0;
    CImage image;
    if (CopyTo(&image)) {
        HDC screen = ::GetDC(nullptr);
        HDC memory = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, image.GetWidth(), image.GetHeight());
        if (memory && bitmap) {
            HGDIOBJ previous = ::SelectObject(memory, bitmap);
            ::SetStretchBltMode(memory, HALFTONE);
            image.Draw(memory, 0, 0, image.GetWidth(), image.GetHeight());
            ::SelectObject(memory, previous);
            if (::SetClipboardData(CF_BITMAP, bitmap)) {
                bitmap = nullptr;
                done = 1;
            }
        }
        if (bitmap) ::DeleteObject(bitmap);
        if (memory) ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
    }
    ::CloseClipboard();
    return done;
}

void CImageJPEG::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const DWORD size = GetSize();
        ar.WriteCount(2);
        ar << (DWORD)0 << (DWORD)0 << (DWORD)1 << size;
        if (size) {
            const void* bytes = ::GlobalLock(m_hJpeg);
            if (!bytes) AfxThrowMemoryException();
            ar.Write(bytes, size);
            ::GlobalUnlock(m_hJpeg);
        }
        return;
    }
    Free();
    const DWORD_PTR pairs = ar.ReadCount();
    ar.EnsureReadable(pairs, 8);
    DWORD size = 0;
    for (DWORD_PTR i = 0; i < pairs; ++i) {
        DWORD key = 0, value = 0;
        ar >> key >> value;
        if (key == 1) size = value;
    }
    if (size == 0) return;
    ar.EnsureReadable(size);
    if (size > picture_file::kMaxBytes) AfxThrowArchiveException(CArchiveException::genericException);
    std::vector<BYTE> bytes(size);
    if (ar.Read(bytes.data(), size) != size) AfxThrowArchiveException(CArchiveException::endOfFile);
    if (!LoadJpegBits(size, bytes.data())) AfxThrowMemoryException();
}
