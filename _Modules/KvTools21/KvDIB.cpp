// The DIB holder.
#include "KvDIB.h"

#include "KvDIBLayout.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr WORD kBitmapFileType = 0x4D42;  // "BM"
// Size of a BITMAPFILEHEADER, which precedes the DIB in a file but is not part of the memory block
// kept in m_hDIB.
constexpr DWORD kFileHeaderSize = 14;
// The largest 32-bit signed value. Widths, heights and byte counts above it would not survive the
// casts to int and long.
constexpr DWORD kMaxDimension = 2147483647;

HGLOBAL AsGlobal(HDIB h) { return reinterpret_cast<HGLOBAL>(h); }
HDIB AsDIB(HGLOBAL h) { return reinterpret_cast<HDIB>(h); }

// Returns an unlocked block owned by the caller, zero-filled when bytes is null. It is movable
// memory, as the clipboard requires for the data it takes over.
HGLOBAL NewBlock(const void* bytes, SIZE_T size) {
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (block == nullptr) return nullptr;
    void* to = ::GlobalLock(block);
    if (to == nullptr) {
        ::GlobalFree(block);
        return nullptr;
    }
    if (bytes != nullptr) std::memcpy(to, bytes, size);
    ::GlobalUnlock(block);
    return block;
}

// The longer headers (V2 to V5) begin with the 40 bytes of a
// BITMAPINFOHEADER and carry the colour masks at byte 40.  Such a DIB (the
// clipboard's synthesized form, above all) is rewritten as a 40-byte header,
// the masks of a BI_BITFIELDS DIB, and the rest as it was.  Returns the new
// block, the old one when there is nothing to convert, or null when memory
// runs out.
HGLOBAL WithInfoHeader(HGLOBAL block) {
    const SIZE_T size = ::GlobalSize(block);
    const auto* p = static_cast<const BYTE*>(::GlobalLock(block));
    if (p == nullptr) return block;
    DWORD headerSize = 0;
    // A block shorter than the size field keeps headerSize at 0 and is returned unconverted.
    if (size >= sizeof headerSize) std::memcpy(&headerSize, p, sizeof headerSize);
    const bool longer = headerSize == 52 || headerSize == 56 || headerSize == sizeof(BITMAPV4HEADER) ||
                        headerSize == sizeof(BITMAPV5HEADER);
    if (!longer || size < headerSize) {
        ::GlobalUnlock(block);
        return block;
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, p, sizeof h);
    // The three masks lie at bytes 40 to 51, inside even the shortest of the longer headers, but
    // behind a 40-byte header they have to follow it. A 1000-byte block with a 124-byte header and
    // masks becomes 40 + 12 + 876 = 928 bytes.
    const DWORD masks = h.biCompression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0;
    std::vector<BYTE> converted;
    converted.reserve(sizeof h + masks + (size - headerSize));
    h.biSize = sizeof h;
    const auto* head = reinterpret_cast<const BYTE*>(&h);
    converted.insert(converted.end(), head, head + sizeof h);
    converted.insert(converted.end(), p + sizeof h, p + sizeof h + masks);
    converted.insert(converted.end(), p + headerSize, p + size);
    ::GlobalUnlock(block);
    // The old block is freed even when this fails, so the caller must replace its handle with the
    // result and not use the old one again.
    HGLOBAL result = NewBlock(converted.data(), converted.size());
    ::GlobalFree(block);
    return result;
}

}  // namespace

CKvDIB::CKvDIB() : m_sizeDoc(1, 1), m_hDIB(nullptr), m_palDIB(nullptr) {}

CKvDIB::~CKvDIB() {
    FreeDIB();
    delete m_palDIB;
}

// Releases only the block. The palette still matches the old DIB until InitDIBData runs, so the
// loading methods call that next, even after a failure.
void CKvDIB::FreeDIB() {
    if (m_hDIB != nullptr) ::GlobalFree(AsGlobal(m_hDIB));
    m_hDIB = nullptr;
}

BOOL CKvDIB::CanPaste() { return ::IsClipboardFormatAvailable(CF_DIB); }

void CKvDIB::Attach(HANDLE hDIB) {
    // Attaching the handle already held must not free it; only the palette and size are then
    // worked out again.
    if (reinterpret_cast<HANDLE>(m_hDIB) != hDIB) FreeDIB();
    m_hDIB = static_cast<HDIB>(hDIB);
    // The holder owns the block from here on. It may be replaced by a converted one or freed if
    // rejected, so the caller should take the handle from Detach and not reuse its own.
    InitDIBData();
}

// Ownership passes to the caller, so the block is not freed; the palette is the holder's and goes.
HANDLE CKvDIB::Detach() {
    HANDLE h = m_hDIB;
    m_hDIB = nullptr;
    delete m_palDIB;
    m_palDIB = nullptr;
    return h;
}

// Common last step of every way to load a DIB: it drops the old palette, converts long headers,
// checks the block, and sets m_sizeDoc and the new palette. A rejected block is freed, so callers
// learn the outcome by testing m_hDIB afterwards.
void CKvDIB::InitDIBData() {
    delete m_palDIB;
    m_palDIB = nullptr;
    if (m_hDIB == nullptr) return;

    HGLOBAL block = WithInfoHeader(AsGlobal(m_hDIB));
    // Stored at once, because a conversion has already freed the former block.
    m_hDIB = AsDIB(block);
    if (block == nullptr) return;

    const SIZE_T size = ::GlobalSize(block);
    auto* lpbi = static_cast<LPSTR>(::GlobalLock(block));
    if (lpbi == nullptr) {
        FreeDIB();
        return;
    }
    // The width and height are read only when the block holds the header.
    DWORD headerSize = 0;
    if (size >= sizeof headerSize) std::memcpy(&headerSize, lpbi, sizeof headerSize);
    // A block must hold 40 bytes if it announces a BITMAPINFOHEADER and at least 12 otherwise: 20
    // bytes that claim a 40-byte header are rejected.
    const SIZE_T headerBytes = headerSize == sizeof(BITMAPINFOHEADER) ? sizeof(BITMAPINFOHEADER)
                                                                       : sizeof(BITMAPCOREHEADER);
    if (size < sizeof headerSize || size < headerBytes) {
        ::GlobalUnlock(block);
        FreeDIB();
        return;
    }
    const DWORD width = CKvDIBAPI::DIBWidth(lpbi);
    const DWORD height = CKvDIBAPI::DIBHeight(lpbi);
    // Both values are cast to int for m_sizeDoc below, so they must fit.
    if (width > kMaxDimension || height > kMaxDimension) {
        ::GlobalUnlock(block);
        FreeDIB();
        AfxMessageBox("Error: DIB is too large", MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // Nothing draws, copies or saves bits the block does not hold.
    if (!CKvDIBAPI::IsDIBComplete(lpbi, size)) {
        ::GlobalUnlock(block);
        FreeDIB();
        return;
    }
    // Set only for an accepted DIB; the early returns above leave the previous size in place.
    m_sizeDoc = CSize(static_cast<int>(width), static_cast<int>(height));
    ::GlobalUnlock(block);

    m_palDIB = new CPalette;
    if (!CKvDIBAPI::CreateDIBPalette(m_hDIB, m_palDIB)) {
        // No colour table: the DIB is kept without a palette.
        delete m_palDIB;
        m_palDIB = nullptr;
    }
}

// Expects the file to stand at its bitmap header, with nLength counting that header too. The
// returned block is unchecked and belongs to the caller; null means a wrong signature, a bad
// length, a short read or no memory.
HDIB CKvDIB::MyReadDIBFile(CFile& file, ULONGLONG nLength) {
    BYTE header[kFileHeaderSize];
    if (file.Read(header, kFileHeaderSize) != kFileHeaderSize) return nullptr;
    WORD type = 0;
    std::memcpy(&type, header, sizeof type);
    if (type != kBitmapFileType) return nullptr;
    // A length of 14 or less leaves no byte for the DIB itself; the upper bound keeps the length
    // within UINT and long.
    if (nLength <= kFileHeaderSize || nLength > kMaxDimension) return nullptr;

    // The block is the file's length: its last 14 bytes stay zero.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(nLength));
    if (block == nullptr) return nullptr;
    void* bits = ::GlobalLock(block);
    if (bits == nullptr) {
        ::GlobalFree(block);
        return nullptr;
    }
    // A 1078-byte file has 1064 bytes behind its header.
    const UINT wanted = static_cast<UINT>(nLength - kFileHeaderSize);
    UINT got = 0;
    try {
        // A read error may throw; the block is known only here, so it is released before the
        // exception goes on to ReadDIBFile.
        got = file.Read(bits, wanted);
    } catch (...) {
        ::GlobalUnlock(block);
        ::GlobalFree(block);
        throw;
    }
    ::GlobalUnlock(block);
    if (got != wanted) {
        ::GlobalFree(block);
        return nullptr;
    }
    return AsDIB(block);
}

BOOL CKvDIB::ReadDIBFile(CFile& file) {
    // The old DIB is given up before reading starts, so a failed read leaves the holder empty.
    FreeDIB();
    try {
        m_hDIB = MyReadDIBFile(file, file.GetLength());
    } catch (CFileException* e) {
        // Abort closes the file without throwing again. After a successful read the file is left
        // open for the caller.
        file.Abort();
        e->Delete();
        // With a null handle this only removes the palette of the former DIB.
        InitDIBData();
        return FALSE;
    }
    InitDIBData();
    // Null covers both a file that could not be read and a block that InitDIBData rejected.
    if (m_hDIB == nullptr) {
        AfxMessageBox("Error: Couldn't load DIB", MB_ICONEXCLAMATION | MB_OK);
        return FALSE;
    }
    return TRUE;
}

// Writes the file header and then the DIB up to the end of its bits. Spare bytes at the end of the
// block, such as the 14 zeros a read from file leaves, are not written.
BOOL CKvDIB::MySaveDIB(HDIB hDib, CFile& file) {
    if (hDib == nullptr) return FALSE;
    HGLOBAL block = AsGlobal(hDib);
    auto* lpbi = static_cast<LPSTR>(::GlobalLock(block));
    if (lpbi == nullptr) return FALSE;
    const SIZE_T size = ::GlobalSize(block);
    DWORD headerSize = 0;
    if (size >= sizeof headerSize) std::memcpy(&headerSize, lpbi, sizeof headerSize);
    // Only Windows DIBs are saved, and only whole ones.
    if (headerSize != sizeof(BITMAPINFOHEADER) || !CKvDIBAPI::IsDIBComplete(lpbi, size)) {
        ::GlobalUnlock(block);
        return FALSE;
    }
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(lpbi);
    const KvDIBLayout layout = KvDIBLayout::Read(lpbi);
    DWORD dibSize = layout.bitsOffset;
    if (header->biCompression == BI_RLE8 || header->biCompression == BI_RLE4) {
        // The size of run-length data cannot be worked out from the dimensions, so the header's
        // own figure is used.
        dibSize += header->biSizeImage;
    } else {
        const auto bits = static_cast<DWORD>(KvDIBLayout::Stride(header->biBitCount, header->biWidth) *
                                             static_cast<DWORD>(header->biHeight));
        dibSize += bits;
        // This changes the holder's block itself, so the header written below carries the computed
        // size.
        header->biSizeImage = bits;
    }

    BYTE fileHeader[kFileHeaderSize] = {};
    const DWORD fileSize = dibSize + kFileHeaderSize;
    // The file counts the offset from its own start: bits at 1064 in the block are at 1078 in the
    // file.
    const DWORD bitsOffset = kFileHeaderSize + layout.bitsOffset;
    std::memcpy(fileHeader, &kBitmapFileType, 2);
    // The fields are copied byte by byte because the size stands at offset 2 and the bits' offset
    // at 10, not on 4-byte boundaries. The reserved bytes between them stay zero.
    std::memcpy(fileHeader + 2, &fileSize, 4);
    std::memcpy(fileHeader + 10, &bitsOffset, 4);
    try {
        file.Write(fileHeader, kFileHeaderSize);
        file.Write(lpbi, dibSize);
    } catch (...) {
        ::GlobalUnlock(block);
        throw;
    }
    ::GlobalUnlock(block);
    return TRUE;
}

BOOL CKvDIB::SaveDIB(CFile& file) {
    try {
        const BOOL saved = MySaveDIB(m_hDIB, file);
        // The file is closed here even when nothing was saved, so the caller must not go on using
        // it.
        file.Close();
        return saved;
    } catch (CException* e) {
        file.Abort();
        e->Delete();
        return FALSE;
    }
}

BOOL CKvDIB::PaintDIB(CDC* pDC, LPRECT lpRect) {
    if (m_hDIB == nullptr || pDC == nullptr) return FALSE;
    CRect source(0, 0, m_sizeDoc.cx, m_sizeDoc.cy);
    // Without a rectangle the DIB is drawn at its own size from the origin; otherwise it is scaled
    // to the rectangle.
    CRect target = lpRect != nullptr ? CRect(*lpRect) : source;
    return CKvDIBAPI::PaintDIB(pDC->GetSafeHdc(), &target, m_hDIB, &source, m_palDIB);
}

void CKvDIB::OnDraw(CDC* pDC) {
    if (m_hDIB == nullptr || pDC == nullptr) return;
    if (pDC->IsPrinting()) {
        // The DIB fills the page width with the printer's pixel aspect.
        const int pageWidth = ::GetDeviceCaps(pDC->m_hAttribDC, HORZRES);
        const int logX = ::GetDeviceCaps(pDC->m_hAttribDC, LOGPIXELSX);
        const int logY = ::GetDeviceCaps(pDC->m_hAttribDC, LOGPIXELSY);
        int height = 0;
        if (m_sizeDoc.cx > 0 && logX > 0) {
            // A 100 by 50 DIB on a page 2400 dots wide gets height 1200 at equal resolutions, and
            // 2400 when the vertical one is twice the horizontal. The products are formed in
            // double because they could overflow an int.
            height = static_cast<int>(static_cast<double>(m_sizeDoc.cy) * pageWidth * logY /
                                      (static_cast<double>(m_sizeDoc.cx) * logX));
        }
        CRect page(0, 0, pageWidth, height);
        PaintDIB(pDC, &page);
    } else {
        PaintDIB(pDC, nullptr);
    }
}

void CKvDIB::OnDoRealize(BOOL bForceBackground) {
    if (m_hDIB == nullptr || m_palDIB == nullptr) return;
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || main->GetSafeHwnd() == nullptr) return;
    CClientDC dc(main);
    CPalette* old = dc.SelectPalette(m_palDIB, bForceBackground);
    // A nonzero result means that palette entries were mapped anew, so what the window shows may
    // have the wrong colours until repainted.
    if (dc.RealizePalette() != 0) main->Invalidate(TRUE);
    // The palette is selected out again because m_palDIB may be deleted later, when the next DIB
    // is loaded.
    if (old != nullptr) dc.SelectPalette(old, TRUE);
}

int CKvDIB::GetDibBits(long nCount, BYTE* pBuffer) {
    if (m_hDIB == nullptr) return 0;
    HGLOBAL block = AsGlobal(m_hDIB);
    const SIZE_T size = ::GlobalSize(block);
    // Without a buffer or a positive count the call only reports the block's size, which Serialize
    // uses to learn how much to write.
    if (pBuffer == nullptr || nCount <= 0) return static_cast<int>(size);
    // Copies no more than the block holds: asking for 5000 bytes of a 1064-byte block returns
    // 1064.
    const SIZE_T n = std::min(static_cast<SIZE_T>(nCount), size);
    const void* from = ::GlobalLock(block);
    if (from == nullptr) return 0;
    std::memcpy(pBuffer, from, n);
    ::GlobalUnlock(block);
    return static_cast<int>(n);
}

BOOL CKvDIB::LoadDibBits(long nSize, const BYTE* pBytes) {
    // The present block is freed before pBytes is read, so pBytes must not point into it; CopyDib
    // returns early for the holder itself for this reason.
    FreeDIB();
    if (nSize <= 0 || pBytes == nullptr) {
        InitDIBData();
        return FALSE;
    }
    m_hDIB = AsDIB(NewBlock(pBytes, static_cast<SIZE_T>(nSize)));
    InitDIBData();
    // Tested after InitDIBData, which frees a block that is not a complete DIB.
    return m_hDIB != nullptr;
}

BOOL CKvDIB::CopyDib(CKvDIB* pOther) {
    if (pOther == this) return TRUE;
    // Copying from nothing is a success that leaves this holder empty.
    if (pOther == nullptr || pOther->m_hDIB == nullptr) {
        FreeDIB();
        InitDIBData();
        return TRUE;
    }
    HGLOBAL source = AsGlobal(pOther->m_hDIB);
    const SIZE_T size = ::GlobalSize(source);
    const auto* bytes = static_cast<const BYTE*>(::GlobalLock(source));
    // At this point the holder still has its former DIB, since LoadDibBits has not run.
    if (bytes == nullptr) return FALSE;
    const BOOL loaded = LoadDibBits(static_cast<long>(size), bytes);
    ::GlobalUnlock(source);
    return loaded;
}

// The stored form is a DWORD byte count followed by the block without a file header; an empty
// holder is a count of 0 alone.
void CKvDIB::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const int size = GetDibBits(0, nullptr);
        ar << static_cast<DWORD>(size);
        if (size > 0) {
            const void* bytes = ::GlobalLock(AsGlobal(m_hDIB));
            if (bytes == nullptr) AfxThrowMemoryException();
            try {
                // An archive error is thrown through here, so the block is unlocked before it is
                // passed on.
                ar.Write(bytes, static_cast<UINT>(size));
            } catch (...) {
                ::GlobalUnlock(AsGlobal(m_hDIB));
                throw;
            }
            ::GlobalUnlock(AsGlobal(m_hDIB));
        }
        return;
    }
    DWORD count = 0;
    ar >> count;
    // LoadDibBits takes a long, which a larger count would not fit.
    if (count > kMaxDimension) AfxThrowArchiveException(CArchiveException::badIndex);
    // Read in pieces, so that a damaged count meets the end of the archive
    // before it meets a huge allocation.
    std::vector<BYTE> bytes;
    constexpr DWORD kPiece = 1 << 16;
    while (bytes.size() < count) {
        // A count of 70000 is read as 65536 and then 4464 bytes.
        const DWORD piece = std::min<DWORD>(kPiece, count - static_cast<DWORD>(bytes.size()));
        const size_t at = bytes.size();
        bytes.resize(at + piece);
        if (ar.Read(bytes.data() + at, piece) != piece) AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    // A count of 0 reaches this too and clears the holder.
    LoadDibBits(static_cast<long>(count), bytes.data());
}

void CKvDIB::OnEditCopy() {
    // An empty holder leaves the clipboard as it is.
    if (m_hDIB == nullptr) return;
    CWnd* main = AfxGetMainWnd();
    if (!::OpenClipboard(main != nullptr ? main->GetSafeHwnd() : nullptr)) return;
    ::EmptyClipboard();
    // The clipboard takes ownership of the block it is given, so it gets a copy and the holder
    // keeps its own.
    HGLOBAL copy = CKvDIBAPI::CopyHandle(AsGlobal(m_hDIB));
    // Ownership passes only when SetClipboardData succeeds; a refused copy is still ours to free.
    if (copy != nullptr && ::SetClipboardData(CF_DIB, copy) == nullptr) ::GlobalFree(copy);
    ::CloseClipboard();
}

BOOL CKvDIB::OnEditPaste() {
    CWnd* main = AfxGetMainWnd();
    if (!::OpenClipboard(main != nullptr ? main->GetSafeHwnd() : nullptr)) return FALSE;
    // The handle belongs to the clipboard and may be used only while it is open, so the copy is
    // made before closing.
    HGLOBAL copy = CKvDIBAPI::CopyHandle(::GetClipboardData(CF_DIB));
    ::CloseClipboard();
    // The present DIB is freed only after this test, so a failed paste keeps it.
    if (copy == nullptr) return FALSE;
    FreeDIB();
    m_hDIB = AsDIB(copy);
    InitDIBData();
    OnDoRealize(TRUE);
    if (main != nullptr && main->GetSafeHwnd() != nullptr) main->Invalidate(TRUE);
    return TRUE;
}

BOOL CKvDIB::Is256ColorsOrBetter() {
    HWND desktop = ::GetDesktopWindow();
    HDC dc = ::GetDC(desktop);
    if (dc == nullptr) return FALSE;
    // SIZEPALETTE has meaning only for devices with RC_PALETTE. NUMCOLORS is -1 above 8 bits per
    // pixel, so the depth test is what recognises true-colour displays.
    const BOOL better = ((::GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0 && ::GetDeviceCaps(dc, SIZEPALETTE) >= 256) ||
                        ::GetDeviceCaps(dc, NUMCOLORS) >= 256 || ::GetDeviceCaps(dc, BITSPIXEL) >= 8;
    ::ReleaseDC(desktop, dc);
    return better;
}

BOOL CKvDIB::LoadBitmapA(UINT nIDResource) {
    FreeDIB();
    HINSTANCE module = AfxGetResourceHandle();
    // The display decides which resource is used: a custom type "DIB" for 256 colours or more,
    // otherwise the standard RT_BITMAP, which is stored without a file header.
    const bool fileForm = Is256ColorsOrBetter() != FALSE;
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(nIDResource), fileForm ? "DIB" : RT_BITMAP);
    HGLOBAL loaded = found != nullptr ? ::LoadResource(module, found) : nullptr;
    const auto* data = loaded != nullptr ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    const DWORD size = found != nullptr ? ::SizeofResource(module, found) : 0;
    // A "DIB" resource is a whole bitmap file: the block starts behind its
    // file header.
    const DWORD skip = fileForm ? kFileHeaderSize : 0;
    // The bytes are copied because resource memory is not a global block that FreeDIB could
    // release. A resource no longer than the skipped header loads nothing.
    if (data != nullptr && size > skip) m_hDIB = AsDIB(NewBlock(data + skip, size - skip));
    if (loaded != nullptr) ::FreeResource(loaded);
    InitDIBData();
    return m_hDIB != nullptr;
}
