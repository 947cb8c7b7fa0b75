// The runtime's descriptor calls: _open and _creat with its flag values,
// and _close, _read, _write, _lseek, _tell, _filelength, _eof and _chsize.
#include "PathText.h"

#include <io.h>

#include <cerrno>
#include <cstdarg>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::kernel;

extern "C" int _open(const char* filename, int oflag, ...) {
    if (!filename) {
        errno = EINVAL;
        return -1;
    }
    int pmode = _S_IREAD | _S_IWRITE;
    if (oflag & _O_CREAT) {
        va_list args;
        va_start(args, oflag);
        pmode = va_arg(args, int);
        va_end(args);
    }
    int flags = O_CLOEXEC;
    switch (oflag & 3) {
    case _O_WRONLY: flags |= O_WRONLY; break;
    case _O_RDWR: flags |= O_RDWR; break;
    case _O_RDONLY: flags |= O_RDONLY; break;
    default: errno = EINVAL; return -1;
    }
    if (oflag & _O_APPEND) flags |= O_APPEND;
    if (oflag & _O_CREAT) flags |= O_CREAT;
    if (oflag & _O_TRUNC) flags |= O_TRUNC;
    if (oflag & _O_EXCL) flags |= O_EXCL;
    const mode_t mode = (pmode & _S_IWRITE) ? 0666 : 0444;
    std::string host = AnsiText::ToHost(filename);
    int fd = open(host.c_str(), flags, mode);
    // A temporary file goes when its descriptor closes: its name goes now.
    if (fd >= 0 && (oflag & _O_TEMPORARY)) unlink(host.c_str());
    return fd;
}

extern "C" int _creat(const char* filename, int pmode) { return _open(filename, _O_WRONLY | _O_CREAT | _O_TRUNC, pmode); }

extern "C" int _close(int fd) { return close(fd); }

extern "C" int _read(int fd, void* buffer, unsigned int count) {
    if (count > INT_MAX) count = INT_MAX;
    return static_cast<int>(read(fd, buffer, count));
}

extern "C" int _write(int fd, const void* buffer, unsigned int count) {
    if (count > INT_MAX) count = INT_MAX;
    return static_cast<int>(write(fd, buffer, count));
}

extern "C" __int64 _lseeki64(int fd, __int64 offset, int origin) {
    if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) {
        errno = EINVAL;
        return -1;
    }
    return lseek(fd, static_cast<off_t>(offset), origin);
}

extern "C" LONG _lseek(int fd, LONG offset, int origin) {
    off_t before = lseek(fd, 0, SEEK_CUR);
    __int64 position = _lseeki64(fd, offset, origin);
    if (position > LONG_MAX) {
        // The position does not fit the 32-bit result: stay put.
        lseek(fd, before, SEEK_SET);
        errno = EINVAL;
        return -1;
    }
    return static_cast<LONG>(position);
}

extern "C" LONG _tell(int fd) { return _lseek(fd, 0, SEEK_CUR); }

extern "C" __int64 _filelengthi64(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return -1;
    return st.st_size;
}

extern "C" LONG _filelength(int fd) {
    __int64 length = _filelengthi64(fd);
    if (length > LONG_MAX) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<LONG>(length);
}

extern "C" int _eof(int fd) {
    off_t position = lseek(fd, 0, SEEK_CUR);
    __int64 length = _filelengthi64(fd);
    if (position < 0 || length < 0) return -1;
    return position >= length ? 1 : 0;
}

extern "C" int _chsize(int fd, LONG size) {
    if (size < 0) {
        errno = EINVAL;
        return -1;
    }
    return ftruncate(fd, size);
}
