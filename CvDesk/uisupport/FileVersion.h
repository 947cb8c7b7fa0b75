// Reading the version resource of a file or of a loaded module.  Every
// function answers FALSE on any failure and leaves its output unchanged.
#pragma once
#include <afxwin.h>
#include <winver.h>

// One string of the file's version block, such as "FileVersion", from the
// block of its first translation (US English, code page 1252 when the file
// lists none).
BOOL GetFileVersionString(LPCSTR lpszKey, CString& value, LPCSTR lpszPath);
// The file's fixed version record.
BOOL GetFixedFileVersion(VS_FIXEDFILEINFO* pInfo, LPCSTR lpszPath);

// The same for the file a module was loaded from.
BOOL GetModuleVersionString(LPCSTR lpszKey, CString& value, HMODULE hModule);
BOOL GetModuleFixedFileVersion(VS_FIXEDFILEINFO* pInfo, HMODULE hModule);

