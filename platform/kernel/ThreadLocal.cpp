// Thread-local storage slots: TlsAlloc, TlsGetValue, TlsSetValue, TlsFree.
//
// Each slot has a generation that is odd while the slot is allocated.  A
// thread keeps its values with the generation they were stored under, so a
// slot freed and allocated again reads NULL in every thread, as a new slot
// must.
#include <winbase.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

// The platform offers 1088 slots per process.
constexpr DWORD kSlotCount = 1088;

struct Slots {
    std::mutex mutex;
    std::atomic<std::uint64_t> generation[kSlotCount] = {};
};

Slots& AllSlots() {
    static Slots* slots = new Slots;  // used by threads that end during shutdown
    return *slots;
}

struct Value {
    std::uint64_t generation = 0;
    void* value = nullptr;
};
thread_local std::vector<Value> values;

bool Allocated(DWORD index, std::uint64_t& generation) {
    if (index >= kSlotCount) return false;
    generation = AllSlots().generation[index].load(std::memory_order_acquire);
    return (generation & 1) != 0;
}

}  // namespace

extern "C" DWORD WINAPI TlsAlloc() {
    auto& slots = AllSlots();
    std::lock_guard lock(slots.mutex);
    for (DWORD i = 0; i < kSlotCount; ++i) {
        if ((slots.generation[i].load() & 1) == 0) {
            slots.generation[i].fetch_add(1);
            return i;
        }
    }
    SetLastError(ERROR_NO_MORE_ITEMS);
    return TLS_OUT_OF_INDEXES;
}

extern "C" BOOL WINAPI TlsFree(DWORD dwTlsIndex) {
    auto& slots = AllSlots();
    std::lock_guard lock(slots.mutex);
    std::uint64_t generation;
    if (!Allocated(dwTlsIndex, generation)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    slots.generation[dwTlsIndex].fetch_add(1);
    return TRUE;
}

extern "C" LPVOID WINAPI TlsGetValue(DWORD dwTlsIndex) {
    std::uint64_t generation;
    if (!Allocated(dwTlsIndex, generation)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    if (dwTlsIndex >= values.size()) return nullptr;
    const Value& slot = values[dwTlsIndex];
    return slot.generation == generation ? slot.value : nullptr;
}

extern "C" BOOL WINAPI TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue) {
    std::uint64_t generation;
    if (!Allocated(dwTlsIndex, generation)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (dwTlsIndex >= values.size()) values.resize(dwTlsIndex + 1);
    values[dwTlsIndex] = {generation, lpTlsValue};
    return TRUE;
}
