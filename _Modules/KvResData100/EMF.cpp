// CEMF: the enhanced-metafile form of a document picture.
#include "MultiFmtImage.h"
#include "PictureFile.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

using picture_file::Dword;
using picture_file::Word;

constexpr DWORD kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kWmfHeaderSize = 18;

// Whether the bytes start with the header of a Windows metafile (in memory
// or on disk, of version 1 or 3).
bool IsWindowsMetafile(const BYTE* p, size_t n) {
    if (n < kWmfHeaderSize) return false;
    const WORD type = Word(p);
    const WORD headerWords = Word(p + 2);
    const WORD version = Word(p + 4);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x100 || version == 0x300);
}

// The picture extents of an old-style metafile (no placeable header):
// the window extent its records set, taken as pixels of the screen, in
// hundredths of millimetres; zero when it sets none.
SIZE WindowExtentHimetric(const BYTE* p, size_t n) {
    SIZE ext{0, 0};
    size_t at = kWmfHeaderSize;
    while (at + 6 <= n) {
        const DWORD words = Dword(p + at);
        const WORD function = Word(p + at + 4);
        if (words < 3 || words > (n - at) / 2) break;
        if (function == META_SETWINDOWEXT && words >= 5) {
            const int cy = (short)Word(p + at + 6);
            const int cx = (short)Word(p + at + 8);
            const CSize dpi = picture_file::ScreenPixelsPerInch();
            ext.cx = ::MulDiv(cx < 0 ? -cx : cx, 2540, dpi.cx);
            ext.cy = ::MulDiv(cy < 0 ? -cy : cy, 2540, dpi.cy);
            break;
        }
        if (function == 0) break;  // the end record
        at += (size_t)words * 2;
    }
    return ext;
}

// A Windows metafile file, placeable or old-style, as an enhanced metafile.
HENHMETAFILE ConvertWindowsMetafile(const std::vector<BYTE>& bytes) {
    const BYTE* p = bytes.data();
    size_t n = bytes.size();
    METAFILEPICT picture{MM_ANISOTROPIC, 0, 0, nullptr};
    if (n >= kPlaceableSize && Dword(p) == kPlaceableKey) {
        // The bounds in logical units and the units per inch.
        const int width = (short)Word(p + 10) - (short)Word(p + 6);
        const int height = (short)Word(p + 12) - (short)Word(p + 8);
        const int inch = Word(p + 14);
        if (inch > 0) {
            picture.xExt = ::MulDiv(width < 0 ? -width : width, 2540, inch);
            picture.yExt = ::MulDiv(height < 0 ? -height : height, 2540, inch);
        }
        p += kPlaceableSize;
        n -= kPlaceableSize;
    } else {
        const SIZE ext = WindowExtentHimetric(p, n);
        picture.xExt = ext.cx;
        picture.yExt = ext.cy;
    }
    if (!IsWindowsMetafile(p, n)) return nullptr;
    return ::SetWinMetaFileBits((UINT)n, p, nullptr, &picture);
}

}  // namespace

CEMF::CEMF() : m_hEMF(nullptr), m_pHeader(nullptr), m_pDescription(nullptr), m_pPalette(nullptr) {}

CEMF::~CEMF() { FreePicture(); }

void CEMF::FreePicture() {
    if (m_hEMF) ::DeleteEnhMetaFile(m_hEMF);
    m_hEMF = nullptr;
    delete[] reinterpret_cast<BYTE*>(m_pHeader);
    m_pHeader = nullptr;
    delete[] m_pDescription;
    m_pDescription = nullptr;
    delete m_pPalette;
    m_pPalette = nullptr;
}

int CEMF::Attach(HENHMETAFILE metafile) {
    if (!metafile) return 0;
    m_hEMF = metafile;
    GetEMFCoolStuff();
    LoadPalette();
    return 1;
}

int CEMF::Load(const char* path) {
    FreePicture();
    m_strFileName = path ? path : "";
    std::vector<BYTE> bytes;
    if (!path || !picture_file::ReadWhole(path, bytes) || bytes.size() < 4) return 0;
    // An enhanced metafile starts with its header record (type 1).
    if (Dword(bytes.data()) == EMR_HEADER) return Attach(::SetEnhMetaFileBits((UINT)bytes.size(), bytes.data()));
    // Windows metafiles, which the insert-picture filter offers too.
    return Attach(ConvertWindowsMetafile(bytes));
}

int CEMF::LoadMetaFileBits(long size, BYTE* bits) {
    FreePicture();
    if (size <= 0 || !bits) return 0;
    return Attach(::SetEnhMetaFileBits((UINT)size, bits));
}

int CEMF::LoadMetaFile(HENHMETAFILE metafile) {
    FreePicture();
    if (!metafile) return 0;
    return Attach(::CopyEnhMetaFileA(metafile, nullptr));
}

void CEMF::GetEMFCoolStuff() {
    delete[] reinterpret_cast<BYTE*>(m_pHeader);
    m_pHeader = nullptr;
    delete[] m_pDescription;
    m_pDescription = nullptr;
    if (!m_hEMF) return;
    const UINT headerSize = ::GetEnhMetaFileHeader(m_hEMF, 0, nullptr);
    if (headerSize >= sizeof(ENHMETAHEADER)) {
        BYTE* block = new BYTE[headerSize];
        ::GetEnhMetaFileHeader(m_hEMF, headerSize, reinterpret_cast<ENHMETAHEADER*>(block));
        m_pHeader = reinterpret_cast<ENHMETAHEADER*>(block);
    }
    const UINT descriptionLength = ::GetEnhMetaFileDescriptionA(m_hEMF, 0, nullptr);
    if (descriptionLength != 0 && descriptionLength != GDI_ERROR) {
        m_pDescription = new char[descriptionLength + 1];
        std::memset(m_pDescription, 0, descriptionLength + 1);
        ::GetEnhMetaFileDescriptionA(m_hEMF, descriptionLength, m_pDescription);
    }
}

void CEMF::LoadPalette() {
    delete m_pPalette;
    m_pPalette = nullptr;
    if (!m_hEMF) return;
    const UINT entries = ::GetEnhMetaFilePaletteEntries(m_hEMF, 0, nullptr);
    if (entries == 0 || entries == GDI_ERROR || entries > 256) return;
    std::vector<BYTE> block(sizeof(LOGPALETTE) + entries * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = (WORD)entries;
    ::GetEnhMetaFilePaletteEntries(m_hEMF, entries, palette->palPalEntry);
    auto created = std::make_unique<CPalette>();
    if (created->CreatePalette(palette)) m_pPalette = created.release();
}

int CEMF::DrawPicture(CDC* pDC, CRect rect) {
    if (!pDC || !m_hEMF) return 0;
    CPalette* previous = nullptr;
    if (m_pPalette) {
        previous = pDC->SelectPalette(m_pPalette, FALSE);
        pDC->RealizePalette();
    }
    const BOOL played = ::PlayEnhMetaFile(pDC->GetSafeHdc(), m_hEMF, &rect);
    if (m_pPalette) pDC->SelectPalette(previous, FALSE);
    return played ? 1 : 0;
}

void CEMF::OnEditCopy() {
    if (!m_hEMF) return;
    CWnd* main = AfxGetMainWnd();
    if (!::OpenClipboard(main ? main->GetSafeHwnd() : nullptr)) return;
    ::EmptyClipboard();
    HENHMETAFILE copy = ::CopyEnhMetaFileA(m_hEMF, nullptr);
    if (copy && !::SetClipboardData(CF_ENHMETAFILE, copy)) ::DeleteEnhMetaFile(copy);
    ::CloseClipboard();
}

int CEMF::CanPaste() { return ::IsClipboardFormatAvailable(CF_ENHMETAFILE) ? 1 : 0; }

int CEMF::PasteFromClipboard() {
    FreePicture();
    CWnd* main = AfxGetMainWnd();
    if (!::OpenClipboard(main ? main->GetSafeHwnd() : nullptr)) return 0;
    auto onClipboard = static_cast<HENHMETAFILE>(::GetClipboardData(CF_ENHMETAFILE));
    const int pasted = onClipboard ? Attach(::CopyEnhMetaFileA(onClipboard, nullptr)) : 0;
    ::CloseClipboard();
    return pasted;
}

void CEMF::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const UINT size = m_hEMF ? ::GetEnhMetaFileBits(m_hEMF, 0, nullptr) : 0;
        std::vector<BYTE> bytes(size);
        if (size) ::GetEnhMetaFileBits(m_hEMF, size, bytes.data());
        ar << (DWORD)size;
        if (size) ar.Write(bytes.data(), size);
        return;
    }
    FreePicture();
    DWORD size = 0;
    ar >> size;
    if (size == 0) return;  // a picture saved without its metafile
    ar.EnsureReadable(size);
    if (size > picture_file::kMaxBytes) AfxThrowArchiveException(CArchiveException::genericException);
    std::vector<BYTE> bytes(size);
    if (ar.Read(bytes.data(), size) != size) AfxThrowArchiveException(CArchiveException::endOfFile);
    if (!LoadMetaFileBits((long)size, bytes.data())) AfxThrowArchiveException(CArchiveException::genericException);
}
