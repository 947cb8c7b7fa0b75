// One image of a list prepared for drawing: the ILD_* style, the
// background and blend colours and the drawing state applied, giving a
// premultiplied 32-bpp picture.  Private to the image-list sources.
#pragma once
#include "ImageListStore.h"

namespace platform::comctl {

struct ComposeRequest {
    int index = 0;
    int xBitmap = 0;  // the part of the image, clipped to it
    int yBitmap = 0;
    int cx = 0;
    int cy = 0;
    COLORREF background = CLR_NONE;  // resolved: CLR_NONE or a colour
    COLORREF blendColor = CLR_NONE;  // resolved: CLR_NONE blends with the destination
    UINT style = ILD_NORMAL;
    DWORD state = ILS_NORMAL;
    BYTE constantAlpha = 255;  // ILS_ALPHA
};

enum class Coverage {
    Opaque,   // every alpha is 255
    Binary,   // alphas are 0 or 255: a mask blit
    Partial,  // anything else: an alpha blend
};

struct ComposedImage {
    platform::gdi::OwnedPixels pixels;  // 32 bpp, top-down, premultiplied, alpha in the top byte
    Coverage coverage = Coverage::Opaque;
};

// False when the request names no image or an empty part.
bool ComposeImage(ImageList& list, const ComposeRequest& request, ComposedImage& out);

}  // namespace platform::comctl
