// Moving pixels within one picture for ScrollWindowEx and ScrollDC.
// Private to platform/user.
#pragma once
#include <platform/gdi/PixelBuffer.h>
#include <platform/gdi/Region.h>

namespace platform::user::paint {

// Moves the pixels of `scroll` by (dx, dy), all regions in the picture's
// coordinates.  Only pixels whose source lies in `scroll` and `visible`
// and whose destination lies in `clip` and `visible` move.  Returns the
// destination pixels that received a moved pixel.
gdi::Region ScrollPixels(gdi::PixelBuffer& pixels, const gdi::Region& scroll, const gdi::Region& clip,
                         const gdi::Region& visible, LONG dx, LONG dy);

}  // namespace platform::user::paint
