// SaveDC and RestoreDC: the stack of saved states of a device context.
//
// A saved state is the whole DcState: the selected objects (a memory DC's
// bitmap among them), the attributes, the mapping and the clip region.
// Restoring re-selects the saved objects through ReplaceState, which keeps
// the objects' selection counts right.
#include <platform/gdi/DeviceContext.h>

#include <winbase.h>

using namespace platform::gdi;

// Returns the level of the state saved: 1 for the first SaveDC on the DC.
extern "C" int WINAPI SaveDC(HDC hdc) {
    auto dc = LookupDC(hdc);
    if (!dc) return 0;
    if (dc->sink) dc->sink->SaveDC();
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

// A positive level names the state SaveDC returned that level for; a
// negative one counts back from the most recent (-1 is the last saved).
// The states saved after the one restored are dropped.  Level 0 and levels
// no state has fail.
extern "C" BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    int level = nSavedDC;
    if (nSavedDC < 0) level = nSavedDC < -depth ? 0 : depth + nSavedDC + 1;
    if (level <= 0 || level > depth) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (dc->sink) dc->sink->RestoreDC(nSavedDC);
    DcState state = std::move(dc->saved[static_cast<std::size_t>(level - 1)]);
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    dc->ReplaceState(std::move(state));
    return TRUE;
}
