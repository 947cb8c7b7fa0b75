// Path splitting and joining, temporary names, and the writability test of
// an output path.  Paths are at most MAX_PATH characters.
#pragma once
#include <afxwin.h>

// The drive, folder, file name and extension of a path; a null output is
// skipped.
void SplitPath(LPCSTR path, CString* drive, CString* folder, CString* name, CString* extension);
// The path joined from its parts; any part may be null.
CString MakePath(LPCSTR drive, LPCSTR folder, LPCSTR name, LPCSTR extension);
// Drive and folder of the path (with the folder's trailing separator).
CString GetFolderOfPath(LPCSTR path);
// The system's temporary folder, with its trailing separator.
CString GetTempFolder();
// GetTempFileName of the folder and prefix; with `unique` 0 the system
// picks the name and creates the empty file.  Empty on failure.
CString MakeUniqueFileName(LPCSTR folder, LPCSTR prefix, UINT unique);
// TRUE when a file can be created (or, when one is there, written) at the
// path.  A file already there is opened to test it, never moved or
// changed; a probe file is made and deleted beside it instead.
BOOL CanCreateFile(LPCSTR path);
