// Byte arrays over global memory: CreateILockBytesOnHGlobal and
// GetHGlobalFromILockBytes.  The array's size is its own; the block grows
// geometrically underneath it, so that a compound file written a sector at a
// time does not reallocate for every sector.
#include <coml2api.h>
#include <platform/com/ComObject.h>

#include <cstring>
#include <mutex>
#include <new>

namespace {

using platform::com::ComObject;

class LockBytesOnHGlobal final : public ComObject<ILockBytes> {
public:
    LockBytesOnHGlobal(HGLOBAL memory, ULONGLONG size, bool deleteOnRelease)
        : memory_(memory), size_(size), deleteOnRelease_(deleteOnRelease) {}

    HRESULT STDMETHODCALLTYPE ReadAt(ULARGE_INTEGER offset, void* pv, ULONG cb, ULONG* pcbRead) override {
        if (pcbRead) *pcbRead = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> lock(mutex_);
        ULONG count = 0;
        if (offset.QuadPart < size_) {
            const ULONGLONG available = size_ - offset.QuadPart;
            count = static_cast<ULONG>(available < cb ? available : cb);
        }
        if (count) {
            const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(memory_));
            if (!bytes) return STG_E_READFAULT;
            std::memcpy(pv, bytes + offset.QuadPart, count);
            GlobalUnlock(memory_);
        }
        if (pcbRead) *pcbRead = count;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE WriteAt(ULARGE_INTEGER offset, const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (pcbWritten) *pcbWritten = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        if (cb == 0) return S_OK;
        std::lock_guard<std::mutex> lock(mutex_);
        const ULONGLONG end = offset.QuadPart + cb;
        if (end < offset.QuadPart) return STG_E_MEDIUMFULL;
        if (end > size_ && !Resize(end)) return STG_E_MEDIUMFULL;
        BYTE* bytes = static_cast<BYTE*>(GlobalLock(memory_));
        if (!bytes) return STG_E_WRITEFAULT;
        std::memcpy(bytes + offset.QuadPart, pv, cb);
        GlobalUnlock(memory_);
        if (pcbWritten) *pcbWritten = cb;
        return S_OK;
    }

    // Memory needs no flushing.
    HRESULT STDMETHODCALLTYPE Flush() override { return S_OK; }

    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER cb) override {
        std::lock_guard<std::mutex> lock(mutex_);
        return Resize(cb.QuadPart) ? S_OK : STG_E_MEDIUMFULL;
    }

    // Global memory belongs to one process; there is nobody to lock against.
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }

    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override {
        if (!stat) return STG_E_INVALIDPOINTER;
        if (flags != STATFLAG_DEFAULT && flags != STATFLAG_NONAME) return STG_E_INVALIDFLAG;
        std::lock_guard<std::mutex> lock(mutex_);
        *stat = STATSTG{};
        stat->pwcsName = nullptr;  // memory has no name
        stat->type = STGTY_LOCKBYTES;
        stat->cbSize.QuadPart = size_;
        return S_OK;
    }

    HGLOBAL Memory() const { return memory_; }

private:
    ~LockBytesOnHGlobal() override {
        if (deleteOnRelease_ && memory_) GlobalFree(memory_);
    }

    // Called with the mutex held.
    bool Resize(ULONGLONG size) {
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

    std::mutex mutex_;
    HGLOBAL memory_;
    ULONGLONG size_;
    bool deleteOnRelease_;
};

}  // namespace

extern "C" HRESULT WINAPI CreateILockBytesOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPLOCKBYTES* pplkbyt) {
    if (!pplkbyt) return E_INVALIDARG;
    *pplkbyt = nullptr;
    HGLOBAL memory = hGlobal;
    ULONGLONG size = 0;
    if (memory) {
        if (GlobalFlags(memory) == GMEM_INVALID_HANDLE) return E_INVALIDARG;
        size = GlobalSize(memory);
    } else {
        memory = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (!memory) return E_OUTOFMEMORY;
    }
    auto* bytes = new (std::nothrow) LockBytesOnHGlobal(memory, size, fDeleteOnRelease != FALSE);
    if (!bytes) {
        if (!hGlobal) GlobalFree(memory);
        return E_OUTOFMEMORY;
    }
    *pplkbyt = bytes;
    return S_OK;
}

extern "C" HRESULT WINAPI GetHGlobalFromILockBytes(LPLOCKBYTES plkbyt, HGLOBAL* phglobal) {
    if (!phglobal) return E_INVALIDARG;
    *phglobal = nullptr;
    auto* bytes = dynamic_cast<LockBytesOnHGlobal*>(plkbyt);
    if (!bytes) return E_INVALIDARG;
    *phglobal = bytes->Memory();
    return S_OK;
}
