// Auto-save and recovery: while a resume or letter is edited, a copy of it
// is written at most once every 30 seconds into the user's own auto-save
// folder; the copy goes when the document goes.  Copies that survive a
// crash are offered back at the next start.
#pragma once
#include <afxwin.h>

class CVtDoc;

class CAutoSave {
public:
    // The interval between two writes of the same document, in milliseconds.
    enum { SAVE_INTERVAL = 30000 };
    // At most this many copies of one kind are handled at one start.
    enum { MAX_RECOVERED = 3 };

    explicit CAutoSave(CVtDoc* pDoc);
    // Removes the document's copy.
    ~CAutoSave();
    CAutoSave(const CAutoSave&) = delete;
    CAutoSave& operator=(const CAutoSave&) = delete;

    // Picks the copy's name once: the prefix, hex digits from the unique
    // temporary-name service and the template's filter extension.  Without
    // a template, a folder or a free name in 20 attempts, no copy is made.
    void MakeTempName();
    // Writes the copy of a modified resume or letter; unless forced, only
    // when more than the interval has passed since the last attempt.
    // Never reports a failure: auto-save does not interrupt editing.
    void Save(BOOL bForced);
    const CString& GetTempPath() const { return m_strTempPath; }

    // Start-up: offers the copies left by an interrupted session.  TRUE
    // when the user chose to get them back.
    static BOOL RecoverFiles();
    // The copies of one pattern, at most MAX_RECOVERED of them: reopened
    // as modified untitled documents, or deleted.
    static void ReopenFiles(const CString& pattern, BOOL bReopen);

    // The folder the copies live in, made (mode 0700) when missing; empty
    // when it cannot be made or is not the user's own folder.
    static CString GetFolder();
    // The folder and prefix, ready for a filter extension: "<folder>/_~V".
    static CString GetPatternStem();

    // The clock the interval is measured with (GetTickCount when null);
    // tests set their own.
    using TickSource = DWORD (*)();
    static void SetTickSource(TickSource source);

private:
    CVtDoc* m_pDoc;
    CString m_strTempPath;
    // The temporary-name service's file that keeps the copy's number taken.
    CString m_strReserved;
    DWORD m_dwLastAttempt;
    BOOL m_bAttempted;
};

// Deletes a file, read-only or not, when it exists; errors are ignored.
void DeleteTempFile(const char* path);
