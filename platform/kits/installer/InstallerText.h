// How the installer's calls hand a text to their caller: copied into the
// caller's buffer with its terminator, its length (without the terminator)
// in *size; a buffer too small takes what fits, terminated, and the call
// answers ERROR_MORE_DATA.  Both the product calls and the package calls
// answer this way; it is inline so that the package reader's fuzz program,
// which compiles the package calls into itself, needs no hidden symbol of
// the library.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

namespace platform::installer {

inline UINT CopyInstallerText(const std::string& text, LPSTR buffer, DWORD* size) {
    if (!size) return ERROR_INVALID_PARAMETER;
    const DWORD length = static_cast<DWORD>(text.size());
    if (!buffer) {
        *size = length;
        return ERROR_SUCCESS;
    }
    const DWORD capacity = *size;
    *size = length;
    if (capacity == 0) return ERROR_MORE_DATA;
    if (length >= capacity) {
        std::memcpy(buffer, text.data(), capacity - 1);
        buffer[capacity - 1] = '\0';
        return ERROR_MORE_DATA;
    }
    std::memcpy(buffer, text.data(), length + 1);
    return ERROR_SUCCESS;
}

}  // namespace platform::installer
