// CArchive: the class library's binary serialisation stream over a CFile,
// with the documented persistent-object format.
//
// Every value is stored little-endian in its Windows width.  Strings carry
// an escalating length prefix (BYTE, then 0xFF + WORD, then 0xFFFF + DWORD,
// then 0xFFFFFFFF + 64-bit), wide strings the marker FF FE FF before their
// length.  Objects are written with class tags: 0x0000 for a null pointer,
// 0xFFFF + schema + name for a class seen for the first time, 0x8000|index
// for a class seen before, the plain index for an object written before, and
// the 0x7FFF escape followed by a DWORD for indexes that do not fit a WORD.
// Objects and classes share one numbering per archive, starting at 1.
//
// A load archive never trusts its input: a truncated, garbled or hostile
// stream raises CArchiveException and never reads out of bounds, and a
// length or count larger than the bytes the file has left is refused before
// anything is allocated for it.
#pragma once
#include <bit>
#include <cstring>
#include <memory>
#include <platform/mfc/afx_core.h>
#include <platform/mfc/afx_string.h>
#include <platform/mfc/afx_exception.h>

class CFile;
class CDocument;

// Objects and classes of one archive, kept apart from the header so that the
// archive's layout stays small (internal to the class library).
namespace platform::mfc {
struct ArchiveStoreMap;
struct ArchiveLoadMap;
}

class PLATFORM_API CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // nBufSize bytes of buffer: lpBuf when given (the caller keeps owning
    // it), otherwise allocated by the archive.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = NULL);
    // Closes the archive (flushing a store archive) unless it was opened
    // with bNoFlushOnDelete, in which case unwritten data is dropped.
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    // Values are never swapped: the stored form is little-endian, as is
    // this machine.
    BOOL IsByteSwapping() const { return FALSE; }
    // Whether a load archive has no read-ahead bytes left in its buffer.
    BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
    CFile* GetFile() const { return m_pFile; }

    // The schema of the object being loaded; answers once per object (later
    // calls return (UINT)-1 until the next object).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes.  Read returns the count actually read (short at the end of
    // the file); Write throws CFileException when the file refuses it.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // A store archive writes its buffer to the file; a load archive moves
    // the file back to the first byte it has not used.
    void Flush();
    void Close();
    // Detaches from the file without writing what is left in the buffer and
    // without throwing.
    void Abort();

    // Text lines.  WriteString writes the characters without a terminator;
    // ReadString stops after "\n" or "\r\n" and removes it.  The buffer form
    // stores at most nMax - 1 characters and returns NULL at the end of the
    // file; the CString form returns FALSE at the end of the file.
    void WriteString(LPCSTR lpsz);
    LPSTR ReadString(LPSTR lpsz, UINT nMax);
    BOOL ReadString(CString& rString);

    // Element counts: a WORD below 0xFFFF, else 0xFFFF and a DWORD below
    // 0xFFFFFFFF, else 0xFFFFFFFF and a 64-bit count.
    DWORD_PTR ReadCount();
    void WriteCount(DWORD_PTR dwCount);

    // Objects and their classes.
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClass);
    void WriteClass(const CRuntimeClass* pClassRef);
    // Reads a class tag.  With pObTag, an object reference is answered with
    // NULL and its tag; without it, an object reference is a badIndex.
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = NULL, UINT* pSchema = NULL,
                             DWORD* pObTag = NULL);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // Numbers an object that is not written but may be referred to.
    void MapObject(const CObject* pOb);
    // Sizing hints for the object maps.
    void SetStoreParams(UINT nHashSize = 2053, UINT nBlockSize = 128);
    void SetLoadParams(UINT nGrowBy = 1024);

    // Our extension, used by the collections before they allocate for
    // nCount elements of at least nMinBytesEach bytes: throws
    // CArchiveException::endOfFile when fewer bytes are left to read
    // (buffered plus what the file has left), and genericException when the
    // file cannot tell its length and the total exceeds a sane cap.
    void EnsureReadable(ULONGLONG nCount, ULONGLONG nMinBytesEach = 1);

    // Values, little-endian.  LONG is int and DWORD is unsigned on this
    // platform, so those overloads cover both names.
    CArchive& operator<<(BYTE by) { return StoreValue(by); }
    CArchive& operator<<(WORD w) { return StoreValue(w); }
    CArchive& operator<<(int i) { return StoreValue(i); }
    CArchive& operator<<(unsigned u) { return StoreValue(u); }
    CArchive& operator<<(short w) { return StoreValue(w); }
    CArchive& operator<<(char ch) { return StoreValue(ch); }
    CArchive& operator<<(WCHAR ch) { return StoreValue(ch); }
    CArchive& operator<<(bool b) { return StoreValue(static_cast<BYTE>(b ? 1 : 0)); }
    CArchive& operator<<(float f) { return StoreValue(f); }
    CArchive& operator<<(double d) { return StoreValue(d); }
    CArchive& operator<<(LONGLONG n) { return StoreValue(n); }
    CArchive& operator<<(ULONGLONG n) { return StoreValue(n); }

    CArchive& operator>>(BYTE& by) { return LoadValue(by); }
    CArchive& operator>>(WORD& w) { return LoadValue(w); }
    CArchive& operator>>(int& i) { return LoadValue(i); }
    CArchive& operator>>(unsigned& u) { return LoadValue(u); }
    CArchive& operator>>(short& w) { return LoadValue(w); }
    CArchive& operator>>(char& ch) { return LoadValue(ch); }
    CArchive& operator>>(WCHAR& ch) { return LoadValue(ch); }
    CArchive& operator>>(bool& b);
    CArchive& operator>>(float& f) { return LoadValue(f); }
    CArchive& operator>>(double& d) { return LoadValue(d); }
    CArchive& operator>>(LONGLONG& n) { return LoadValue(n); }
    CArchive& operator>>(ULONGLONG& n) { return LoadValue(n); }

    // The document being loaded or stored (set by the document's code).
    CDocument* m_pDocument;
    UINT m_nObjectSchema;
    CString m_strFileName;

protected:
    // Refills the load buffer so that it holds at least nBytesNeeded bytes
    // when the file has them; returns the count now buffered.
    UINT FillBuffer(UINT nBytesNeeded);
    // Writes the store buffer out to the file.
    void FlushBuffer();
    // Storing into a load archive is readOnly, loading from a store archive
    // writeOnly; a closed archive has no file.
    void CheckStoring() {
        if ((m_nMode & load) != 0 || m_pFile == NULL) {
            ThrowMisuse();
        }
    }
    void CheckLoading() {
        if ((m_nMode & load) == 0 || m_pFile == NULL) {
            ThrowMisuse();
        }
    }
    [[noreturn]] void ThrowMisuse() const;
    // The next byte of a load archive (consumed or not), or -1 at the end.
    int GetByte() {
        if (m_lpBufCur == m_lpBufMax && FillBuffer(1) == 0) {
            return -1;
        }
        return *m_lpBufCur++;
    }
    int PeekByte() {
        if (m_lpBufCur == m_lpBufMax && FillBuffer(1) == 0) {
            return -1;
        }
        return *m_lpBufCur;
    }
    [[noreturn]] void ThrowArchive(int cause) const;
    // Bytes the file has left beyond the buffer, or -1 when it cannot tell.
    LONGLONG FileBytesLeft() const;
    // Numbers the next object or class; badIndex when the numbering runs out.
    DWORD NextMapIndex();
    void ReadRawSlow(void* p, UINT n);
    void WriteRawSlow(const void* p, UINT n);

    template <class T>
    CArchive& StoreValue(T value) {
        static_assert(std::endian::native == std::endian::little,
                      "the persistent format is little-endian, as is this machine");
        CheckStoring();
        if (static_cast<size_t>(m_lpBufMax - m_lpBufCur) >= sizeof(T)) {
            std::memcpy(m_lpBufCur, &value, sizeof(T));
            m_lpBufCur += sizeof(T);
        } else {
            WriteRawSlow(&value, sizeof(T));
        }
        return *this;
    }
    template <class T>
    CArchive& LoadValue(T& value) {
        CheckLoading();
        if (static_cast<size_t>(m_lpBufMax - m_lpBufCur) >= sizeof(T)) {
            std::memcpy(&value, m_lpBufCur, sizeof(T));
            m_lpBufCur += sizeof(T);
        } else {
            ReadRawSlow(&value, sizeof(T));
        }
        return *this;
    }

    UINT m_nMode;
    BOOL m_bUserBuf;
    int m_nBufSize;
    CFile* m_pFile;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;
    BYTE* m_lpBufStart;

private:
    friend struct CRuntimeClass;
    std::unique_ptr<platform::mfc::ArchiveStoreMap> m_pStoreMap;
    std::unique_ptr<platform::mfc::ArchiveLoadMap> m_pLoadMap;
    DWORD m_nMapCount;
    UINT m_nHashSizeHint;
    UINT m_nLoadGrowByHint;
    int m_nLoadDepth;
};

PLATFORM_API CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb);
PLATFORM_API CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb);
PLATFORM_API CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb);

// Strings: the 8-bit form is written as its 1252 bytes; the wide form with
// the wide marker and UTF-16 units.  Either form reads into either type (wide
// text read into a CString is converted to 1252, '?' where it has no
// character).
PLATFORM_API CArchive& AFXAPI operator<<(CArchive& ar, const CString& string);
PLATFORM_API CArchive& AFXAPI operator>>(CArchive& ar, CString& string);
PLATFORM_API CArchive& AFXAPI operator<<(CArchive& ar, const CStringW& string);
PLATFORM_API CArchive& AFXAPI operator>>(CArchive& ar, CStringW& string);

// The string length prefix on its own: AfxWriteStringLength writes it (with
// the wide marker when bUnicode); AfxReadStringLength returns the length and
// sets nCharSize to 1 or 2.
PLATFORM_API void AFXAPI AfxWriteStringLength(CArchive& ar, ULONGLONG nLength, BOOL bUnicode);
PLATFORM_API ULONGLONG AFXAPI AfxReadStringLength(CArchive& ar, int& nCharSize);
