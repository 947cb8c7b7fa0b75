// Document pictures: an enhanced metafile, a device-independent bitmap or
// JPEG data, with its placement in twips; read from picture files, pasted
// from and copied to the clipboard, drawn, and saved in the document file.
// CEMF and CImageJPEG hold the metafile and the JPEG forms (the bitmap
// holder is the tools library's CKvDIB).
#pragma once
#include <afxwin.h>

class CImage;
class CKvDIB;

class AFX_EXT_CLASS CEMF : public CObject {
public:
    CEMF();
    ~CEMF() override;
    CEMF(const CEMF&) = delete;
    CEMF& operator=(const CEMF&) = delete;

    void FreePicture();
    // An enhanced metafile file, or a Windows metafile file (placeable or
    // not), which is converted.
    int Load(const char* path);
    int LoadMetaFileBits(long size, BYTE* bits);
    // Takes a copy of the metafile.
    int LoadMetaFile(HENHMETAFILE metafile);
    int DrawPicture(CDC* pDC, CRect rect);
    void OnEditCopy();
    static int CanPaste();
    int PasteFromClipboard();

    HENHMETAFILE GetEMFHandle() const { return m_hEMF; }
    const ENHMETAHEADER* GetEMFHeader() const { return m_pHeader; }
    const char* GetEMFDescString() const { return m_pDescription; }
    CString GetFileName() const { return m_strFileName; }

    // DWORD n, then the n bytes of the enhanced-metafile file image.
    void Serialize(CArchive& ar) override;
    void AssertValid() const override {}
    void Dump(CDumpContext&) const override {}

protected:
    // Takes ownership of a metafile handle and reads what it describes.
    int Attach(HENHMETAFILE metafile);
    void GetEMFCoolStuff();
    void LoadPalette();

    CString m_strFileName;
    HENHMETAFILE m_hEMF;
    ENHMETAHEADER* m_pHeader;
    char* m_pDescription;
    CPalette* m_pPalette;
};

class AFX_EXT_CLASS CImageJPEG : public CObject {
public:
    CImageJPEG();
    ~CImageJPEG() override;
    CImageJPEG(const CImageJPEG&) = delete;
    CImageJPEG& operator=(const CImageJPEG&) = delete;

    // Holds a copy of the bytes of a JPEG file.
    int LoadJpegBits(DWORD size, const void* bytes);
    // Decodes any picture file the platform reads and holds it encoded as
    // JPEG.
    int LoadFromFile(const char* path);
    int LoadFromDIB(CKvDIB* dib);
    int CopyFrom(const CImageJPEG* other);
    int CopyTo(CImage* image) const;
    int Draw(CDC* pDC, CRect* rect) const;
    int SaveToFile(const char* path) const;
    int OnEditCopy() const;

    BOOL IsEmpty() const { return m_hJpeg == nullptr; }
    DWORD GetSize() const;

    // A map of two DWORD pairs (key 1: the byte count n), then n bytes.
    void Serialize(CArchive& ar) override;
    void AssertValid() const override {}
    void Dump(CDumpContext&) const override {}

protected:
    int CopyImageToBuffer(CImage* image);
    void Free();

    HGLOBAL m_hJpeg;
};

class AFX_EXT_CLASS CMultiFmtImage : public CObject {
public:
    enum TypeImage { TYPE_EMF = 1, TYPE_DIB = 2, TYPE_JPEG = 3 };

    CMultiFmtImage();
    ~CMultiFmtImage() override;
    CMultiFmtImage(const CMultiFmtImage&) = delete;
    CMultiFmtImage& operator=(const CMultiFmtImage& other);

    void SetRect(const CRect& rect) { m_rect = rect; }
    CRect GetRect() const { return m_rect; }
    TypeImage GetImageType() const;
    BOOL IsEmpty() const { return !m_pEMF && !m_pDIB && !m_pJPEG; }

    int Draw(CDC* pDC, CRect rect);
    void CopyToClipboard();
    static int CanPasteFromClipboard();
    int PasteFromClipboard(CPoint at);
    // Reads a picture file chosen by the user; its top-left corner goes to
    // `at` (twips).  Shows a message and returns 0 when it cannot.
    int ReadFromFile(const char* path, CPoint at);
    static CString PromptUserForImageFileName();

    // The placement, the kind, then the held form.
    void Serialize(CArchive& ar) override;
    void AssertValid() const override {}
    void Dump(CDumpContext&) const override {}

    // Bitmaps larger than this many pixels are saved as JPEG.
    static constexpr long kMaxBitmapPixels = 2500;

protected:
    void Clear();
    static CString GetFileExtension(const char* path);
    // Each reader gives the picture's size in pixels.
    int ReadFromFileBMP(const char* path, CSize* size);
    int ReadFromFileJPEG(const char* path, CSize* size);
    int ReadFromFileEMF(const char* path, CSize* size);
    int ReadFromFileICO(const char* path, CSize* size);
    int PasteFromClipboardDIB(CPoint at);
    int PasteFromClipboardEMF(CPoint at);
    void ConvertImageToJPEG();

    CRect m_rect;
    CEMF* m_pEMF;
    CKvDIB* m_pDIB;
    CImageJPEG* m_pJPEG;
};
