// Byte arrays over global memory: CreateILockBytesOnHGlobal and
// GetHGlobalFromILockBytes.  The array's size is its own, kept by the
// block (see GlobalBlock.h).
#include "GlobalBlock.h"

#include <coml2api.h>
#include <platform/com/ComObject.h>

namespace {

using namespace platform::com;

// Keeps no position: each call names its offset, and the GlobalBlock does the work under its own
// mutex. That mutex belongs to the block, so whatever shares the block is serialised with this
// array.
class LockBytesOnHGlobal final : public ComObject<ILockBytes> {
public:
    explicit LockBytesOnHGlobal(std::shared_ptr<GlobalBlock> block) : block_(std::move(block)) {}

    HRESULT STDMETHODCALLTYPE ReadAt(ULARGE_INTEGER offset, void* pv, ULONG cb, ULONG* pcbRead) override {
        if (pcbRead) *pcbRead = 0;
        // A null buffer is an error only when bytes are requested; the count has already been
        // cleared by then.
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> lock(block_->Mutex());
        ULONG count = 0;
        const HRESULT hr = block_->ReadAt(offset.QuadPart, pv, cb, count);
        // Passed on even when the read failed, so the caller learns how many bytes ReadAt
        // reported.
        if (pcbRead) *pcbRead = count;
        return hr;
    }

    HRESULT STDMETHODCALLTYPE WriteAt(ULARGE_INTEGER offset, const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (pcbWritten) *pcbWritten = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> lock(block_->Mutex());
        const HRESULT hr = block_->WriteAt(offset.QuadPart, pv, cb);
        // A write counts in full or not at all: on failure the caller keeps the 0 stored at the
        // start.
        if (SUCCEEDED(hr) && pcbWritten) *pcbWritten = cb;
        return hr;
    }

    // Memory needs no flushing.
    HRESULT STDMETHODCALLTYPE Flush() override { return S_OK; }

    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER cb) override {
        std::lock_guard<std::mutex> lock(block_->Mutex());
        // A false result from the block is reported as a full medium, the storage code for running
        // out of room.
        return block_->Resize(cb.QuadPart) ? S_OK : STG_E_MEDIUMFULL;
    }

    // Global memory belongs to one process; there is nobody to lock against.
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }

    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override {
        return StatGlobalBlock(*block_, STGTY_LOCKBYTES, stat, flags);
    }

    // Gives access without ownership; the array must outlive the use of the reference.
    GlobalBlock& Block() { return *block_; }

private:
    // Private, so outside code cannot delete the array directly. Destruction drops its share of
    // the block, which lives on if another holder remains.
    ~LockBytesOnHGlobal() override = default;

    std::shared_ptr<GlobalBlock> block_;
};

}  // namespace

extern "C" HRESULT WINAPI CreateILockBytesOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPLOCKBYTES* pplkbyt) {
    return NewOnGlobalBlock<LockBytesOnHGlobal>(hGlobal, fDeleteOnRelease, pplkbyt);
}

extern "C" HRESULT WINAPI GetHGlobalFromILockBytes(LPLOCKBYTES plkbyt, HGLOBAL* phglobal) {
    return GlobalOfBlock<LockBytesOnHGlobal>(plkbyt, phglobal);
}
