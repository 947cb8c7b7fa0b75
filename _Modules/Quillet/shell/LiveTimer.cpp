// The one-second timer of the live controls: one thread timer for the
// process; each tick gives one listed control its background refresh
// (1324 with 0), going round the list, so that with n controls each gets
// one every n seconds.
#include "shell/Controls.h"
#include "shell/CtlProc.h"
#include "shell/EngineState.h"

#include <windows.h>

void StartLiveTimer() {
    if (g_liveTimer) return;
    g_liveTimer = SetTimer(nullptr, 0, 1000, LiveTimerProc);
}

void StopLiveTimer() {
    if (g_liveTimer) KillTimer(nullptr, g_liveTimer);
    g_liveTimer = 0;
}

void CALLBACK LiveTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    const int count = LiveControlCount();
    if (count == 0) return;
    // The list may have shrunk since the last tick.
    if (g_liveRotation < 0 || g_liveRotation >= count) g_liveRotation = 0;
    CQLT32Ctrl* control = LiveControlAt(g_liveRotation);
    ++g_liveRotation;
    MCTRCtlProc(control, control->GetWindow(), QLTM_REFRESH, 0, 0);
}
