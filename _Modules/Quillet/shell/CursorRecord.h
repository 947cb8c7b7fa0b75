// The selection and cursor of a control saved into a host's 48-byte buffer
// and put back from it (exported for hosts that drive the control directly).
#pragma once

#include <platform/export.h>

#include <windows.h>

#include <cstdint>

struct IUnknown;

// One text position as a host keeps it: paragraph, character and a word
// that is the control's own (the index of the position's cached chunk in
// its paragraph, -1 for none; restoring finds the chunk again from the
// position).  No pointer crosses into the host's buffer.
struct QLTCURSORPOS {
    int32_t par;
    int32_t chr;
    int32_t chunk;
};

// The host's buffer: selection start, selection end, anchor and cursor at
// offsets 0, 12, 24 and 36.
struct QLTCURSORREC {
    QLTCURSORPOS selStart;
    QLTCURSORPOS selEnd;
    QLTCURSORPOS anchor;
    QLTCURSORPOS cursor;
};
static_assert(sizeof(QLTCURSORREC) == 48, "the host's cursor buffer is 48 bytes");

extern "C" {
// Fills the buffer with the four positions of the host's control: 0, or 1
// when the buffer fails the address check (a null pointer) or the control
// can't be resolved.
PLATFORM_EXPORT int32_t WINAPI QLT_SAVECURSOR(IUnknown* host, QLTCURSORREC* buffer);
// Moves the cursor to the saved anchor collapsing the selection, then to
// the saved cursor extending it (caret placed, view scrolled each time): 0,
// or 1 as above.
PLATFORM_EXPORT int32_t WINAPI QLT_RESTORECURSOR(IUnknown* host, const QLTCURSORREC* buffer);
}
