// Streams over global memory: CreateStreamOnHGlobal and
// GetHGlobalFromStream.  A stream and its clones share the block and its
// size; each has its own seek pointer.
#include "GlobalBlock.h"
#include "StreamMethods.h"

#include <platform/com/ComObject.h>

#include <new>

namespace {

using namespace platform::com;

// A seek pointer over a shared GlobalBlock. Calls that use the pointer take the block's mutex, not
// one of their own, so that streams cloned from each other see whole reads, writes and size
// changes.
class HGlobalStream final : public ComObject<IStream> {
public:
    explicit HGlobalStream(std::shared_ptr<GlobalBlock> block) : block_(std::move(block)) {}

    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        // The count is cleared before any check, so a caller sees 0 on the early error return. A
        // null buffer is accepted when no bytes are asked for.
        if (pcbRead) *pcbRead = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> lock(block_->Mutex());
        ULONG count = 0;
        const HRESULT hr = block_->ReadAt(position_, pv, cb, count);
        // Moves by what was read, not by what was asked: if ReadAt reports 2 of 5 bytes at
        // position 8, the next read starts at 10.
        position_ += count;
        if (pcbRead) *pcbRead = count;
        // Reading fewer bytes than asked is not an error: the end was reached.
        return hr;
    }

    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (pcbWritten) *pcbWritten = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> lock(block_->Mutex());
        const HRESULT hr = block_->WriteAt(position_, pv, cb);
        // A failed write leaves the seek pointer where it was and the reported count at 0.
        if (FAILED(hr)) return hr;
        position_ += cb;
        if (pcbWritten) *pcbWritten = cb;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        // The lock keeps the size steady while the new position is worked out from it, since a
        // clone may be resizing the block.
        std::lock_guard<std::mutex> lock(block_->Mutex());
        const HRESULT hr = SeekPosition(position_, block_->Size(), move, origin, position_);
        if (SUCCEEDED(hr) && newPosition) newPosition->QuadPart = position_;
        return hr;
    }

    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER newSize) override {
        std::lock_guard<std::mutex> lock(block_->Mutex());
        // Leaves `position_` alone, here and in the clones, so after shrinking a seek pointer may
        // lie beyond the end.
        return block_->Resize(newSize.QuadPart) ? S_OK : STG_E_MEDIUMFULL;
    }

    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                     ULARGE_INTEGER* pcbWritten) override {
        // Called without the lock: the mutex is not recursive, and a Read or Write on this stream,
        // or on a target sharing its block, takes it again.
        return CopyStream(*this, target, cb, pcbRead, pcbWritten);
    }

    // Memory streams are never transacted: commit has nothing to do and
    // revert nothing to undo.
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }

    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override {
        const HRESULT hr = StatGlobalBlock(*block_, STGTY_STREAM, stat, flags);
        // Set here because a stream has an access mode to report; LockBytesOnHGlobal passes on the
        // shared result without one.
        if (SUCCEEDED(hr)) stat->grfMode = STGM_READWRITE;
        return hr;
    }

    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override {
        if (!clone) return STG_E_INVALIDPOINTER;
        auto* copy = new (std::nothrow) HGlobalStream(block_);
        if (!copy) return E_OUTOFMEMORY;
        {
            // Guards the read of this stream's position against a concurrent Read or Seek. From
            // here the two positions move independently, while the data stays common.
            std::lock_guard<std::mutex> lock(block_->Mutex());
            copy->position_ = position_;
        }
        *clone = copy;
        return S_OK;
    }

    // Lends the block without a share in its ownership; the reference is good only while some
    // stream still holds the block.
    GlobalBlock& Block() { return *block_; }

private:
    ~HGlobalStream() override = default;

    std::shared_ptr<GlobalBlock> block_;
    ULONGLONG position_ = 0;
};

}  // namespace

extern "C" HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm) {
    return NewOnGlobalBlock<HGlobalStream>(hGlobal, fDeleteOnRelease, ppstm);
}

extern "C" HRESULT WINAPI GetHGlobalFromStream(LPSTREAM pstm, HGLOBAL* phglobal) {
    return GlobalOfBlock<HGlobalStream>(pstm, phglobal);
}
