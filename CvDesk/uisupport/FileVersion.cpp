#include "FileVersion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The file's whole version block; empty when it has none or the path is
// too long for the platform's path buffer.
std::vector<BYTE> ReadVersionBlock(LPCSTR lpszPath) {
    if (std::strlen(lpszPath) >= MAX_PATH) return {};
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(lpszPath, &handle);
    if (size == 0) return {};
    std::vector<BYTE> block(size, 0);
    if (!::GetFileVersionInfoA(lpszPath, handle, size, block.data())) return {};
    return block;
}

// The module's file name, empty when the module has none.
CString ModuleFileName(HMODULE hModule) {
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(hModule, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return CString();
    return CString(path, static_cast<int>(length));
}

}  // namespace

BOOL GetFileVersionString(LPCSTR lpszKey, CString& value, LPCSTR lpszPath) {
    if (!lpszKey || !lpszPath) return FALSE;
    std::vector<BYTE> block = ReadVersionBlock(lpszPath);
    if (block.empty()) return FALSE;

    DWORD translation = (0x0409u << 16) | 0x04E4u;
    void* pTranslation = nullptr;
    UINT length = 0;
    if (::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &pTranslation, &length) && pTranslation &&
        length >= 4) {
        WORD pair[2];
        std::memcpy(pair, pTranslation, sizeof pair);
        translation = (static_cast<DWORD>(pair[0]) << 16) | pair[1];
    }

    char query[1024];
    std::snprintf(query, sizeof query, "\\StringFileInfo\\%08lx\\%s", static_cast<unsigned long>(translation),
                  lpszKey);
    void* pValue = nullptr;
    length = 0;
    if (!::VerQueryValueA(block.data(), query, &pValue, &length) || !pValue) return FALSE;
    const char* text = static_cast<const char*>(pValue);
    const size_t textLength = strnlen(text, length);
    value = CString(text, static_cast<int>(std::min<size_t>(length, textLength)));
    return TRUE;
}

BOOL GetFixedFileVersion(VS_FIXEDFILEINFO* pInfo, LPCSTR lpszPath) {
    if (!pInfo || !lpszPath) return FALSE;
    std::vector<BYTE> block = ReadVersionBlock(lpszPath);
    if (block.empty()) return FALSE;
    void* pRoot = nullptr;
    UINT length = 0;
    if (!::VerQueryValueA(block.data(), "\\", &pRoot, &length) || !pRoot) return FALSE;
    std::memcpy(pInfo, pRoot, std::min<size_t>(length, sizeof(VS_FIXEDFILEINFO)));
    return TRUE;
}

BOOL GetModuleVersionString(LPCSTR lpszKey, CString& value, HMODULE hModule) {
    if (!lpszKey || !hModule) return FALSE;
    const CString path = ModuleFileName(hModule);
    return !path.IsEmpty() && GetFileVersionString(lpszKey, value, path);
}

BOOL GetModuleFixedFileVersion(VS_FIXEDFILEINFO* pInfo, HMODULE hModule) {
    if (!pInfo || !hModule) return FALSE;
    const CString path = ModuleFileName(hModule);
    return !path.IsEmpty() && GetFixedFileVersion(pInfo, path);
}

