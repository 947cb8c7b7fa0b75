// A stream inside a compound file.  Its bytes are the element's; a stream
// and its clones share them and each has its own seek pointer.  Streams are
// always direct within their storage: Commit writes the file when the stream
// is live, Revert has nothing to undo.
#include "StorageFile.h"
#include "StreamMethods.h"

#include <platform/com/ComObject.h>

#include <algorithm>
#include <new>

namespace platform::com {

namespace {

// Stream sizes are held in memory; a 32-bit program's streams stay below
// 2 GB, as the version 3 format requires.
constexpr ULONGLONG kMaxStreamSize = 0x7FFFFFFFull;

class StorageStream final : public ComObject<IStream> {
public:
    StorageStream(FilePtr file, ElementPtr element, bool live, DWORD mode)
        : file_(std::move(file)), element_(std::move(element)), live_(live), mode_(mode) {
        ++element_->openCount;
    }

    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (pcbRead) *pcbRead = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        Lock lock(file_->Mutex());
        if (element_->reverted) return STG_E_REVERTED;
        if (!CanRead(mode_)) return STG_E_ACCESSDENIED;
        const auto& data = element_->data;
        ULONG count = 0;
        if (position_ < data.size()) count = static_cast<ULONG>(std::min<ULONGLONG>(cb, data.size() - position_));
        if (count) std::memcpy(pv, data.data() + position_, count);
        position_ += count;
        if (pcbRead) *pcbRead = count;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (pcbWritten) *pcbWritten = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        Lock lock(file_->Mutex());
        if (element_->reverted) return STG_E_REVERTED;
        if (!CanWrite(mode_)) return STG_E_ACCESSDENIED;
        if (cb == 0) return S_OK;
        const ULONGLONG end = position_ + cb;
        if (end > kMaxStreamSize) return STG_E_MEDIUMFULL;
        auto& data = element_->data;
        try {
            if (end > data.size()) data.resize(static_cast<size_t>(end));
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        std::memcpy(data.data() + position_, pv, cb);
        position_ = end;
        Changed();
        if (pcbWritten) *pcbWritten = cb;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        Lock lock(file_->Mutex());
        if (element_->reverted) return STG_E_REVERTED;
        const HRESULT hr = SeekPosition(position_, element_->data.size(), move, origin, position_);
        if (SUCCEEDED(hr) && newPosition) newPosition->QuadPart = position_;
        return hr;
    }

    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override {
        Lock lock(file_->Mutex());
        if (element_->reverted) return STG_E_REVERTED;
        if (!CanWrite(mode_)) return STG_E_ACCESSDENIED;
        if (size.QuadPart > kMaxStreamSize) return STG_E_MEDIUMFULL;
        try {
            element_->data.resize(static_cast<size_t>(size.QuadPart));
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        Changed();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                     ULARGE_INTEGER* pcbWritten) override {
        return CopyStream(*this, target, cb, pcbRead, pcbWritten);
    }

    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override {
        if (flags & ~DWORD{0xF}) return STG_E_INVALIDFLAG;
        Lock lock(file_->Mutex());
        if (element_->reverted) return STG_E_REVERTED;
        return live_ ? file_->Flush() : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Revert() override {
        Lock lock(file_->Mutex());
        return element_->reverted ? STG_E_REVERTED : S_OK;
    }
    // Compound file streams support no region locks.
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }

    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override {
        Lock lock(file_->Mutex());
        if (element_->reverted) return STG_E_REVERTED;
        return FillStat(*element_, mode_, flags, stat);
    }

    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override {
        if (!clone) return STG_E_INVALIDPOINTER;
        *clone = nullptr;
        Lock lock(file_->Mutex());
        if (element_->reverted) return STG_E_REVERTED;
        auto* copy = new (std::nothrow) StorageStream(file_, element_, live_, mode_);
        if (!copy) return STG_E_INSUFFICIENTMEMORY;
        copy->position_ = position_;
        *clone = copy;
        return S_OK;
    }

private:
    using Lock = std::lock_guard<std::recursive_mutex>;

    ~StorageStream() override {
        Lock lock(file_->Mutex());
        --element_->openCount;
        if (live_ && !element_->reverted) file_->Flush();
    }

    void Changed() {
        if (live_) file_->MarkDirty();
    }

    FilePtr file_;
    ElementPtr element_;
    bool live_;
    DWORD mode_;
    ULONGLONG position_ = 0;
};

}  // namespace

HRESULT NewStorageStream(FilePtr file, ElementPtr element, bool live, DWORD mode, IStream** out) {
    auto* stream = new (std::nothrow) StorageStream(std::move(file), std::move(element), live, mode);
    if (!stream) return STG_E_INSUFFICIENTMEMORY;
    *out = stream;
    return S_OK;
}

}  // namespace platform::com
