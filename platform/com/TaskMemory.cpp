// The task allocator: CoTaskMemAlloc and its IMalloc.  The allocator knows
// its live blocks, so GetSize and DidAlloc answer exactly, and freeing a
// pointer it never handed out does no harm.
#include "ComInternal.h"

#include <platform/com/ComObject.h>

#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace {

class TaskAllocator final : public platform::com::ComObject<IMalloc> {
public:
    void* STDMETHODCALLTYPE Alloc(SIZE_T cb) override {
        // A zero-byte request still gets a distinct block, as the platform's does.
        void* block = std::malloc(cb ? cb : 1);
        if (!block) return nullptr;
        std::lock_guard lock(mutex_);
        blocks_[block] = cb;
        return block;
    }

    void* STDMETHODCALLTYPE Realloc(void* pv, SIZE_T cb) override {
        if (!pv) return Alloc(cb);
        if (cb == 0) {
            Free(pv);
            return nullptr;
        }
        std::lock_guard lock(mutex_);
        auto found = blocks_.find(pv);
        if (found == blocks_.end()) return nullptr;
        void* moved = std::realloc(pv, cb);
        if (!moved) return nullptr;  // the old block stays valid
        blocks_.erase(found);
        blocks_[moved] = cb;
        return moved;
    }

    void STDMETHODCALLTYPE Free(void* pv) override {
        if (!pv) return;
        {
            std::lock_guard lock(mutex_);
            if (blocks_.erase(pv) == 0) return;
        }
        std::free(pv);
    }

    SIZE_T STDMETHODCALLTYPE GetSize(void* pv) override {
        if (!pv) return static_cast<SIZE_T>(-1);
        std::lock_guard lock(mutex_);
        auto found = blocks_.find(pv);
        return found == blocks_.end() ? static_cast<SIZE_T>(-1) : found->second;
    }

    int STDMETHODCALLTYPE DidAlloc(void* pv) override {
        if (!pv) return -1;
        std::lock_guard lock(mutex_);
        return blocks_.count(pv) ? 1 : 0;
    }

    void STDMETHODCALLTYPE HeapMinimize() override {}

private:
    // The allocator lives as long as the process: its count only counts.
    void Unreferenced() override {}

    std::mutex mutex_;
    std::unordered_map<void*, SIZE_T> blocks_;
};

TaskAllocator& Allocator() {
    // Never destroyed: blocks may be freed by destructors that run at exit.
    static TaskAllocator* allocator = new TaskAllocator;
    return *allocator;
}

}  // namespace

extern "C" {

LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb) { return Allocator().Alloc(cb); }
LPVOID WINAPI CoTaskMemRealloc(LPVOID pv, SIZE_T cb) { return Allocator().Realloc(pv, cb); }
void WINAPI CoTaskMemFree(LPVOID pv) { Allocator().Free(pv); }

HRESULT WINAPI CoGetMalloc(DWORD dwMemContext, LPMALLOC* ppMalloc) {
    if (!ppMalloc) return E_INVALIDARG;
    *ppMalloc = nullptr;
    if (dwMemContext != MEMCTX_TASK) return E_INVALIDARG;
    // The caller releases the allocator when done with it, as with any
    // interface handed out.
    Allocator().AddRef();
    *ppMalloc = &Allocator();
    return S_OK;
}

}  // extern "C"
