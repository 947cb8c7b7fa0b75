// Reading picture files.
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

}  // namespace picture_file
