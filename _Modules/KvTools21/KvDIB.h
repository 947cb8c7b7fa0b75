// CKvDIB: holds one device-independent bitmap in a moveable global memory
// block, with the palette of its colour table; paints it, reads and writes
// bitmap files, exchanges it with the clipboard as CF_DIB and stores it in
// archives.
#pragma once
#include "KvDIBAPI.h"

class AFX_EXT_CLASS CKvDIB : public CObject {
public:
    CKvDIB();
    ~CKvDIB() override;
    CKvDIB(const CKvDIB&) = delete;
    CKvDIB& operator=(const CKvDIB&) = delete;

    // Width and height in pixels of the last DIB accepted (1 x 1 at first).
    CSize GetSize() const { return m_sizeDoc; }
    BOOL CanCopy() const { return m_hDIB != nullptr; }
    static BOOL CanPaste();

    // Takes ownership of a DIB block and checks it as every new block is.
    void Attach(HANDLE hDIB);
    // Hands the block to the caller; the holder is then empty.
    HANDLE Detach();

    BOOL ReadDIBFile(CFile& file);
    // Writes a bitmap file and closes the file.
    BOOL SaveDIB(CFile& file);

    // The whole DIB into lpRect, or at its own size at the origin.
    BOOL PaintDIB(CDC* pDC, LPRECT lpRect = nullptr);
    void OnDraw(CDC* pDC);
    void OnDoRealize(BOOL bForceBackground);

    // The block's size for a null buffer or a count of 0; otherwise copies
    // up to nCount bytes of it and returns how many.
    int GetDibBits(long nCount, BYTE* pBuffer);
    // Holds a copy of packed DIB bytes; TRUE when they were accepted.
    BOOL LoadDibBits(long nSize, const BYTE* pBytes);
    BOOL CopyDib(CKvDIB* pOther);
    void Serialize(CArchive& ar) override;

    void OnEditCopy();
    BOOL OnEditPaste();

    static BOOL Is256ColorsOrBetter();
    // A "DIB" resource (a whole bitmap file) on screens of 256 colours or
    // more, else the RT_BITMAP resource, from the current resource module.
    BOOL LoadBitmapA(UINT nIDResource);

protected:
    // Checks the held block and builds the palette; a block that is not a
    // whole DIB is freed.
    void InitDIBData();
    void FreeDIB();
    static HDIB MyReadDIBFile(CFile& file, ULONGLONG nLength);
    static BOOL MySaveDIB(HDIB hDib, CFile& file);

    CSize m_sizeDoc;
    HDIB m_hDIB;
    CPalette* m_palDIB;
};
