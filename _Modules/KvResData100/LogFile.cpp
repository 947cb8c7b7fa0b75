// The diagnostic log file.
#include "LogFile.h"

#include "Variant.h"

#include <cstdarg>
#include <io.h>

CLogFile& CLogFile::Get() {
    static CLogFile instance;
    return instance;
}

CString CLogFile::GetFilePath() { return CVariant::CompleteFilePath("logfile.txt", CVariant::fileUserData, FALSE); }

// A log left by an earlier run is removed at once.
CLogFile::CLogFile() {
    InitializeCriticalSection(&m_lock);
    DeleteFileA(GetFilePath());
}

CLogFile::~CLogFile() {
    DeleteCriticalSection(&m_lock);
    DeleteFileA(GetFilePath());
}

BOOL CLogFile::IsEnabled() const { return FALSE; }

void CLogFile::Out(LPCSTR sourceFile, int line, LPCSTR format, ...) {
    if (!IsEnabled()) return;
    EnterCriticalSection(&m_lock);
    va_list args;
    va_start(args, format);
    CString message;
    message.FormatV(format ? format : "", args);
    va_end(args);
    message += "\r\n";
    SYSTEMTIME now{};
    GetSystemTime(&now);
    CString record;
    record.Format("File:%s Line:%d Time:%02d:%02d:%02d.%03d: %s", sourceFile ? sourceFile : "", line, now.wHour,
                  now.wMinute, now.wSecond, now.wMilliseconds, static_cast<LPCSTR>(message));
    Write(record);
    LeaveCriticalSection(&m_lock);
}

// Appends to the file, or makes it when it cannot be opened; a file that
// cannot be made either is skipped.
void CLogFile::Write(const CString& record) {
    CString path = GetFilePath();
    int file = _open(path, _O_BINARY | _O_APPEND | _O_WRONLY);
    if (file < 0) file = _open(path, _O_BINARY | _O_CREAT | _O_TRUNC | _O_WRONLY, _S_IREAD | _S_IWRITE);
    if (file < 0) return;
    _write(file, static_cast<LPCSTR>(record), static_cast<unsigned>(record.GetLength()));
    _close(file);
}
