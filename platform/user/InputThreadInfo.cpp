// GetGUIThreadInfo: the active, focus and capture windows of a thread, its
// move or size loop and its caret.
#include "Caret.h"
#include "InputState.h"
#include "MoveSize.h"

#include <platform/user/WindowObject.h>

using namespace platform::user;
using namespace platform::user::input;

extern "C" BOOL WINAPI GetGUIThreadInfo(DWORD idThread, PGUITHREADINFO pgui) {
    if (pgui == nullptr || pgui->cbSize != sizeof(GUITHREADINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const FocusState state = Current();
    // Thread 0 is the foreground thread: the thread of the active window.
    const DWORD thread = idThread != 0 ? idThread : ThreadOf(state.active);
    auto mine = [&](HWND h) { return h && ThreadOf(h) == thread ? h : nullptr; };
    const DWORD size = pgui->cbSize;
    *pgui = GUITHREADINFO{};
    pgui->cbSize = size;
    pgui->hwndActive = mine(state.active);
    pgui->hwndFocus = mine(state.focus);
    pgui->hwndCapture = mine(state.capture);
    pgui->hwndMoveSize = mine(MoveSizeWindow());
    if (pgui->hwndMoveSize) pgui->flags |= GUI_INMOVESIZE;
    bool shown = false;
    pgui->hwndCaret = thread ? CaretOf(thread, &pgui->rcCaret, &shown) : nullptr;
    if (pgui->hwndCaret && shown) pgui->flags |= GUI_CARETBLINKING;
    return TRUE;
}
