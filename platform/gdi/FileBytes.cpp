// Whole-file reads and writes for the GDI functions that take a file name.
#include <platform/gdi/FileBytes.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <platform/kernel/KernelObject.h>
#include <platform/text.h>
#include <winbase.h>

namespace platform::gdi {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool ReadFileBytes(LPCSTR name, std::vector<BYTE>& out, std::size_t maxBytes) {
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    FilePtr file(std::fopen(platform::HostPath(name).c_str(), "rb"));
    if (!file) {
        platform::kernel::SetLastErrorFromErrno();
        return false;
    }
    out.clear();
    BYTE chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        if (got > maxBytes - out.size()) {
            out.clear();
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return false;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
    if (std::ferror(file.get())) {
        SetLastError(ERROR_READ_FAULT);
        return false;
    }
    return true;
}

bool WriteFileBytes(LPCSTR name, std::span<const BYTE> bytes) {
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    FilePtr file(std::fopen(platform::HostPath(name).c_str(), "wb"));
    if (!file) {
        platform::kernel::SetLastErrorFromErrno();
        return false;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    FILE* raw = file.release();
    if (std::fclose(raw) != 0) {
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    return true;
}

}  // namespace platform::gdi
