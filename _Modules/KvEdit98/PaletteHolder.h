// CPaletteHolder: hands a palette to the control's Palette property.  The
// control takes a picture, so the palette travels as a 1 x 1 bitmap
// picture that carries a copy of it.
#pragma once
#include <afxctl.h>

class AFX_EXT_CLASS CPaletteHolder : public CPictureHolder {
public:
    CPaletteHolder();
    // The copy refers to the same picture and takes its own reference.
    CPaletteHolder(const CPaletteHolder& other);
    CPaletteHolder& operator=(const CPaletteHolder& other);
    ~CPaletteHolder();

    // Makes the held picture a 1 x 1 screen bitmap with a copy of every
    // entry of the source palette; FALSE when there is no source or the
    // picture could not be made (the held picture then stays as it was).
    BOOL CopyFrom(CPalette* pSource);
};
