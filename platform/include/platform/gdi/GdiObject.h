// The table of GDI object handles (pens, brushes, fonts, bitmaps, regions,
// palettes, metafiles, device contexts) shared by every part of the GDI
// layer.  Internal to the platform layer.
#pragma once
#include <memory>
#include <typeinfo>
#include <wingdi.h>

namespace platform::gdi {

// Base of everything an HGDIOBJ (or HDC, HENHMETAFILE, ...) can name.
class GdiObject {
public:
    virtual ~GdiObject() = default;

    // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION, OBJ_PAL, OBJ_DC,
    // OBJ_MEMDC, OBJ_METADC, OBJ_ENHMETADC, OBJ_METAFILE, OBJ_ENHMETAFILE, ...
    virtual DWORD ObjectType() const = 0;

    // GetObject: copies the object's description (LOGPEN, LOGBRUSH,
    // LOGFONTA, BITMAP or DIBSECTION, the palette's entry count) into
    // `buffer` of `size` bytes, or returns the size needed when `buffer` is
    // null.  Returns 0 for objects that have no description.
    virtual int Describe(int size, void* buffer) const {
        (void)size;
        (void)buffer;
        return 0;
    }
    virtual int DescribeW(int size, void* buffer) const { return Describe(size, buffer); }

    // Stock objects are never deleted.
    bool IsStock() const { return stock_; }
    void MarkStock() { stock_ = true; }

    // How many device contexts have the object selected; a selected object
    // cannot be deleted.
    int selections = 0;

private:
    bool stock_ = false;
};

// Puts `object` in the table and returns its handle (never NULL).
PLATFORM_API HGDIOBJ InsertGdiObject(std::shared_ptr<GdiObject> object);
// The object a handle names, or null.
PLATFORM_API std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle);
// Takes a handle out of the table; false when it names nothing.
PLATFORM_API bool RemoveGdiObject(HGDIOBJ handle);

// The object as a T, or null when it is none.  An object of exactly that
// class (the usual case) is taken by one type comparison; only classes
// derived from T go through dynamic_cast.
template <class T>
std::shared_ptr<T> GdiObjectAs(std::shared_ptr<GdiObject> object) {
    GdiObject* raw = object.get();
    if (!raw) return nullptr;
    if (typeid(*raw) == typeid(T)) return std::shared_ptr<T>(std::move(object), static_cast<T*>(raw));
    T* cast = dynamic_cast<T*>(raw);
    if (!cast) return nullptr;
    return std::shared_ptr<T>(std::move(object), cast);
}

template <class T>
std::shared_ptr<T> LookupGdiObjectAs(HGDIOBJ handle) {
    return GdiObjectAs<T>(LookupGdiObject(handle));
}

template <class Handle, class T>
Handle InsertGdiObjectAs(std::shared_ptr<T> object) {
    return static_cast<Handle>(InsertGdiObject(std::move(object)));
}

}  // namespace platform::gdi
