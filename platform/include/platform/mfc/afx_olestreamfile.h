// COleStreamFile: the class library's file over an OLE stream (IStream),
// so that code written against CFile reads and writes a stream of a
// storage, a stream in memory or a stream a client handed over.
#pragma once
#include <objidl.h>
#include <platform/mfc/afx_file.h>

#include <functional>

class PLATFORM_API COleStreamFile : public CFile {
    DECLARE_DYNAMIC(COleStreamFile)
public:
    // Takes over lpStream (no AddRef): the file releases it when closed.
    explicit COleStreamFile(LPSTREAM lpStream = NULL);
    ~COleStreamFile() override;

    // The stream named lpszStreamName of lpStorage, opened or made with the
    // file's open flags (their values are the STGM_ modes of the same
    // names).  FALSE on failure, with the cause in *pError when given.
    BOOL OpenStream(LPSTORAGE lpStorage, LPCSTR lpszStreamName,
                    DWORD nOpenFlags = modeReadWrite | shareExclusive, CFileException* pError = NULL);
    BOOL CreateStream(LPSTORAGE lpStorage, LPCSTR lpszStreamName,
                      DWORD nOpenFlags = modeReadWrite | shareExclusive | modeCreate,
                      CFileException* pError = NULL);
    // A new, empty stream over global memory.
    BOOL CreateMemoryStream(CFileException* pError = NULL);

    // Attach takes over lpStream like the constructor; Detach hands the
    // stream back without releasing it and leaves the file closed.
    void Attach(LPSTREAM lpStream);
    LPSTREAM Detach();
    IStream* GetStream() const { return m_lpStream; }

    ULONGLONG GetPosition() const override;
    BOOL GetStatus(CFileStatus& rStatus) const override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetLength() const override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void LockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;
    void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;
    void Abort() override;
    void Flush() override;
    void Close() override;
    // A second file over a clone of the stream (its own seek position).
    CFile* Duplicate() const override;

protected:
    LPSTREAM m_lpStream;

private:
    // Opens or makes a stream of a storage through getStream and takes it.
    BOOL TakeStorageStream(LPSTORAGE lpStorage, LPCSTR lpszStreamName, CFileException* pError,
                           const std::function<SCODE(const OLECHAR*, LPSTREAM*)>& getStream);
};
