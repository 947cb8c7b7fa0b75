// The selection and cursor of a control saved into a host's record and put
// back from it (exported for hosts that drive the control directly).
#pragma once

#include "model/Text.h"

#include <platform/export.h>

#include <cstdint>

struct IUnknown;

// The four positions a host keeps.
struct QLTCURSORREC {
    TEXTPOS selStart;
    TEXTPOS selEnd;
    TEXTPOS anchor;
    TEXTPOS cursor;
};

extern "C" {
// Copies the selection start, end, anchor and cursor of the host's control
// into the record: 1, or 0 without a control, document or record.
PLATFORM_EXPORT int32_t QLT_SAVECURSOR(IUnknown* host, QLTCURSORREC* record);
// Puts the anchor and the cursor back from the record (the selection's
// ends stay as they are): 1, or 0 as above.
PLATFORM_EXPORT int32_t QLT_RESTORECURSOR(IUnknown* host, const QLTCURSORREC* record);
}
