// The text that explains why a file operation failed.
#pragma once
#include <afx.h>

// Empty without an exception or for cause 0 (none); the file-error string
// of the cause otherwise, and for a cause outside the table the text of
// "file not found".
CString ReportFileException(const CFileException* pException);
