// An open compound file and the checks shared by its storage objects.
#include "StorageFile.h"
#include "StorageTaskMemory.h"

#include <platform/kernel/files.h>

namespace platform::com {

StorageFile::StorageFile(ILockBytes* bytes, ElementPtr tree, ImageExtent extent)
    : bytes_(bytes), tree_(std::move(tree)), extent_(extent) {
    bytes_->AddRef();
}

StorageFile::~StorageFile() {
    Flush();
    bytes_->Release();
    if (!deletePath_.empty()) DeleteFileW(deletePath_.c_str());
}

HRESULT StorageFile::Flush() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!dirty_) return S_OK;
    // A file about to be deleted need not be written.
    if (!deletePath_.empty()) return S_OK;
    const HRESULT hr = WriteCompoundFile(bytes_, *tree_, extent_);
    if (SUCCEEDED(hr)) dirty_ = false;
    return hr;
}

HRESULT StorageFile::Replace(const StorageElement& root) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (deletePath_.empty()) {
        const HRESULT hr = WriteCompoundFile(bytes_, root, extent_);
        if (FAILED(hr)) return hr;
    }
    tree_->AssignContent(root);
    dirty_ = false;
    return S_OK;
}

HRESULT FillStat(const StorageElement& element, DWORD mode, DWORD flags, STATSTG* stat) {
    if (!stat) return STG_E_INVALIDPOINTER;
    if (flags != STATFLAG_DEFAULT && flags != STATFLAG_NONAME) return STG_E_INVALIDFLAG;
    *stat = STATSTG{};
    if (flags == STATFLAG_DEFAULT) {
        stat->pwcsName = TaskMemName(element.name);
        if (!stat->pwcsName) return STG_E_INSUFFICIENTMEMORY;
    }
    stat->grfMode = mode;
    if (element.kind == ElementKind::Stream) {
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = element.data.size();
    } else {
        stat->type = STGTY_STORAGE;
        stat->mtime = element.modified;
        stat->ctime = element.created;
        stat->clsid = element.clsid;
        stat->grfStateBits = element.stateBits;
    }
    return S_OK;
}

HRESULT CheckStorageMode(DWORD mode) {
    constexpr DWORD known = 3 | 0x70 | STGM_TRANSACTED | STGM_SIMPLE | STGM_PRIORITY | STGM_DELETEONRELEASE |
                            STGM_NOSCRATCH | STGM_CREATE | STGM_CONVERT | STGM_NOSNAPSHOT | STGM_DIRECT_SWMR;
    if (mode & ~known) return STG_E_INVALIDFLAG;
    if ((mode & 3) == 3) return STG_E_INVALIDFLAG;
    if ((mode & 0x70) > STGM_SHARE_DENY_NONE) return STG_E_INVALIDFLAG;
    if ((mode & STGM_CREATE) && (mode & STGM_CONVERT)) return STG_E_INVALIDFLAG;
    return S_OK;
}

}  // namespace platform::com
