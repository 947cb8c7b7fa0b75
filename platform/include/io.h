// The C runtime's low-level file calls on descriptors and its file finding
// by pattern.  Paths accept '\' and '/' and an optional drive letter.
#pragma once
#include <ctime>
#include <platform/kernel/crt.h>

// _open flags, with the runtime's values.
#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_EXCL 0x0400
#define _O_TEXT 0x4000
#define _O_BINARY 0x8000
#define _O_RAW _O_BINARY
#define _O_NOINHERIT 0x0080
#define _O_TEMPORARY 0x0040
#define _O_SHORT_LIVED 0x1000
#define _O_SEQUENTIAL 0x0020
#define _O_RANDOM 0x0010

// _finddata_t attributes.
#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

typedef ULONG _fsize_t;

struct _finddata_t {
    unsigned attrib;
    time_t time_create;  // -1 when the file system does not record it
    time_t time_access;
    time_t time_write;
    _fsize_t size;
    char name[260];
};

extern "C" {
// Opens with the runtime's _O_ flags; _O_TEXT and _O_BINARY are the same
// here.  pmode takes _S_IREAD and _S_IWRITE.  Returns a descriptor or -1.
PLATFORM_API int _open(const char* filename, int oflag, ...);
PLATFORM_API int _creat(const char* filename, int pmode);
PLATFORM_API int _close(int fd);
PLATFORM_API int _read(int fd, void* buffer, unsigned int count);
PLATFORM_API int _write(int fd, const void* buffer, unsigned int count);
PLATFORM_API LONG _lseek(int fd, LONG offset, int origin);
PLATFORM_API __int64 _lseeki64(int fd, __int64 offset, int origin);
PLATFORM_API LONG _tell(int fd);
PLATFORM_API LONG _filelength(int fd);
PLATFORM_API __int64 _filelengthi64(int fd);
PLATFORM_API int _eof(int fd);
PLATFORM_API int _chsize(int fd, LONG size);

// The first entry matching a pattern ('*' and '?', without regard to case);
// a search handle, or -1 with errno ENOENT when nothing matches.
PLATFORM_API intptr_t _findfirst(const char* filespec, struct _finddata_t* fileinfo);
// 0 with the next entry, or -1 with errno ENOENT at the end.
PLATFORM_API int _findnext(intptr_t handle, struct _finddata_t* fileinfo);
PLATFORM_API int _findclose(intptr_t handle);
}
