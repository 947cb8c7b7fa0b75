// The shell's light-weight path and string helpers.
//
// Paths may use '\' or '/'.  Where a function adds a separator it adds '/'
// when the path already uses '/', else '\'.  Buffers are MAX_PATH
// characters.  Functions that look at the disk go through platform::HostPath.
#pragma once
#include <windef.h>
#include <winbase.h>

extern "C" {

PLATFORM_API BOOL WINAPI PathFileExistsA(LPCSTR pszPath);
// FILE_ATTRIBUTE_DIRECTORY when pszPath is a folder, else FALSE.
PLATFORM_API BOOL WINAPI PathIsDirectoryA(LPCSTR pszPath);
PLATFORM_API BOOL WINAPI PathAppendA(LPSTR pszPath, LPCSTR pszMore);
// Joins and canonicalises ("." and ".." removed); NULL when the result does
// not fit in MAX_PATH.
PLATFORM_API LPSTR WINAPI PathCombineA(LPSTR pszDest, LPCSTR pszDir, LPCSTR pszFile);
PLATFORM_API BOOL WINAPI PathCanonicalizeA(LPSTR pszBuf, LPCSTR pszPath);
PLATFORM_API BOOL WINAPI PathRemoveFileSpecA(LPSTR pszPath);
PLATFORM_API LPSTR WINAPI PathFindFileNameA(LPCSTR pszPath);
PLATFORM_API LPSTR WINAPI PathFindExtensionA(LPCSTR pszPath);
PLATFORM_API void WINAPI PathRemoveExtensionA(LPSTR pszPath);
PLATFORM_API BOOL WINAPI PathRenameExtensionA(LPSTR pszPath, LPCSTR pszExt);
PLATFORM_API LPSTR WINAPI PathAddBackslashA(LPSTR pszPath);
PLATFORM_API LPSTR WINAPI PathRemoveBackslashA(LPSTR pszPath);
PLATFORM_API void WINAPI PathStripPathA(LPSTR pszPath);
PLATFORM_API BOOL WINAPI PathIsRelativeA(LPCSTR pszPath);
PLATFORM_API BOOL WINAPI PathQuoteSpacesA(LPSTR lpsz);
PLATFORM_API BOOL WINAPI PathUnquoteSpacesA(LPSTR lpsz);

// Comparisons are linguistic in the thread's locale, as lstrcmp(i).
PLATFORM_API LPSTR WINAPI StrStrIA(LPCSTR pszFirst, LPCSTR pszSrch);
PLATFORM_API int WINAPI StrCmpIA(LPCSTR psz1, LPCSTR psz2);
PLATFORM_API int WINAPI StrCmpNA(LPCSTR psz1, LPCSTR psz2, int nChar);
PLATFORM_API int WINAPI StrCmpNIA(LPCSTR psz1, LPCSTR psz2, int nChar);
// Removes the characters of pszTrimChars from both ends; TRUE when any went.
PLATFORM_API BOOL WINAPI StrTrimA(LPSTR psz, LPCSTR pszTrimChars);
}

#define PathFileExists PathFileExistsA
#define PathIsDirectory PathIsDirectoryA
#define PathAppend PathAppendA
#define PathCombine PathCombineA
#define PathCanonicalize PathCanonicalizeA
#define PathRemoveFileSpec PathRemoveFileSpecA
#define PathFindFileName PathFindFileNameA
#define PathFindExtension PathFindExtensionA
#define PathRemoveExtension PathRemoveExtensionA
#define PathRenameExtension PathRenameExtensionA
#define PathAddBackslash PathAddBackslashA
#define PathRemoveBackslash PathRemoveBackslashA
#define PathStripPath PathStripPathA
#define PathIsRelative PathIsRelativeA
#define PathQuoteSpaces PathQuoteSpacesA
#define PathUnquoteSpaces PathUnquoteSpacesA
#define StrStrI StrStrIA
#define StrCmpI StrCmpIA
#define StrCmpN StrCmpNA
#define StrCmpNI StrCmpNIA
#define StrTrim StrTrimA
