// LockWindowUpdate: one window at a time may have its drawing locked.
// While it is, DCs of the window and its descendants draw nothing (unless
// asked for with DCX_LOCKWINDOWUPDATE); invalidation still collects, and
// unlocking repaints the window whole.
#include "PaintInternal.h"

#include <atomic>

namespace platform::user::paint {

namespace {
std::atomic<HWND> locked{nullptr};
}

HWND LockedWindow() { return locked.load(); }

}  // namespace platform::user::paint

using namespace platform::user;

extern "C" BOOL WINAPI LockWindowUpdate(HWND hWndLock) {
    if (hWndLock == nullptr) {
        const HWND previous = paint::locked.exchange(nullptr);
        if (previous == nullptr) return FALSE;
        paint::RefreshWindowDCs();
        if (PeekWindowObject(previous))
            RedrawWindow(previous, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return TRUE;
    }
    if (!GetWindowObject(hWndLock)) return FALSE;
    HWND expected = nullptr;
    // Only one window may be locked; a second lock fails.
    if (!paint::locked.compare_exchange_strong(expected, hWndLock)) return FALSE;
    paint::RefreshWindowDCs();
    return TRUE;
}
