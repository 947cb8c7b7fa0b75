// The picture record of a picture object: what the picture is and the
// handles that hold it.
//
// The record keeps the layout of the OLE picture description (PICTDESC),
// so that OleCreatePictureIndirect can take it as it stands: the size word,
// the type word, then the handle and the type's fourth and fifth words.
// The stored form of the record is five 32-bit words; in memory the handle
// and the palette are real pointers, which gives this platform's 24-byte
// description (size 4, type 4, handle 8, then the palette (8) or the two
// 32-bit extents).
#pragma once

#include <olectl.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>

// Picture types of the record.
constexpr uint32_t kPictNone = 0;      // no picture
constexpr uint32_t kPictDib = 1;       // a packed DIB in moveable global memory
constexpr uint32_t kPictMetafile = 2;  // a Windows metafile, extents in twips
constexpr uint32_t kPictIcon = 3;      // an icon

struct PICTREC {
    uint32_t size = sizeof(PICTDESC);  // the record's size
    uint32_t type = kPictNone;         // kPictNone .. kPictIcon
    // Type 1: the global memory handle of a packed DIB; type 2: the
    // metafile; type 3: the icon.
    union {
        HANDLE handle = nullptr;
        HGLOBAL dib;
        HMETAFILE metafile;
        HICON icon;
    };
    // Type 1: the DIB's palette or null; type 2: the horizontal and the
    // vertical extent in twips.
    union {
        HPALETTE palette = nullptr;
        struct {
            int32_t cx;
            int32_t cy;
        } extent;
    };
};

// The record goes to OleCreatePictureIndirect as a PICTDESC.
static_assert(sizeof(PICTREC) == sizeof(PICTDESC), "PICTREC keeps the PICTDESC layout");
static_assert(offsetof(PICTREC, handle) == offsetof(PICTDESC, bmp.hbitmap), "handle word");
static_assert(offsetof(PICTREC, palette) == offsetof(PICTDESC, bmp.hpal), "palette word");
static_assert(offsetof(PICTREC, extent) == offsetof(PICTDESC, wmf.xExt), "extent words");

inline PICTDESC* AsPictDesc(PICTREC* record) { return reinterpret_cast<PICTDESC*>(record); }
