// Reading picture files, and the screen resolution.
#include "PictureFile.h"

namespace picture_file {

bool ReadWhole(const char* path, std::vector<BYTE>& bytes) {
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
    try {
        const ULONGLONG length = file.GetLength();
        if (length > kMaxBytes) return false;
        bytes.resize((size_t)length);
        if (length && file.Read(bytes.data(), (UINT)length) != length) return false;
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
    return true;
}

CSize ScreenPixelsPerInch() {
    HDC screen = ::GetDC(nullptr);
    const int x = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
    const int y = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ::ReleaseDC(nullptr, screen);
    return CSize(x > 0 ? x : 96, y > 0 ? y : 96);
}

}  // namespace picture_file
