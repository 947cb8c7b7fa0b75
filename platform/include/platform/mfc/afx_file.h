// The class library's files: CFile over the kernel's file handles, CMemFile
// in memory, CStdioFile over a C stream with the platform's text mode, and
// CFileFind over FindFirstFile/FindNextFile, with CFileStatus.
#pragma once
#include <cstdio>
#include <winbase.h>
#include <platform/mfc/afx_core.h>
#include <platform/mfc/afx_string.h>
#include <platform/mfc/afx_exception.h>
#include <platform/mfc/afx_time.h>

// A file's times, size, attributes and full path, as CFile::GetStatus
// reports them.  m_attribute holds the low byte of the file attributes
// (CFile::Attribute).
struct CFileStatus {
    CTime m_ctime;  // creation
    CTime m_mtime;  // last write
    CTime m_atime;  // last access
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;
    BYTE m_padding = 0;
    CHAR m_szFullName[MAX_PATH] = {};
};

class PLATFORM_API CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x00000,
        modeWrite = 0x00001,
        modeReadWrite = 0x00002,
        shareCompat = 0x00000,
        shareExclusive = 0x00010,
        shareDenyWrite = 0x00020,
        shareDenyRead = 0x00030,
        shareDenyNone = 0x00040,
        modeNoInherit = 0x00080,
        typeUnicode = 0x00400,
        modeCreate = 0x01000,
        modeNoTruncate = 0x02000,
        typeText = 0x04000,
        typeBinary = 0x08000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum Attribute {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };
    enum BufferCommand { bufferRead, bufferWrite, bufferCommit, bufferCheck };
    enum BufferFlags { bufferDirect = 0x01, bufferBlocking = 0x02 };

    // The value of m_hFile when no file is open.
    static const HANDLE hFileNull;

    CFile();
    // Wraps an open kernel file handle; the CFile does not close it.
    explicit CFile(HANDLE hFile);
    // Opens the file; throws CFileException on failure.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    operator HANDLE() const { return m_hFile; }

    // Opens the file with CreateFile; FALSE on failure, with the cause, the
    // system error and the name in *pError when it is given.  typeText and
    // typeBinary are accepted (a CFile is always binary).
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);

    virtual ULONGLONG GetPosition() const;
    virtual BOOL GetStatus(CFileStatus& rStatus) const;
    // The name ("x.cvd"), the title (the name without its extension) and the
    // full path of the open file.
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual CString GetFilePath() const;
    virtual void SetFilePath(LPCSTR lpszNewName);

    static void PASCAL Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
    static void PASCAL Remove(LPCSTR lpszFileName);
    // FALSE when the file does not exist.
    static BOOL PASCAL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);
    // Sets the times that are non-zero and the attributes.
    static void PASCAL SetStatus(LPCSTR lpszFileName, const CFileStatus& status);

    ULONGLONG SeekToEnd();
    void SeekToBegin();

    virtual CFile* Duplicate() const;
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetLength() const;
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount);
    virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount);
    virtual void Abort();
    virtual void Flush();
    virtual void Close();
    // Direct access to the file's buffer, for files that keep one in memory;
    // a CFile answers bufferCheck with 0 (no direct buffer).
    virtual UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void** ppBufStart = NULL, void** ppBufMax = NULL);

    HANDLE m_hFile;

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};

// A file in memory, grown in multiples of nGrowBytes with malloc/realloc.
class PLATFORM_API CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    // Uses lpBuffer as the file; see Attach.
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    // With nGrowBytes 0 the buffer's contents are the file and it cannot
    // grow (writing past its end throws CMemoryException); otherwise the
    // file starts empty and grows the buffer with Realloc, so the buffer must
    // come from malloc.  The caller keeps owning the buffer.
    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands the buffer to the caller (free it with free() when the file
    // allocated it) and leaves the file empty.
    BYTE* Detach();

    using CFile::GetStatus;
    ULONGLONG GetPosition() const override;
    BOOL GetStatus(CFileStatus& rStatus) const override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetLength() const override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Abort() override;
    void Flush() override;
    void Close() override;
    UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void** ppBufStart = NULL, void** ppBufMax = NULL) override;

    // Not supported by memory files: throw CNotSupportedException.
    CFile* Duplicate() const override;
    void LockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;
    void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;

protected:
    virtual BYTE* Alloc(SIZE_T nBytes);
    virtual BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes);
    virtual BYTE* Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, SIZE_T nBytes);
    virtual void Free(BYTE* lpMem);
    // Makes the buffer hold at least dwNewLen bytes.
    virtual void GrowFile(SIZE_T dwNewLen);

    SIZE_T m_nGrowBytes;
    SIZE_T m_nPosition;
    SIZE_T m_nBufferSize;
    SIZE_T m_nFileSize;
    BYTE* m_lpBuffer;
    BOOL m_bAutoDelete;
};

// A file read and written through a C stream (m_pStream).  Files open in
// text mode unless typeBinary is given; in text mode, as on the platform,
// "\n" is written as "\r\n", "\r\n" is read as "\n" and Ctrl+Z ends the
// data.  Duplicate, LockRange and UnlockRange are not supported.
class PLATFORM_API CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    // Wraps a stream the caller opened; the CStdioFile does not close it.
    explicit CStdioFile(FILE* pOpenStream);
    CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    // Writes the text (no line end is added).
    virtual void WriteString(LPCSTR lpsz);
    // Reads at most nMax - 1 characters, stopping after a newline, which is
    // kept; NULL at the end of the file.
    virtual LPSTR ReadString(LPSTR lpsz, UINT nMax);
    // Reads a line without its "\n"; FALSE at the end of the file.
    virtual BOOL ReadString(CString& rString);

    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetLength() const override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Abort() override;
    void Flush() override;
    void Close() override;
    CFile* Duplicate() const override;
    void LockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;
    void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;

    FILE* m_pStream;
};

// The file a document is saved through (CDocument::GetFile).  Opened with
// modeCreate (and without modeNoTruncate) it writes a temporary file in the
// target's folder and leaves the target as it was; Close replaces the
// target with it in one step (ReplaceFile, which keeps the target's
// permissions), and Abort, or a failed Close, removes it, so that a save
// that fails midway leaves the old file untouched.  Other modes open the
// file itself, as a CFile does.  GetFilePath and the exceptions name the
// target.
class PLATFORM_API CMirrorFile : public CFile {
    DECLARE_DYNAMIC(CMirrorFile)
public:
    CMirrorFile();
    // Aborts a file still open: the target stays as it was.
    ~CMirrorFile() override;

    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;
    // Closes the temporary file and puts it in the target's place; throws
    // CFileException (the temporary file removed) when either fails.
    void Close() override;
    // Closes and removes the temporary file.
    void Abort() override;
    // Not supported for a mirrored file: throws CNotSupportedException.
    CFile* Duplicate() const override;

protected:
    CString m_strMirrorName;  // the temporary file, empty when none
};

// Iterates over the files that match a name with wildcards.  FindFile finds
// the first match; FindNextFile must be called before each file is looked
// at, and returns FALSE when the file it moved to is the last one.
class PLATFORM_API CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind();
    ~CFileFind() override;

    ULONGLONG GetLength() const;
    virtual CString GetFileName() const;
    virtual CString GetFilePath() const;
    virtual CString GetFileTitle() const;
    virtual CString GetFileURL() const;
    // The folder searched, with a trailing separator.
    virtual CString GetRoot() const;

    virtual BOOL GetLastWriteTime(FILETIME* pTimeStamp) const;
    virtual BOOL GetLastAccessTime(FILETIME* pTimeStamp) const;
    virtual BOOL GetCreationTime(FILETIME* pTimeStamp) const;
    virtual BOOL GetLastWriteTime(CTime& refTime) const;
    virtual BOOL GetLastAccessTime(CTime& refTime) const;
    virtual BOOL GetCreationTime(CTime& refTime) const;

    virtual BOOL MatchesMask(DWORD dwMask) const;
    // Whether the file is "." or "..".
    virtual BOOL IsDots() const;
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsCompressed() const { return MatchesMask(FILE_ATTRIBUTE_COMPRESSED); }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
    BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }

    void Close();
    // pstrName NULL searches "*.*" in the current folder.
    virtual BOOL FindFile(LPCSTR pstrName = NULL, DWORD dwUnused = 0);
    virtual BOOL FindNextFile();

protected:
    virtual void CloseContext();

    // WIN32_FIND_DATAA of the current file and of the one found after it.
    void* m_pFoundInfo;
    void* m_pNextInfo;
    HANDLE m_hContext;
    BOOL m_bGotLast;
    CString m_strRoot;
    char m_chDirSeparator;
};
