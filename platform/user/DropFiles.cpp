// Dropped files: the CF_HDROP block (a DROPFILES header followed by the
// paths, each NUL-terminated, the list ended by a second NUL) that
// WM_DROPFILES carries and the clipboard holds, and the shell functions that
// read it.  The reader is bounded by the block's size, so a damaged block
// gives no names rather than a read beyond it.
#include <platform/text.h>
#include <platform/user/WindowObject.h>
#include <shellapi.h>

#include <cstring>
#include <optional>

namespace platform::user {
namespace {

constexpr DWORD kHeaderSize = 20;  // pFiles, pt.x, pt.y, fNC, fWide

void PutDword(BYTE* p, DWORD v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}

DWORD GetDword(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

struct DropBlock {
    POINT pt{};
    bool nonClient = false;
    std::vector<std::string> paths;  // Windows-1252
};

// Parses a CF_HDROP block of either character width.
std::optional<DropBlock> ReadDrop(HDROP drop) {
    HGLOBAL memory = reinterpret_cast<HGLOBAL>(drop);
    const SIZE_T size = GlobalSize(memory);
    if (size < kHeaderSize) return std::nullopt;
    const auto* p = static_cast<const BYTE*>(GlobalLock(memory));
    if (!p) return std::nullopt;
    DropBlock block;
    const DWORD offset = GetDword(p);
    block.pt.x = static_cast<LONG>(GetDword(p + 4));
    block.pt.y = static_cast<LONG>(GetDword(p + 8));
    block.nonClient = GetDword(p + 12) != 0;
    const bool wide = GetDword(p + 16) != 0;
    if (offset < kHeaderSize || offset > size) {
        GlobalUnlock(memory);
        return std::nullopt;
    }
    size_t at = offset;
    if (wide) {
        std::u16string name;
        while (at + 1 < size) {
            const char16_t c = static_cast<char16_t>(p[at] | (p[at + 1] << 8));
            at += 2;
            if (c != 0) {
                name.push_back(c);
                continue;
            }
            if (name.empty()) break;
            block.paths.push_back(Utf16ToAnsi(name));
            name.clear();
        }
    } else {
        std::string name;
        while (at < size) {
            const char c = static_cast<char>(p[at++]);
            if (c != 0) {
                name.push_back(c);
                continue;
            }
            if (name.empty()) break;
            block.paths.push_back(name);
            name.clear();
        }
    }
    GlobalUnlock(memory);
    return block;
}

}  // namespace

HGLOBAL CreateDropFiles(const std::vector<std::string>& paths, POINT pt, bool nonClient) {
    size_t size = kHeaderSize + 1;
    for (const std::string& path : paths) size += path.size() + 1;
    if (paths.empty()) ++size;  // an empty list is still double-NUL terminated
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!memory) return nullptr;
    auto* p = static_cast<BYTE*>(GlobalLock(memory));
    PutDword(p, kHeaderSize);
    PutDword(p + 4, static_cast<DWORD>(pt.x));
    PutDword(p + 8, static_cast<DWORD>(pt.y));
    PutDword(p + 12, nonClient ? 1 : 0);
    PutDword(p + 16, 0);  // 8-bit names
    size_t at = kHeaderSize;
    for (const std::string& path : paths) {
        std::memcpy(p + at, path.data(), path.size());
        at += path.size() + 1;
    }
    GlobalUnlock(memory);
    return memory;
}

}  // namespace platform::user

using platform::user::ReadDrop;

extern "C" UINT WINAPI DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch) {
    const std::optional<platform::user::DropBlock> block = ReadDrop(hDrop);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (iFile == 0xFFFFFFFFu) return static_cast<UINT>(block->paths.size());
    if (iFile >= block->paths.size()) return 0;
    const std::string& path = block->paths[iFile];
    // Without a buffer: the length the name needs, without its NUL.
    if (!lpszFile) return static_cast<UINT>(path.size());
    if (cch == 0) return 0;
    const size_t copied = std::min<size_t>(path.size(), cch - 1);
    std::memcpy(lpszFile, path.data(), copied);
    lpszFile[copied] = '\0';
    return static_cast<UINT>(copied);
}

extern "C" BOOL WINAPI DragQueryPoint(HDROP hDrop, POINT* ppt) {
    const std::optional<platform::user::DropBlock> block = ReadDrop(hDrop);
    if (!block || !ppt) return FALSE;
    *ppt = block->pt;
    // TRUE when the drop was in the client area.
    return block->nonClient ? FALSE : TRUE;
}

extern "C" void WINAPI DragFinish(HDROP hDrop) { GlobalFree(reinterpret_cast<HGLOBAL>(hDrop)); }

extern "C" void WINAPI DragAcceptFiles(HWND hWnd, BOOL fAccept) {
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return;
    }
    const LONG exStyle = GetWindowLongA(hWnd, GWL_EXSTYLE);
    const LONG next = fAccept ? (exStyle | WS_EX_ACCEPTFILES) : (exStyle & ~static_cast<LONG>(WS_EX_ACCEPTFILES));
    if (next != exStyle) SetWindowLongA(hWnd, GWL_EXSTYLE, next);
}
