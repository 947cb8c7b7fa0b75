// Reading HKEY_CLASSES_ROOT for the class registry: ProgIDs, class keys
// and their servers.
#include "ComInternal.h"

#include <winreg.h>

#include <vector>

namespace platform::com {

std::optional<std::string> ReadClassesRootString(const std::string& subKey, const char* valueName) {
    DWORD size = 0;
    // REG_EXPAND_SZ values come expanded, as REG_SZ.
    const DWORD flags = RRF_RT_REG_SZ;
    if (RegGetValueA(HKEY_CLASSES_ROOT, subKey.c_str(), valueName, flags, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<char> buffer(size + 1);
    DWORD got = size;
    if (RegGetValueA(HKEY_CLASSES_ROOT, subKey.c_str(), valueName, flags, nullptr, buffer.data(), &got) !=
        ERROR_SUCCESS)
        return std::nullopt;
    buffer[got < buffer.size() ? got : buffer.size() - 1] = 0;
    return std::string(buffer.data());
}

}  // namespace platform::com
