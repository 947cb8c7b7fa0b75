// The control procedure's private messages that run work of their own: the
// periodic refresh (1324), the local message loop (1325), the mouse drag
// loop (1326) and the insertion of an embedded object (1361).
#include "formats/ExtObj.h"
#include "layout/Caret.h"
#include "layout/Offscreen.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <windows.h>

void TEXTCTX::OnRefresh(WPARAM startTimer) {
    if (startTimer == 1) StartLiveTimer();
    if (!text || text->streamBusy) return;
    // While a window holds the mouse (a drag, a scroll-bar track) the bars
    // stay as they are.
    if (hwnd && !GetCapture()) {
        ShowScrollBar(hwnd, SB_VERT, data->vBarShown ? TRUE : FALSE);
        ShowScrollBar(hwnd, SB_HORZ, data->hBarShown ? TRUE : FALSE);
    }
    UpdateScrollBars(0);
}

void TEXTCTX::RunModalLoop() {
    if (g_modalLoopRunning) return;
    g_modalLoopRunning = 1;
    MSG msg{};
    while (g_modalLoopRunning) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT belongs to the thread's own loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0) break;
        TranslateMessage(&msg);
        TranslateAcceleratorA(hwnd, nullptr, &msg);
        DispatchMessageA(&msg);
        if (msg.message == WM_KILLFOCUS || msg.message == WM_DESTROY || msg.message == WM_CLOSE) break;
    }
    g_modalLoopRunning = 0;
}

void TEXTCTX::RunDragLoop() {
    CQLT32Ctrl* ctrl = control;
    const uint32_t before = g_destroyedWindows;
    bool gone = false;
    while (data->mouseDrag) {
        MSG msg{};
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            if (ControlGoneSince(ctrl, before)) {
                gone = true;
                break;
            }
            if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONDOWN) {
                POINT at{static_cast<int16_t>(LOWORD(msg.lParam)), static_cast<int16_t>(HIWORD(msg.lParam))};
                if (msg.hwnd && msg.hwnd != hwnd) MapWindowPoints(msg.hwnd, hwnd, &at, 1);
                g_lastDragPoint = MAKELPARAM(at.x, at.y);
            }
            if (msg.message == WM_LBUTTONUP || msg.message == WM_KILLFOCUS || msg.message == WM_QUIT) {
                if (msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (GetFocus() != hwnd || !data->mouseDrag) break;
        }
        DragStep();
    }
    if (gone) {
        control = nullptr;
        data = nullptr;
        text = nullptr;
        return;
    }
    data->mouseDrag = 0;
    NotifyChanges(0);
}

void TEXTCTX::InsertObjectAtCursor(EXTOBJ* object) {
    TEXT* doc = text;
    if (!object || !doc) return;
    AcquireDC();
    HGDIOBJ penBefore = hdc && g_nullPen ? SelectObject(hdc, g_nullPen) : nullptr;
    HideCaretCounted();
    // The object stands in the text as character 13; with overtype on it
    // replaces the character after the cursor.
    InsertString("\r", 15, data->overtype ? 1 : 0, object, 1);
    if (text && doc->writeProtect != 2) {
        if (hwnd) UpdateWindow(hwnd);
        if (doc->pendingRepaintPar >= 0 && doc->pendingRepaintPar < doc->parCount) {
            GetClipRectDoc(&clip);
            shellClip = clip;
            BeginOffscreenPaint(kOffscreenMemory | kOffscreenFill);
            PaintParagraph(doc->pendingRepaintPar, kParEnd, 0);
            EndOffscreenPaint();
            doc->pendingRepaintPar = -1;
            ShowCaretAt(doc, &doc->caret, data->hOrigin, doc->vScroll - GetCenteringOffset());
        }
    }
    if (penBefore && hdc) SelectObject(hdc, penBefore);
}
