// LoadString: strings from a module's string table.
//
// String uID lives in the RT_STRING resource numbered (uID >> 4) + 1, as
// entry uID & 15 of that block's sixteen: each entry is a WORD count of
// UTF-16 units followed by that many units, without a terminator.
#include <platform/resources/resources.h>
#include <platform/text.h>
#include <winbase.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace {

struct StringSlot {
    const WCHAR* text;  // inside the resource, not terminated
    size_t length;
};

// The string uID of the module, or nullopt with the last error set.
std::optional<StringSlot> FindString(HINSTANCE hInstance, UINT uID) {
    if (uID > 0xFFFF) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return std::nullopt;
    }
    HRSRC found = FindResourceExW(hInstance, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW((uID >> 4) + 1),
                                  MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    if (found == nullptr) return std::nullopt;
    const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(hInstance, found)));
    const size_t size = SizeofResource(hInstance, found);
    size_t offset = 0;
    for (UINT entry = 0;; ++entry) {
        WORD length = 0;
        if (offset + sizeof length > size) break;
        std::memcpy(&length, data + offset, sizeof length);
        offset += sizeof length;
        if (offset + size_t{length} * 2 > size) break;  // a damaged block ends here
        if (entry == (uID & 15)) {
            if (length == 0) break;
            return StringSlot{reinterpret_cast<const WCHAR*>(data + offset), length};
        }
        offset += size_t{length} * 2;
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return std::nullopt;
}

}  // namespace

extern "C" int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
    if (lpBuffer == nullptr || cchBufferMax < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::optional<StringSlot> slot = FindString(hInstance, uID);
    if (cchBufferMax == 0) {
        // The caller receives a read-only pointer to the string itself.
        *reinterpret_cast<const WCHAR**>(lpBuffer) = slot ? slot->text : nullptr;
        return slot ? static_cast<int>(slot->length) : 0;
    }
    if (!slot) {
        lpBuffer[0] = 0;
        return 0;
    }
    size_t copied = std::min(slot->length, static_cast<size_t>(cchBufferMax) - 1);
    std::memcpy(lpBuffer, slot->text, copied * sizeof(WCHAR));
    lpBuffer[copied] = 0;
    return static_cast<int>(copied);
}

extern "C" int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    if (lpBuffer == nullptr || cchBufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::optional<StringSlot> slot = FindString(hInstance, uID);
    if (!slot) {
        lpBuffer[0] = '\0';
        return 0;
    }
    std::u16string wide(slot->length, u'\0');
    std::memcpy(wide.data(), slot->text, slot->length * sizeof(WCHAR));
    std::string ansi = platform::Utf16ToAnsi(wide);
    size_t copied = std::min(ansi.size(), static_cast<size_t>(cchBufferMax) - 1);
    std::memcpy(lpBuffer, ansi.data(), copied);
    lpBuffer[copied] = '\0';
    return static_cast<int>(copied);
}
