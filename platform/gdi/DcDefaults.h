// The selections and attributes every new device context starts with.
// Internal to the GDI layer; the code that makes DCs of other kinds
// (metafile and window DCs) starts them the same way.
#pragma once
#include <platform/gdi/DeviceContext.h>

namespace platform::gdi {

// Selects BLACK_PEN, WHITE_BRUSH, SYSTEM_FONT and DEFAULT_PALETTE, and for
// a memory DC without a bitmap the stock 1x1 monochrome bitmap.  The
// attributes are those of a fresh DcState.
PLATFORM_API void SelectDefaultObjects(DeviceContext& dc);

// Puts the DC back to a new DC's state: the saved states are dropped, the
// attributes are the defaults and the default objects are selected (a
// memory DC keeps its bitmap only when `keepBitmap`).
PLATFORM_API void ResetToDefaults(DeviceContext& dc, bool keepBitmap);

}  // namespace platform::gdi
