// The content model's texts from this library's string table (internal to
// the library).
#pragma once
#include <afxwin.h>

CString LoadModelString(UINT id);
