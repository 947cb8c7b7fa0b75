// File-error texts, one string per file-exception cause.
#include "ReportFileException.h"

#include "resource.h"

// Turns a cause into a string ID by offset, so the strings must follow the causes' order:
// genericException (1) gives IDS_FILE_ERR_GENERIC, endOfFile (14) the ID 13 above it.
CString ReportFileException(const CFileException* pException) {
    if (pException == nullptr || pException->m_cause == CFileException::none) return CString();
    const int cause = pException->m_cause;
    const bool known = cause >= CFileException::genericException && cause <= CFileException::endOfFile;
    CString text;
    text.LoadString(known ? IDS_FILE_ERR_GENERIC - 1 + cause : IDS_FILE_ERR_FILE_NOT_FOUND);
    return text;
}
