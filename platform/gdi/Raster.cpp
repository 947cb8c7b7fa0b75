// Ternary raster operations and binary raster modes on words.
#include <platform/gdi/Raster.h>

#include "RasterOps.h"

namespace platform::gdi {

DWORD ApplyRop3(BYTE index, DWORD dst, DWORD src, DWORD pat) { return detail::Rop3(index, dst, src, pat); }

DWORD ApplyRop2(int mode, DWORD pen, DWORD dst) { return detail::Rop2(mode, pen, dst); }

}  // namespace platform::gdi
