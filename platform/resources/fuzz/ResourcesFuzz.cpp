// Fuzz target over the readers of resource data.  The first byte says what
// the rest is:
//   0  a version resource, made into the block GetFileVersionInfo hands
//      out and queried with VerQueryValueA and W (root, translations and
//      the usual string values of each translation, whole and truncated);
//   1  a dialog template (DLGTEMPLATE or DLGTEMPLATEEX);
//   2  a menu template (classic or extended), loaded and walked;
//   3, 4, 5  a .bmp, .ico or .cur file loaded into an image list.
// Files are read from an anonymous memory file, so nothing reaches the disk.
#include <windows.h>
#include <commctrl.h>

#include "../../tools/fuzz/FuzzCheck.h"
#include "../../user/DialogInternal.h"
#include "../VersionBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace resources_fuzz {

using platform::fuzz::Check;

// Feeds arbitrary bytes to the version, dialog, menu and image list readers and checks that what
// they return stays within its bounds. LLVMFuzzerTestOneInput splits the first byte into a reader
// and a parameter, then passes the rest to one of the Read or Load functions. Version data goes
// through BuildCallerBlock before QueryBlock asks for values, and the other readers get the bytes
// directly, in a padded buffer or through a memory file. Input that a reader rejects is a normal
// outcome; only a failed Check or a crash counts as a finding.
constexpr const char* kStringNames[] = {"CompanyName", "FileDescription", "FileVersion", "ProductName",
                                        "ProductVersion", "Comments", "LegalCopyright", "InternalName"};

void QueryBlock(const std::vector<unsigned char>& block) {
    if (block.empty()) return;
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueW(block.data(), u"\\", &value, &length))
        Check(length == 0 || static_cast<unsigned char*>(value) + length <= block.data() + block.size(),
              "the fixed information lies in the block");
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length)) return;
    Check(static_cast<unsigned char*>(value) + length <= block.data() + block.size(),
          "the translations lie in the block");
    // Keeps whole pairs of WORDs only: 10 bytes give 4 WORDs, and the last 2 bytes are dropped.
    std::vector<WORD> translations(length / 4 * 2);
    if (!translations.empty()) std::memcpy(translations.data(), value, translations.size() * 2);
    // At most four translations are tried, which bounds the work on a large table.
    for (size_t i = 0; i + 1 < translations.size() && i < 8; i += 2) {
        char path[96];
        for (const char* name : kStringNames) {
            // The pair 0x0409, 0x04B0 gives "\StringFileInfo\040904b0\CompanyName"; the lower-case
            // digits still match because keys are compared without case.
            std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", translations[i], translations[i + 1],
                          name);
            // An empty ANSI value points at a static character outside the block, hence the
            // separate case for length 1.
            if (VerQueryValueA(block.data(), path, &value, &length))
                Check((length == 1 && *static_cast<char*>(value) == '\0') ||
                          (static_cast<unsigned char*>(value) >= block.data() &&
                           static_cast<unsigned char*>(value) + length <= block.data() + block.size()),
                      "an ANSI value is empty or lies in the block");
            // The path is widened unit by unit, which is enough because the formatted text is
            // ASCII. The wide result is ignored: this call only exercises the lookup.
            std::u16string wide(path, path + std::strlen(path));
            (void)VerQueryValueW(block.data(), reinterpret_cast<LPCWSTR>(wide.c_str()), &value, &length);
        }
    }
}

void ReadVersion(const uint8_t* data, size_t size) {
    platform::resources::CallerBlock caller = platform::resources::BuildCallerBlock(data, size);
    QueryBlock(caller.block);
    // Half of the block usually cuts the tree itself: a 100-byte tree makes a 184-byte block,
    // whose truncated copy has 92 bytes and a root length of 92.
    if (!caller.block.empty()) QueryBlock(caller.Truncated(caller.block.size() / 2));
}

void ReadDialog(const uint8_t* data, size_t size) {
    auto parsed = platform::user::dialog::ParseTemplate(data, size);
    if (!parsed) return;
    for (const auto& item : parsed->items) {
        if (!item.creationData) continue;
        // The two bytes of the count must be in the template before they are read; the count is
        // then measured from its own first byte.
        Check(item.creationData >= data && item.creationData + 2 <= data + size, "creation data in the template");
        WORD bytes = static_cast<WORD>(item.creationData[0] | (item.creationData[1] << 8));
        Check(item.creationData + bytes <= data + size, "creation data ends in the template");
    }
}

void WalkMenu(HMENU menu, int depth) {
    Check(depth < 64, "menus nest as deep as the reader allows");
    int count = GetMenuItemCount(menu);
    // A count of -1, which GetMenuItemCount returns on failure, runs no iterations.
    for (int i = 0; i < count; ++i) {
        char text[64];
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        if (info.hSubMenu) WalkMenu(info.hSubMenu, depth + 1);
    }
}

void ReadMenu(const uint8_t* data, size_t size) {
    // LoadMenuIndirect is told no size: it reads at most a fixed maximum.
    std::vector<uint8_t> padded(64 * 1024);
    // Input beyond 64 KiB is cut off, and shorter input is followed by zeros.
    std::memcpy(padded.data(), data, std::min(size, padded.size()));
    HMENU menu = LoadMenuIndirectA(padded.data());
    if (!menu) return;
    WalkMenu(menu, 0);
    DestroyMenu(menu);
}

void LoadImageList(const uint8_t* data, size_t size, UINT type, uint8_t param) {
    int fd = memfd_create("fuzz-image", MFD_CLOEXEC);
    Check(fd >= 0, "memory file");
    size_t written = 0;
    while (written < size) {
        ssize_t n = write(fd, data + written, size - written);
        Check(n > 0, "memory file written");
        written += static_cast<size_t>(n);
    }
    // Opening this path gives a new file position at the start, so the descriptor needs no rewind
    // after writing. It must stay open until the load is done.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    // Bitmaps are cut into images 1 to 32 pixels wide; icons and cursors ask for 16 or pass 0.
    const int cx = type == IMAGE_BITMAP ? 1 + (param & 0x1F) : (param & 1) ? 16 : 0;
    const COLORREF mask = (param & 0x80) ? RGB(255, 0, 255) : CLR_NONE;
    HIMAGELIST list = ImageList_LoadImageA(nullptr, path.c_str(), cx, 1, mask, type, LR_LOADFROMFILE);
    if (list) {
        int count = ImageList_GetImageCount(list);
        Check(count >= 1, "a loaded image list holds an image");
        int w = 0, h = 0;
        Check(ImageList_GetIconSize(list, &w, &h) && w > 0 && h > 0, "a loaded image list has a size");
        ImageList_Destroy(list);
    }
    close(fd);
}

}  // namespace resources_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace resources_fuzz;
    // Two bytes are the least that leave the reader something after the kind byte.
    if (size < 2 || size > (1 << 20)) return 0;
    // A first byte of 21 gives kind 3 and parameter 3, which is a bitmap cut into images 4 pixels
    // wide.
    const uint8_t kind = data[0] % 6;
    const uint8_t param = static_cast<uint8_t>(data[0] / 6);
    ++data, --size;
    switch (kind) {
    case 0: ReadVersion(data, size); break;
    case 1: ReadDialog(data, size); break;
    case 2: ReadMenu(data, size); break;
    case 3: LoadImageList(data, size, IMAGE_BITMAP, param); break;
    case 4: LoadImageList(data, size, IMAGE_ICON, param); break;
    default: LoadImageList(data, size, IMAGE_CURSOR, param); break;
    }
    return 0;
}
