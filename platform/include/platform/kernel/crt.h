// The C runtime's Windows-only functions: path splitting and joining, file
// and folder calls by name, and the string and number helpers.
//
// The file and folder functions accept '\' and '/' and an optional drive
// letter, like the kernel's; they report errors through errno.
#pragma once
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windef.h>

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

#ifndef _ERRNO_T_DEFINED
#define _ERRNO_T_DEFINED
typedef int errno_t;
#endif

// _chmod permission flags.
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080

extern "C" {
// Splits a path into drive ("C:"), folder (up to and with the last '\' or
// '/'), file name and extension (from the last '.', with it).  Any output may
// be NULL; each is cut to its _MAX_ size.
PLATFORM_API void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
// The same with sizes: EINVAL for a NULL path or an output whose size and
// pointer disagree, ERANGE when one does not fit (all outputs emptied).
PLATFORM_API errno_t _splitpath_s(const char* path, char* drive, size_t driveNumberOfElements, char* dir,
                                  size_t dirNumberOfElements, char* fname, size_t nameNumberOfElements,
                                  char* ext, size_t extNumberOfElements);
// Joins drive, folder, name and extension, adding ':' after a drive letter,
// '\' after a folder and '.' before an extension where they are missing.
// At most _MAX_PATH chars.
PLATFORM_API void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);
PLATFORM_API errno_t _makepath_s(char* path, size_t sizeInCharacters, const char* drive, const char* dir,
                                 const char* fname, const char* ext);
// The absolute form of relPath (the current folder when NULL or empty);
// allocates with malloc when absPath is NULL.  NULL with ERANGE when it does
// not fit in maxLength.
PLATFORM_API char* _fullpath(char* absPath, const char* relPath, size_t maxLength);

// Files and folders by name; 0 on success, -1 with errno on failure.
// _access modes: 0 existence, 2 write, 4 read, 6 read and write.
PLATFORM_API int _access(const char* path, int mode);
PLATFORM_API int _chmod(const char* path, int pmode);
PLATFORM_API int _unlink(const char* path);
PLATFORM_API int _mkdir(const char* dirname);
PLATFORM_API int _rmdir(const char* dirname);
PLATFORM_API int _chdir(const char* dirname);
// The current folder; allocates at least maxlen bytes with malloc when
// buffer is NULL; NULL with ERANGE when it does not fit.
PLATFORM_API char* _getcwd(char* buffer, int maxlen);
// The current drive: 1 for A:, 3 for C:, the one drive here.
PLATFORM_API int _getdrive();

// Strings.  Case rules are those of the C locale.
PLATFORM_API int _stricmp(const char* string1, const char* string2);
PLATFORM_API int _strnicmp(const char* string1, const char* string2, size_t count);
PLATFORM_API int _memicmp(const void* buffer1, const void* buffer2, size_t count);
PLATFORM_API char* _strlwr(char* str);
PLATFORM_API char* _strupr(char* str);
PLATFORM_API char* _strrev(char* str);
PLATFORM_API char* _strdup(const char* strSource);

// Numbers to text in radix 2 to 36.  Negative values are written with '-'
// in radix 10 only; other radixes write the two's complement.
PLATFORM_API char* _itoa(int value, char* buffer, int radix);
PLATFORM_API char* _ltoa(LONG value, char* buffer, int radix);
PLATFORM_API char* _ultoa(ULONG value, char* buffer, int radix);
PLATFORM_API char* _i64toa(__int64 value, char* buffer, int radix);
PLATFORM_API char* _ui64toa(UINT64 value, char* buffer, int radix);
PLATFORM_API __int64 _atoi64(const char* str);
PLATFORM_API __int64 _strtoi64(const char* str, char** endptr, int base);
PLATFORM_API UINT64 _strtoui64(const char* str, char** endptr, int base);

// Formatting with the platform's truncation rule: when the output does not
// fit in count chars, count chars are written with no terminator and the
// result is -1; when it fits exactly, no terminator is written either.
// Formats take the runtime's size prefixes as well: %I64d, %I32d, %Iu.
PLATFORM_API int _snprintf(char* buffer, size_t count, const char* format, ...);
PLATFORM_API int _vsnprintf(char* buffer, size_t count, const char* format, va_list argptr);
// The number of chars the output needs, without the terminator.
PLATFORM_API int _scprintf(const char* format, ...);
PLATFORM_API int _vscprintf(const char* format, va_list argptr);
}

// The runtime's older names of the same functions.
inline int stricmp(const char* a, const char* b) { return _stricmp(a, b); }
inline int strcmpi(const char* a, const char* b) { return _stricmp(a, b); }
inline int _strcmpi(const char* a, const char* b) { return _stricmp(a, b); }
inline int strnicmp(const char* a, const char* b, size_t n) { return _strnicmp(a, b, n); }
inline char* strlwr(char* s) { return _strlwr(s); }
inline char* strupr(char* s) { return _strupr(s); }
inline char* strrev(char* s) { return _strrev(s); }
inline char* itoa(int value, char* buffer, int radix) { return _itoa(value, buffer, radix); }
inline char* ltoa(LONG value, char* buffer, int radix) { return _ltoa(value, buffer, radix); }
inline char* ultoa(ULONG value, char* buffer, int radix) { return _ultoa(value, buffer, radix); }
