// The GDI object table and the functions that work on any GDI object:
// DeleteObject, GetObjectType and GetObject.
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/GdiObject.h>
#include <winbase.h>

#include <platform/HandleMap.h>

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

}  // namespace

HGDIOBJ InsertGdiObject(std::shared_ptr<GdiObject> object) { return static_cast<HGDIOBJ>(Table().Insert(std::move(object))); }

std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle) {
    if (handle == nullptr) return nullptr;
    return Table().Lookup(handle);
}

bool RemoveGdiObject(HGDIOBJ handle) {
    if (handle == nullptr) return false;
    return Table().Remove(handle) != nullptr;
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
