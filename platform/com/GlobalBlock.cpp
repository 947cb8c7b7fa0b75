#include "GlobalBlock.h"

#include <cstring>
#include <new>

namespace platform::com {

HRESULT GlobalBlock::Open(HGLOBAL memory, bool deleteOnRelease, std::shared_ptr<GlobalBlock>& block) {
    block.reset();
    ULONGLONG size = 0;
    const bool created = memory == nullptr;
    if (created) {
        memory = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (!memory) return E_OUTOFMEMORY;
    } else {
        if (GlobalFlags(memory) == GMEM_INVALID_HANDLE) return E_INVALIDARG;
        size = GlobalSize(memory);
    }
    try {
        block = std::make_shared<GlobalBlock>(memory, size, deleteOnRelease);
    } catch (const std::bad_alloc&) {
        // Nobody has the handle of a block made here yet: it goes too.
        if (created) GlobalFree(memory);
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

GlobalBlock::~GlobalBlock() {
    if (deleteOnRelease_ && memory_) GlobalFree(memory_);
}

HRESULT GlobalBlock::ReadAt(ULONGLONG offset, void* pv, ULONG cb, ULONG& count) {
    count = 0;
    if (offset < size_) {
        const ULONGLONG available = size_ - offset;
        count = static_cast<ULONG>(available < cb ? available : cb);
    }
    if (count == 0) return S_OK;
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(memory_));
    if (!bytes) {
        count = 0;
        return STG_E_READFAULT;
    }
    std::memcpy(pv, bytes + offset, count);
    GlobalUnlock(memory_);
    return S_OK;
}

HRESULT GlobalBlock::WriteAt(ULONGLONG offset, const void* pv, ULONG cb) {
    if (cb == 0) return S_OK;
    const ULONGLONG end = offset + cb;
    if (end < offset) return STG_E_MEDIUMFULL;
    if (end > size_ && !Resize(end)) return STG_E_MEDIUMFULL;
    BYTE* bytes = static_cast<BYTE*>(GlobalLock(memory_));
    if (!bytes) return STG_E_WRITEFAULT;
    std::memcpy(bytes + offset, pv, cb);
    GlobalUnlock(memory_);
    return S_OK;
}

bool GlobalBlock::Resize(ULONGLONG size) {
    if (size > 0x7FFFFFFFull) return false;  // a global block's size is 32-bit for the program
    const SIZE_T have = GlobalSize(memory_);
    if (size > have) {
        SIZE_T want = have < 4096 ? 4096 : have;
        while (want < size) want *= 2;
        HGLOBAL grown = GlobalReAlloc(memory_, want, GMEM_MOVEABLE);
        if (!grown) grown = GlobalReAlloc(memory_, static_cast<SIZE_T>(size), GMEM_MOVEABLE);
        if (!grown) return false;
        memory_ = grown;
    }
    size_ = size;
    return true;
}

HRESULT StatGlobalBlock(GlobalBlock& block, DWORD type, STATSTG* stat, DWORD flags) {
    if (!stat) return STG_E_INVALIDPOINTER;
    if (flags != STATFLAG_DEFAULT && flags != STATFLAG_NONAME) return STG_E_INVALIDFLAG;
    std::lock_guard<std::mutex> lock(block.Mutex());
    *stat = STATSTG{};
    stat->pwcsName = nullptr;
    stat->type = type;
    stat->cbSize.QuadPart = block.Size();
    return S_OK;
}

}  // namespace platform::com
