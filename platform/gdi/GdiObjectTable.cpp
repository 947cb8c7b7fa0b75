// The GDI object table and the functions that work on any GDI object:
// DeleteObject, GetObjectType and GetObject.
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/GdiObject.h>
#include <winbase.h>

#include <platform/HandleMap.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace platform::gdi {
namespace {

// GDI handles count up from their own base so that they never collide with
// kernel handles, which makes a handle passed to the wrong family fail
// cleanly instead of naming an unrelated object.
using GdiObjectTable = platform::HandleMap<GdiObject, 0x40000>;

GdiObjectTable& Table() {
    static GdiObjectTable* table = new GdiObjectTable;  // outlives every static destructor
    return *table;
}

// How many handles have left the table.  A handle found while the count
// stays the same still names the same object, so each thread keeps the
// objects it looked up last and finds them again without the table's lock.
std::atomic<std::uint64_t> g_removals{0};

struct RecentLookup {
    HGDIOBJ handle = nullptr;
    std::uint64_t removals = 0;
    // Weak: a deleted object goes away when the table lets it go, not when
    // this slot is next overwritten.
    std::weak_ptr<GdiObject> object;
};

// Handles are multiples of 4, so the bits above the lowest two pick the
// slot: a DC and the few fonts and brushes selected into it in turn each
// keep their own.
constexpr std::size_t kRecentLookups = 16;

// Set when the thread's slots are destroyed at its end: the destructors of
// other thread-local objects that run after theirs (a message queue closing
// its windows) still look handles up, then straight in the table.
thread_local bool t_recentGone = false;

struct RecentLookups {
    std::array<RecentLookup, kRecentLookups> slots;
    ~RecentLookups() { t_recentGone = true; }
};

RecentLookup* RecentSlot(HGDIOBJ handle) {
    if (t_recentGone) return nullptr;
    thread_local RecentLookups recent;
    return &recent.slots[(reinterpret_cast<std::uintptr_t>(handle) >> 2) % kRecentLookups];
}

}  // namespace

HGDIOBJ InsertGdiObject(std::shared_ptr<GdiObject> object) { return static_cast<HGDIOBJ>(Table().Insert(std::move(object))); }

std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle) {
    if (handle == nullptr) return nullptr;
    RecentLookup* slot = RecentSlot(handle);
    if (!slot) return Table().Lookup(handle);
    // Read before the table: a removal after this read makes the slot's
    // count stale, so the slot is never trusted past a removal.
    const std::uint64_t removals = g_removals.load(std::memory_order_acquire);
    if (slot->handle == handle && slot->removals == removals)
        if (auto object = slot->object.lock()) return object;
    auto object = Table().Lookup(handle);
    if (object) {
        slot->handle = handle;
        slot->removals = removals;
        slot->object = object;
    }
    return object;
}

bool RemoveGdiObject(HGDIOBJ handle) {
    if (handle == nullptr) return false;
    auto object = Table().Remove(handle);
    if (!object) return false;
    g_removals.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

}  // namespace platform::gdi

using namespace platform::gdi;

// Deleting a stock object succeeds and does nothing; an object still
// selected into a device context is not deleted and the call fails; an icon
// or cursor is refused.
extern "C" BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    auto object = LookupGdiObject(ho);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Icons and cursors share the table but are not GDI objects: they go
    // with DestroyIcon and DestroyCursor.
    if (object->ObjectType() == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Device contexts go with DeleteDC.
    switch (object->ObjectType()) {
    case OBJ_DC:
    case OBJ_MEMDC:
    case OBJ_METADC:
    case OBJ_ENHMETADC:
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    default:
        break;
    }
    if (object->IsStock()) return TRUE;
    if (object->selections > 0) return FALSE;
    // A metafile being recorded may hold the object in its handle table.
    NotifyMetafileDCsOfDeletion(ho);
    RemoveGdiObject(ho);
    return TRUE;
}

extern "C" DWORD WINAPI GetObjectType(HGDIOBJ h) {
    auto object = LookupGdiObject(h);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return object->ObjectType();
}

extern "C" int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
    auto object = LookupGdiObject(h);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (pv != nullptr && c <= 0) return 0;
    return object->Describe(pv ? c : 0, pv);
}

extern "C" int WINAPI GetObjectW(HANDLE h, int c, LPVOID pv) {
    auto object = LookupGdiObject(h);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (pv != nullptr && c <= 0) return 0;
    return object->DescribeW(pv ? c : 0, pv);
}
