// PROVISIONAL (replaced by the window procedure).
#include "shell/CtlProc.h"
#include "shell/Controls.h"
#include "shell/TextCtx.h"

int32_t TEXTCTX::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == QLTM_SETPROPERTY) return SetProperty(static_cast<int32_t>(wParam), lParam) ? 1 : 0;
    if (message == QLTM_GETPROPERTY) return GetProperty(static_cast<int32_t>(wParam), lParam) ? 1 : 0;
    return 0;
}

void TEXTCTX::ResetDocument(int createDefaultFont) { ::ResetDocument(control, createDefaultFont); }

extern "C" int32_t WINAPI MCTRCtlProc(CQLT32Ctrl* control, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TEXTCTX ctx(control, window);
    return ctx.WindowProc(message, wParam, lParam);
}
