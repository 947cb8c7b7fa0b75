// CMultiFmtImage: a document picture in one of its three forms.
#include "MultiFmtImage.h"
#include "PictureFile.h"

#include <afxdlgs.h>
#include <atlimage.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "KvDIB.h"
#include "KvTwipsPerPixel.h"
#include "ModelStrings.h"
#include "resource.h"

namespace {

using picture_file::Dword;
using picture_file::Word;

constexpr size_t kFileHeaderSize = 14;
constexpr WORD kBitmapFileType = 0x4D42;  // "BM"


// Bytes of the header, colour masks and colour table of the packed DIB at
// p (n bytes); 0 when the header is not one of a DIB.
size_t DibInfoBytes(const BYTE* p, size_t n) {
    if (n < 4) return 0;
    const DWORD headerSize = Dword(p);
    if (headerSize == sizeof(BITMAPCOREHEADER)) {
        if (n < headerSize) return 0;
        const WORD bitCount = Word(p + 10);
        const size_t colors = bitCount <= 8 ? (size_t)1 << bitCount : 0;
        return headerSize + colors * sizeof(RGBTRIPLE);
    }
    if (headerSize < sizeof(BITMAPINFOHEADER) || headerSize > 1024 || n < headerSize) return 0;
    const WORD bitCount = Word(p + 14);
    const DWORD compression = Dword(p + 16);
    const DWORD clrUsed = Dword(p + 32);
    if (clrUsed > 256 && bitCount <= 8) return 0;
    const size_t colors = clrUsed ? clrUsed : (bitCount <= 8 ? (size_t)1 << bitCount : 0);
    const size_t masks = headerSize == sizeof(BITMAPINFOHEADER) && compression == BI_BITFIELDS ? 12 : 0;
    return headerSize + masks + colors * sizeof(RGBQUAD);
}

// The packed DIB of a bitmap file: the header and colour table, then the
// pixels from where the file header says they begin (bfOffBits), so that
// files with a gap before their pixels load as they look.
bool PackBitmapFile(const std::vector<BYTE>& file, std::vector<BYTE>& packed) {
    const BYTE* info = file.data() + kFileHeaderSize;
    const size_t rest = file.size() - kFileHeaderSize;
    const size_t infoBytes = DibInfoBytes(info, rest);
    const DWORD offBits = Dword(file.data() + 10);
    if (infoBytes == 0 || infoBytes > rest) return false;
    // Without a usable offset the pixels follow the colour table.
    const size_t pixelsAt =
        offBits < kFileHeaderSize + infoBytes || offBits >= file.size() ? kFileHeaderSize + infoBytes : offBits;
    packed.resize(infoBytes + (file.size() - pixelsAt));
    std::memcpy(packed.data(), info, infoBytes);
    std::memcpy(packed.data() + infoBytes, file.data() + pixelsAt, file.size() - pixelsAt);
    return true;
}

void ShowWarning(UINT id, const CString& argument) {
    CString message;
    message.Format(LoadModelString(id), (LPCSTR)argument);
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}

}  // namespace

CMultiFmtImage::CMultiFmtImage() : m_rect(0, 0, 0, 0), m_pEMF(nullptr), m_pDIB(nullptr), m_pJPEG(nullptr) {}

CMultiFmtImage::~CMultiFmtImage() { Clear(); }

void CMultiFmtImage::Clear() {
    delete m_pEMF;
    m_pEMF = nullptr;
    delete m_pDIB;
    m_pDIB = nullptr;
    delete m_pJPEG;
    m_pJPEG = nullptr;
}

CMultiFmtImage& CMultiFmtImage::operator=(const CMultiFmtImage& other) {
    if (this == &other) return *this;
    Clear();
    if (other.m_pEMF) {
        m_pEMF = new CEMF;
        m_pEMF->LoadMetaFile(other.m_pEMF->GetEMFHandle());
    } else if (other.m_pDIB) {
        m_pDIB = new CKvDIB;
        m_pDIB->CopyDib(other.m_pDIB);
    } else if (other.m_pJPEG) {
        m_pJPEG = new CImageJPEG;
        m_pJPEG->CopyFrom(other.m_pJPEG);
    }
    m_rect = other.m_rect;
    return *this;
}

CMultiFmtImage::TypeImage CMultiFmtImage::GetImageType() const {
    if (m_pJPEG) return TYPE_JPEG;
    if (m_pDIB) return TYPE_DIB;
    return TYPE_EMF;
}

int CMultiFmtImage::Draw(CDC* pDC, CRect rect) {
    if (m_pEMF) return m_pEMF->DrawPicture(pDC, rect);
    if (m_pDIB) return m_pDIB->PaintDIB(pDC, &rect);
    if (m_pJPEG) return m_pJPEG->Draw(pDC, &rect);
    return 0;
}

void CMultiFmtImage::CopyToClipboard() {
    if (m_pEMF)
        m_pEMF->OnEditCopy();
    else if (m_pDIB)
        m_pDIB->OnEditCopy();
    else if (m_pJPEG)
        m_pJPEG->OnEditCopy();
}

int CMultiFmtImage::CanPasteFromClipboard() { return CKvDIB::CanPaste() || CEMF::CanPaste() ? 1 : 0; }

int CMultiFmtImage::PasteFromClipboard(CPoint at) {
    if (CKvDIB::CanPaste()) return PasteFromClipboardDIB(at);
    if (CEMF::CanPaste()) return PasteFromClipboardEMF(at);
    return 0;
}

int CMultiFmtImage::PasteFromClipboardDIB(CPoint at) {
    CKvDIB pasted;
    if (!pasted.OnEditPaste() || !pasted.CanCopy()) return 0;
    const CSize pixels = pasted.GetSize();
    const CKvTwipsPerPixel& tpp = CKvTwipsPerPixel::GetTwipsPerPixel();
    const int width = (int)(pixels.cx * tpp.GetX());
    const int height = (int)(pixels.cy * tpp.GetY());
    Clear();
    m_pDIB = new CKvDIB;
    m_pDIB->CopyDib(&pasted);
    m_rect.SetRect(at.x, at.y, at.x + width, at.y + height);
    return 1;
}

int CMultiFmtImage::PasteFromClipboardEMF(CPoint at) {
    auto metafile = std::make_unique<CEMF>();
    if (!metafile->PasteFromClipboard()) {
        Clear();
        return 0;
    }
    const CSize dpi = picture_file::ScreenPixelsPerInch();
    int width = 0, height = 0;
    if (const ENHMETAHEADER* header = metafile->GetEMFHeader()) {
        width = std::abs(header->rclBounds.right - header->rclBounds.left) * 1440 / dpi.cx;
        height = std::abs(header->rclBounds.bottom - header->rclBounds.top) * 1440 / dpi.cy;
    }
    Clear();
    m_pEMF = metafile.release();
    m_rect.SetRect(at.x, at.y, at.x + width, at.y + height);
    return 1;
}

CString CMultiFmtImage::GetFileExtension(const char* path) {
    CString name(path ? path : "");
    const int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    name = name.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    if (dot < 0) return CString();
    CString extension = name.Mid(dot + 1);
    return extension;
}

int CMultiFmtImage::ReadFromFile(const char* path, CPoint at) {
    Clear();
    const CString extension = GetFileExtension(path);
    CSize size(0, 0);
    int read = 0;
    // Every kind the insert-picture filter offers: bitmaps as .bmp or .dib,
    // JPEG as .jpg or .jpeg, enhanced and Windows metafiles, icons.
    if (extension.CompareNoCase("BMP") == 0 || extension.CompareNoCase("DIB") == 0) {
        read = ReadFromFileBMP(path, &size);
    } else if (extension.CompareNoCase("JPG") == 0 || extension.CompareNoCase("JPEG") == 0) {
        read = ReadFromFileJPEG(path, &size);
    } else if (extension.CompareNoCase("EMF") == 0 || extension.CompareNoCase("WMF") == 0) {
        read = ReadFromFileEMF(path, &size);
    } else if (extension.CompareNoCase("ICO") == 0) {
        read = ReadFromFileICO(path, &size);
    } else {
        ShowWarning(IDS_IMAGE_UNKNOWN_EXT, extension);
        return 0;
    }
    if (!read) {
        Clear();
        ShowWarning(IDS_IMAGE_CANNOT_READ, CString(path));
        return 0;
    }
    const CSize dpi = picture_file::ScreenPixelsPerInch();
    const int width = ::MulDiv(size.cx, 1440, dpi.cx);
    const int height = ::MulDiv(size.cy, 1440, dpi.cy);
    m_rect.SetRect(at.x, at.y, at.x + width, at.y + height);
    return 1;
}

int CMultiFmtImage::ReadFromFileBMP(const char* path, CSize* size) {
    std::vector<BYTE> file;
    if (!picture_file::ReadWhole(path, file)) return 0;
    std::vector<BYTE> packed;
    if (file.size() > kFileHeaderSize && Word(file.data()) == kBitmapFileType) {
        PackBitmapFile(file, packed);
    } else if (GetFileExtension(path).CompareNoCase("DIB") == 0 && DibInfoBytes(file.data(), file.size())) {
        packed = file;  // a bare packed DIB, as some programs write .dib files
    }
    if (packed.empty()) return 0;
    auto dib = std::make_unique<CKvDIB>();
    if (!dib->LoadDibBits((long)packed.size(), packed.data()) || !dib->CanCopy()) return 0;
    *size = dib->GetSize();
    m_pDIB = dib.release();
    return 1;
}

int CMultiFmtImage::ReadFromFileJPEG(const char* path, CSize* size) {
    auto jpeg = std::make_unique<CImageJPEG>();
    if (!jpeg->LoadFromFile(path)) return 0;
    CImage image;
    if (!jpeg->CopyTo(&image)) return 0;
    *size = CSize(image.GetWidth(), image.GetHeight());
    m_pJPEG = jpeg.release();
    return 1;
}

int CMultiFmtImage::ReadFromFileEMF(const char* path, CSize* size) {
    auto metafile = std::make_unique<CEMF>();
    if (!metafile->Load(path)) return 0;
    if (const ENHMETAHEADER* header = metafile->GetEMFHeader())
        *size = CSize(std::abs(header->rclBounds.right - header->rclBounds.left),
                      std::abs(header->rclBounds.bottom - header->rclBounds.top));
    else
        *size = CSize(100, 100);
    m_pEMF = metafile.release();
    return 1;
}

int CMultiFmtImage::ReadFromFileICO(const char* path, CSize* size) {
    HICON icon = ::ExtractIconA(AfxGetInstanceHandle(), path, 0);
    if (!icon || icon == reinterpret_cast<HICON>(1)) return 0;
    const int cx = ::GetSystemMetrics(SM_CXICON);
    const int cy = ::GetSystemMetrics(SM_CYICON);
    HDC screen = ::GetDC(nullptr);
    const int horzRes = ::GetDeviceCaps(screen, HORZRES);
    const int vertRes = ::GetDeviceCaps(screen, VERTRES);
    const int horzSize = ::GetDeviceCaps(screen, HORZSIZE);
    const int vertSize = ::GetDeviceCaps(screen, VERTSIZE);
    // The icon's size in hundredths of millimetres.
    CRect frame(0, 0, horzRes > 0 ? ::MulDiv(cx * 100, horzSize, horzRes) : cx * 26,
                vertRes > 0 ? ::MulDiv(cy * 100, vertSize, vertRes) : cy * 26);
    HDC recorder = ::CreateEnhMetaFileA(screen, nullptr, &frame, "metafile\0");
    ::ReleaseDC(nullptr, screen);
    if (!recorder) {
        ::DestroyIcon(icon);
        return 0;
    }
    ::DrawIcon(recorder, 0, 0, icon);
    ::DestroyIcon(icon);
    HENHMETAFILE recorded = ::CloseEnhMetaFile(recorder);
    if (!recorded) return 0;
    auto metafile = std::make_unique<CEMF>();
    const int loaded = metafile->LoadMetaFile(recorded);
    ::DeleteEnhMetaFile(recorded);
    if (!loaded) return 0;
    *size = CSize(cx, cy);
    m_pEMF = metafile.release();
    return 1;
}

CString CMultiFmtImage::PromptUserForImageFileName() {
    const CString defaultExtension = LoadModelString(IDS_IMAGE_DEFAULT_EXT);
    const CString filter = LoadModelString(IDS_IMAGE_FILTER);
    CFileDialog dialog(TRUE, defaultExtension, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter,
                       AfxGetMainWnd());
    const CString title = LoadModelString(IDS_IMAGE_INSERT_TITLE);
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK) return CString();
    return dialog.GetPathName();
}

void CMultiFmtImage::ConvertImageToJPEG() {
    if (!m_pDIB) return;
    const CSize size = m_pDIB->GetSize();
    if ((long long)size.cx * size.cy <= kMaxBitmapPixels) return;
    auto jpeg = std::make_unique<CImageJPEG>();
    if (!jpeg->LoadFromDIB(m_pDIB)) return;  // the bitmap is saved as it is
    delete m_pDIB;
    m_pDIB = nullptr;
    m_pJPEG = jpeg.release();
}

void CMultiFmtImage::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ConvertImageToJPEG();
        ar << (DWORD)m_rect.left << (DWORD)m_rect.top << (DWORD)m_rect.right << (DWORD)m_rect.bottom;
        ar << (DWORD)GetImageType();
        if (m_pJPEG)
            m_pJPEG->Serialize(ar);
        else if (m_pDIB)
            m_pDIB->Serialize(ar);
        else if (m_pEMF)
            m_pEMF->Serialize(ar);
        else
            ar << (DWORD)0;  // a picture holding nothing: a metafile of no bytes
        return;
    }
    Clear();
    int left = 0, top = 0, right = 0, bottom = 0;
    DWORD kind = 0;
    ar >> left >> top >> right >> bottom >> kind;
    m_rect.SetRect(left, top, right, bottom);
    switch (kind) {
    case TYPE_EMF: {
        auto metafile = std::make_unique<CEMF>();
        metafile->Serialize(ar);
        if (metafile->GetEMFHandle()) m_pEMF = metafile.release();
        break;
    }
    case TYPE_DIB: {
        auto dib = std::make_unique<CKvDIB>();
        dib->Serialize(ar);
        // Bytes that are not a whole DIB are damaged data, as a metafile's
        // would be.
        if (!dib->CanCopy()) AfxThrowArchiveException(CArchiveException::genericException);
        m_pDIB = dib.release();
        break;
    }
    case TYPE_JPEG: {
        auto jpeg = std::make_unique<CImageJPEG>();
        jpeg->Serialize(ar);
        m_pJPEG = jpeg.release();
        break;
    }
    default:
        AfxThrowArchiveException(CArchiveException::genericException);
    }
}
