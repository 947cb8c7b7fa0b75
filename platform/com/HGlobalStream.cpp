// Streams over global memory: CreateStreamOnHGlobal and
// GetHGlobalFromStream.  A stream and its clones share the block and its
// size; each has its own seek pointer.
#include "StreamMethods.h"

#include <platform/com/ComObject.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace {

using namespace platform::com;

// The block and the stream's logical size, shared by a stream and its clones.
struct SharedBlock {
    ~SharedBlock() {
        if (deleteOnRelease && memory) GlobalFree(memory);
    }
    std::mutex mutex;
    HGLOBAL memory = nullptr;
    ULONGLONG size = 0;
    bool deleteOnRelease = false;
};

class HGlobalStream final : public ComObject<IStream> {
public:
    explicit HGlobalStream(std::shared_ptr<SharedBlock> block) : block_(std::move(block)) {}

    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (pcbRead) *pcbRead = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> lock(block_->mutex);
        ULONG count = 0;
        if (position_ < block_->size) {
            const ULONGLONG available = block_->size - position_;
            count = static_cast<ULONG>(available < cb ? available : cb);
        }
        if (count) {
            const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(block_->memory));
            if (!bytes) return STG_E_READFAULT;
            std::memcpy(pv, bytes + position_, count);
            GlobalUnlock(block_->memory);
            position_ += count;
        }
        if (pcbRead) *pcbRead = count;
        // Reading fewer bytes than asked is not an error: the end was reached.
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (pcbWritten) *pcbWritten = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        if (cb == 0) return S_OK;
        std::lock_guard<std::mutex> lock(block_->mutex);
        const ULONGLONG end = position_ + cb;
        if (end > block_->size && !Resize(end)) return STG_E_MEDIUMFULL;
        BYTE* bytes = static_cast<BYTE*>(GlobalLock(block_->memory));
        if (!bytes) return STG_E_WRITEFAULT;
        std::memcpy(bytes + position_, pv, cb);
        GlobalUnlock(block_->memory);
        position_ = end;
        if (pcbWritten) *pcbWritten = cb;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        std::lock_guard<std::mutex> lock(block_->mutex);
        const HRESULT hr = SeekPosition(position_, block_->size, move, origin, position_);
        if (SUCCEEDED(hr) && newPosition) newPosition->QuadPart = position_;
        return hr;
    }

    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER newSize) override {
        std::lock_guard<std::mutex> lock(block_->mutex);
        return Resize(newSize.QuadPart) ? S_OK : STG_E_MEDIUMFULL;
    }

    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                     ULARGE_INTEGER* pcbWritten) override {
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
        if (!stat) return STG_E_INVALIDPOINTER;
        if (flags != STATFLAG_DEFAULT && flags != STATFLAG_NONAME) return STG_E_INVALIDFLAG;
        std::lock_guard<std::mutex> lock(block_->mutex);
        *stat = STATSTG{};
        stat->pwcsName = nullptr;  // memory streams have no name
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = block_->size;
        stat->grfMode = STGM_READWRITE;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override {
        if (!clone) return STG_E_INVALIDPOINTER;
        auto* copy = new (std::nothrow) HGlobalStream(block_);
        if (!copy) return E_OUTOFMEMORY;
        {
            std::lock_guard<std::mutex> lock(block_->mutex);
            copy->position_ = position_;
        }
        *clone = copy;
        return S_OK;
    }

    HGLOBAL Memory() const { return block_->memory; }

private:
    ~HGlobalStream() override = default;

    // Called with the block's mutex held.
    bool Resize(ULONGLONG size) {
        if (size > 0x7FFFFFFFull) return false;  // a global block's size is 32-bit for the program
        const SIZE_T have = GlobalSize(block_->memory);
        if (size > have) {
            // Grow geometrically so that many small writes stay cheap.
            SIZE_T want = have < 4096 ? 4096 : have;
            while (want < size) want *= 2;
            HGLOBAL grown = GlobalReAlloc(block_->memory, want, GMEM_MOVEABLE);
            if (!grown) grown = GlobalReAlloc(block_->memory, static_cast<SIZE_T>(size), GMEM_MOVEABLE);
            if (!grown) return false;
            block_->memory = grown;
        }
        block_->size = size;
        return true;
    }

    std::shared_ptr<SharedBlock> block_;
    ULONGLONG position_ = 0;
};

}  // namespace

extern "C" HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm) {
    if (!ppstm) return E_INVALIDARG;
    *ppstm = nullptr;
    auto block = std::make_shared<SharedBlock>();
    if (hGlobal) {
        if (GlobalFlags(hGlobal) == GMEM_INVALID_HANDLE) return E_INVALIDARG;
        block->memory = hGlobal;
        block->size = GlobalSize(hGlobal);
    } else {
        block->memory = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (!block->memory) return E_OUTOFMEMORY;
    }
    block->deleteOnRelease = fDeleteOnRelease != FALSE;
    auto* stream = new (std::nothrow) HGlobalStream(std::move(block));
    if (!stream) return E_OUTOFMEMORY;
    *ppstm = stream;
    return S_OK;
}

extern "C" HRESULT WINAPI GetHGlobalFromStream(LPSTREAM pstm, HGLOBAL* phglobal) {
    if (!phglobal) return E_INVALIDARG;
    *phglobal = nullptr;
    auto* stream = dynamic_cast<HGlobalStream*>(pstm);
    if (!stream) return E_INVALIDARG;
    *phglobal = stream->Memory();
    return S_OK;
}
