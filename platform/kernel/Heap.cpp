// Heaps: HeapCreate, HeapDestroy, GetProcessHeap and the allocation calls.
// Each heap knows its blocks, so that a foreign pointer is refused instead
// of corrupting memory, and HeapDestroy frees what is left.
#include <platform/kernel/memory.h>
#include <winbase.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>

namespace {

class Heap {
public:
    Heap(DWORD options, SIZE_T maximum) : options_(options), maximum_(maximum) {}
    ~Heap() {
        for (auto& [pointer, size] : blocks_) std::free(pointer);
    }

    LPVOID Allocate(DWORD flags, SIZE_T bytes) {
        std::lock_guard lock(mutex_);
        if (!Fits(0, bytes)) return Failed(flags);
        void* p = (flags & HEAP_ZERO_MEMORY) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
        if (!p) return Failed(flags);
        blocks_.emplace(p, bytes);
        used_ += bytes;
        return p;
    }

    LPVOID Reallocate(DWORD flags, LPVOID pointer, SIZE_T bytes) {
        std::lock_guard lock(mutex_);
        auto it = blocks_.find(pointer);
        if (it == blocks_.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const SIZE_T oldSize = it->second;
        if (!Fits(oldSize, bytes)) return Failed(flags);
        void* p = pointer;
        if (bytes > malloc_usable_size(pointer)) {
            if (flags & HEAP_REALLOC_IN_PLACE_ONLY) return Failed(flags);
            p = std::realloc(pointer, bytes);
            if (!p) return Failed(flags);
        }
        if ((flags & HEAP_ZERO_MEMORY) && bytes > oldSize) std::memset(static_cast<char*>(p) + oldSize, 0, bytes - oldSize);
        if (p != pointer) {
            blocks_.erase(it);
            blocks_.emplace(p, bytes);
        } else {
            it->second = bytes;
        }
        used_ = used_ - oldSize + bytes;
        return p;
    }

    bool Free(LPVOID pointer) {
        std::lock_guard lock(mutex_);
        auto it = blocks_.find(pointer);
        if (it == blocks_.end()) return false;
        used_ -= it->second;
        blocks_.erase(it);
        std::free(pointer);
        return true;
    }

    bool Size(LPCVOID pointer, SIZE_T& size) {
        std::lock_guard lock(mutex_);
        auto it = blocks_.find(const_cast<LPVOID>(pointer));
        if (it == blocks_.end()) return false;
        size = it->second;
        return true;
    }

private:
    // A heap created with a maximum size does not grow past it.
    bool Fits(SIZE_T releasing, SIZE_T bytes) const {
        return maximum_ == 0 || (bytes <= maximum_ && used_ - releasing <= maximum_ - bytes);
    }
    LPVOID Failed(DWORD flags) const {
        if ((flags | options_) & HEAP_GENERATE_EXCEPTIONS) throw std::bad_alloc();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }

    std::mutex mutex_;
    DWORD options_;
    SIZE_T maximum_;
    SIZE_T used_ = 0;
    std::unordered_map<void*, SIZE_T> blocks_;
};

class HeapRegistry {
public:
    static HeapRegistry& Instance() {
        static HeapRegistry* registry = new HeapRegistry;  // outlives every static destructor
        return *registry;
    }
    Heap* ProcessHeap() { return processHeap_; }
    HANDLE Create(DWORD options, SIZE_T maximum) {
        auto* heap = new Heap(options, maximum);
        std::lock_guard lock(mutex_);
        heaps_.insert(heap);
        return heap;
    }
    // The heap named by a handle, or null with ERROR_INVALID_HANDLE.
    Heap* Find(HANDLE handle) {
        std::lock_guard lock(mutex_);
        if (heaps_.count(static_cast<Heap*>(handle))) return static_cast<Heap*>(handle);
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    bool Destroy(HANDLE handle) {
        Heap* heap = static_cast<Heap*>(handle);
        {
            std::lock_guard lock(mutex_);
            if (heap == processHeap_ || !heaps_.erase(heap)) return false;
        }
        delete heap;
        return true;
    }

private:
    HeapRegistry() : processHeap_(new Heap(0, 0)) { heaps_.insert(processHeap_); }
    std::mutex mutex_;
    std::unordered_set<Heap*> heaps_;
    Heap* processHeap_;
};

}  // namespace

extern "C" HANDLE WINAPI HeapCreate(DWORD flOptions, SIZE_T dwInitialSize, SIZE_T dwMaximumSize) {
    if (dwMaximumSize != 0 && dwInitialSize > dwMaximumSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return HeapRegistry::Instance().Create(flOptions, dwMaximumSize);
}

extern "C" BOOL WINAPI HeapDestroy(HANDLE hHeap) {
    if (!HeapRegistry::Instance().Destroy(hHeap)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

extern "C" HANDLE WINAPI GetProcessHeap() { return HeapRegistry::Instance().ProcessHeap(); }

extern "C" LPVOID WINAPI HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes) {
    Heap* heap = HeapRegistry::Instance().Find(hHeap);
    return heap ? heap->Allocate(dwFlags, dwBytes) : nullptr;
}

extern "C" LPVOID WINAPI HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes) {
    Heap* heap = HeapRegistry::Instance().Find(hHeap);
    return heap ? heap->Reallocate(dwFlags, lpMem, dwBytes) : nullptr;
}

extern "C" BOOL WINAPI HeapFree(HANDLE hHeap, DWORD, LPVOID lpMem) {
    Heap* heap = HeapRegistry::Instance().Find(hHeap);
    if (!heap) return FALSE;
    if (!lpMem) return TRUE;
    if (!heap->Free(lpMem)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

extern "C" SIZE_T WINAPI HeapSize(HANDLE hHeap, DWORD, LPCVOID lpMem) {
    Heap* heap = HeapRegistry::Instance().Find(hHeap);
    SIZE_T size = 0;
    if (!heap) return static_cast<SIZE_T>(-1);
    if (!heap->Size(lpMem, size)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return static_cast<SIZE_T>(-1);
    }
    return size;
}

extern "C" BOOL WINAPI HeapValidate(HANDLE hHeap, DWORD, LPCVOID lpMem) {
    Heap* heap = HeapRegistry::Instance().Find(hHeap);
    if (!heap) return FALSE;
    SIZE_T size;
    return !lpMem || heap->Size(lpMem, size);
}
