// CLogFile: the diagnostic log shared by every module, written to
// "logfile.txt" in the per-user data folder.  Logging is switched off in
// this program: Out returns at once and the file never exists.
#pragma once
#include <afx.h>
#include <afxmt.h>

class AFX_EXT_CLASS CLogFile {
public:
    static CLogFile& Get();
    static CString GetFilePath();

    // One record "File:<file> Line:<line> Time:hh:mm:ss.mmm: <message>\r\n"
    // (UTC) when logging is on.  Safe from any thread.
    void Out(LPCSTR sourceFile, int line, LPCSTR format, ...);

    ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

protected:
    CLogFile();
    BOOL IsEnabled() const;

private:
    void Write(const CString& record);

    CRITICAL_SECTION m_lock;
};
