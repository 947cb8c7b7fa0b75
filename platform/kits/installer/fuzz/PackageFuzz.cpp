// Fuzz target over the installer stand-in's packages: the input's first
// line is a query, the rest the package's text.  Every query must parse or
// fail cleanly, every row read back within its fields, and every handle
// close once.
#include "PackageFuzz.h"

#include <msiquery.h>

#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The package is read from memory: an anonymous in-memory file, opened
// through its descriptor's path, holds the text of each input.  Nothing is
// written to the file system.
class MemoryPackage {
public:
    MemoryPackage() : fd_(memfd_create("installer-package-fuzz", 0)) {
        if (fd_ < 0) std::abort();
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryPackage() { close(fd_); }
    MemoryPackage(const MemoryPackage&) = delete;
    MemoryPackage& operator=(const MemoryPackage&) = delete;

    const std::string& Hold(const std::string& text) {
        if (ftruncate(fd_, 0) != 0 || pwrite(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
            std::abort();
        return path_;
    }

private:
    int fd_;
    std::string path_;
};

void Close(MSIHANDLE handle) {
    if (MsiCloseHandle(handle) != ERROR_SUCCESS) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string query = input.substr(0, newline);
    static MemoryPackage package;
    const std::string path = package.Hold(newline == std::string::npos ? std::string() : input.substr(newline + 1));

    MSIHANDLE database = 0;
    if (MsiOpenDatabaseA(path.c_str(), MSIDBOPEN_READONLY, &database) != ERROR_SUCCESS) std::abort();
    MSIHANDLE view = 0;
    if (MsiDatabaseOpenViewA(database, query.c_str(), &view) == ERROR_SUCCESS) {
        if (MsiViewExecute(view, 0) != ERROR_SUCCESS) std::abort();
        MSIHANDLE record = 0;
        UINT result;
        while ((result = MsiViewFetch(view, &record)) == ERROR_SUCCESS) {
            const UINT fields = MsiRecordGetFieldCount(record);
            // One field per column the query names (it may name one twice).
            if (fields < 1) std::abort();
            for (UINT i = 0; i <= fields + 1; ++i) {
                char small[8];
                DWORD length = sizeof small;
                const UINT got = MsiRecordGetStringA(record, i, small, &length);
                if (got != ERROR_SUCCESS && got != ERROR_MORE_DATA) std::abort();
            }
            Close(record);
        }
        if (result != ERROR_NO_MORE_ITEMS) std::abort();
        Close(view);
    }
    MSIHANDLE summary = 0;
    if (MsiGetSummaryInformationA(database, nullptr, 0, &summary) != ERROR_SUCCESS) std::abort();
    for (UINT id = 0; id <= 20; ++id) {
        UINT type = 0;
        INT number = 0;
        FILETIME time{};
        char text[16];
        DWORD length = sizeof text;
        MsiSummaryInfoGetPropertyA(summary, id, &type, &number, &time, text, &length);
    }
    Close(summary);
    Close(database);
    return 0;
}
