// LoadBitmap: a module's RT_BITMAP resource (a packed DIB) as a
// device-dependent bitmap.
#include <platform/gdi/Bitmap.h>
#include <platform/resources/resources.h>
#include <winbase.h>

using namespace platform::gdi;

namespace {

// The system bitmaps (OBM_*) are numbered from 32734 up; this platform has
// none, so asking for one answers as for any missing resource.
constexpr ULONG_PTR kFirstSystemBitmap = 32734;

HBITMAP FromResource(HMODULE module, HRSRC resource) {
    if (resource == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HGLOBAL loaded = LoadResource(module, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    DWORD size = SizeofResource(module, resource);
    if (data == nullptr || size == 0) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto bitmap = BitmapFromPackedDib(data, size);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return InsertGdiObjectAs<HBITMAP>(std::move(bitmap));
}

bool IsSystemBitmap(HINSTANCE instance, const void* name) {
    ULONG_PTR id = reinterpret_cast<ULONG_PTR>(name);
    return instance == nullptr && (id >> 16) == 0 && id >= kFirstSystemBitmap;
}

}  // namespace

extern "C" HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
    if (IsSystemBitmap(hInstance, lpBitmapName)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return FromResource(hInstance, FindResourceA(hInstance, lpBitmapName, RT_BITMAP));
}

extern "C" HBITMAP WINAPI LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
    if (IsSystemBitmap(hInstance, lpBitmapName)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return FromResource(hInstance, FindResourceW(hInstance, lpBitmapName, MAKEINTRESOURCEW(2)));
}
