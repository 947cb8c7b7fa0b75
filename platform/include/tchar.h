// Generic-text names of this ANSI program: every _t and _tcs name is the
// char function.  The classification and case functions take a char of
// Windows-1252 text and look only at its byte value (C locale), so that a
// byte above 0x7F never reaches the C library as a negative number.
#pragma once
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <platform/kernel/crt.h>

#define _TEOF EOF
#define __T(x) x
#ifndef _T
#define _T(x) x
#endif
#define _TEXT(x) x

#define _tmain main
#define _tWinMain WinMain
#define _tenviron environ

// Formatted input and output.
#define _tprintf printf
#define _ftprintf fprintf
#define _stprintf sprintf
#define _sntprintf _snprintf
#define _vtprintf vprintf
#define _vftprintf vfprintf
#define _vstprintf vsprintf
#define _vsntprintf _vsnprintf
#define _sctprintf _scprintf
#define _vsctprintf _vscprintf
#define _tscanf scanf
#define _ftscanf fscanf
#define _stscanf sscanf

// Streams.
#define _tfopen fopen
#define _tfreopen freopen
#define _fgettc fgetc
#define _fgetts fgets
#define _fputtc fputc
#define _fputts fputs
#define _gettc getc
#define _gettchar getchar
#define _puttc putc
#define _puttchar putchar
#define _getts gets
#define _putts puts
#define _ungettc ungetc
#define _tperror perror

// Numbers.
#define _ttoi atoi
#define _tstoi atoi
#define _ttol atol
#define _tstol atol
#define _ttoi64 _atoi64
#define _tstoi64 _atoi64
#define _tstof atof
#define _ttof atof
#define _tcstol strtol
#define _tcstoul strtoul
#define _tcstod strtod
#define _tcstoi64 _strtoi64
#define _tcstoui64 _strtoui64
#define _itot _itoa
#define _ltot _ltoa
#define _ultot _ultoa
#define _i64tot _i64toa
#define _ui64tot _ui64toa

// Strings.
#define _tcslen strlen
#define _tcsclen strlen
#define _tcsnlen strnlen
#define _tcscpy strcpy
#define _tcsncpy strncpy
#define _tcscat strcat
#define _tcsncat strncat
#define _tcscmp strcmp
#define _tcsncmp strncmp
#define _tcsnccmp strncmp
#define _tcsicmp _stricmp
#define _tcsnicmp _strnicmp
#define _tcsncicmp _strnicmp
#define _tcscoll strcoll
#define _tcsicoll _stricmp
#define _tcschr strchr
#define _tcsrchr strrchr
#define _tcsstr strstr
#define _tcsspn strspn
#define _tcscspn strcspn
#define _tcspbrk strpbrk
#define _tcstok strtok
#define _tcsdup _strdup
#define _tcslwr _strlwr
#define _tcsupr _strupr
#define _tcsrev _strrev
#define _tcsftime strftime
#define _tcserror strerror
#define _tasctime asctime
#define _tctime ctime

// Files and folders by name.
#define _taccess _access
#define _tchmod _chmod
#define _tunlink _unlink
#define _tremove remove
#define _trename rename
#define _tmkdir _mkdir
#define _trmdir _rmdir
#define _tchdir _chdir
#define _tgetcwd _getcwd
#define _tfullpath _fullpath
#define _tsplitpath _splitpath
#define _tsplitpath_s _splitpath_s
#define _tmakepath _makepath
#define _tmakepath_s _makepath_s
#define _topen _open
#define _tcreat _creat
#define _tfindfirst _findfirst
#define _tfindnext _findnext
#define _tfinddata_t _finddata_t
#define _tgetenv getenv
#define _tsystem system

// Walking a string one char at a time (one byte is one char here).
inline char* _tcsinc(const char* p) { return const_cast<char*>(p + 1); }
inline char* _tcsdec(const char* start, const char* p) { return p > start ? const_cast<char*>(p - 1) : nullptr; }
inline char* _tcsninc(const char* p, size_t n) { return const_cast<char*>(p + strnlen(p, n)); }
inline unsigned int _tcsnextc(const char* p) { return static_cast<unsigned char>(*p); }
inline size_t _tclen(const char*) { return 1; }
inline void _tccpy(char* dest, const char* src) { *dest = *src; }
inline int _tccmp(const char* a, const char* b) {
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

// Classification and case of one char.
inline int _istalpha(int c) { return std::isalpha(c & 0xFF); }
inline int _istupper(int c) { return std::isupper(c & 0xFF); }
inline int _istlower(int c) { return std::islower(c & 0xFF); }
inline int _istdigit(int c) { return std::isdigit(c & 0xFF); }
inline int _istxdigit(int c) { return std::isxdigit(c & 0xFF); }
inline int _istspace(int c) { return std::isspace(c & 0xFF); }
inline int _istpunct(int c) { return std::ispunct(c & 0xFF); }
inline int _istalnum(int c) { return std::isalnum(c & 0xFF); }
inline int _istprint(int c) { return std::isprint(c & 0xFF); }
inline int _istgraph(int c) { return std::isgraph(c & 0xFF); }
inline int _istcntrl(int c) { return std::iscntrl(c & 0xFF); }
inline int _istascii(int c) { return static_cast<unsigned>(c) < 0x80; }
inline int _istlead(int) { return 0; }
inline int _istleadbyte(int) { return 0; }
inline int _totupper(int c) { return c == EOF ? EOF : std::toupper(c & 0xFF); }
inline int _totlower(int c) { return c == EOF ? EOF : std::tolower(c & 0xFF); }
