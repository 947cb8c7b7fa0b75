// The engine's control procedure: MCTRCtlProc builds an engine context for
// the call and runs the window procedure, which dispatches by message.
// Keys and mouse messages pass the host's message filter first; key
// messages report the engine's error kind through the error event, every
// other message leaves it unreported.
#include "shell/CtlProc.h"

#include "formats/ExtObj.h"
#include "model/Notify.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <windows.h>

namespace {

constexpr int32_t kKeyFilterBit = 0x10000;
constexpr int32_t kMouseFilterBit = 0x20000;
constexpr int16_t kOleVerbUnset = -32000;
constexpr const char* kHelpFile = "QLT4.hlp";

bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN;
}

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP; }

// The host's message filter: the record goes out when the event mask asks
// for it, and the host's message, wParam and lParam are taken back.
void FilterMessage(CQLT32Ctrl* control, int32_t bit, UINT& message, WPARAM& wParam, LPARAM& lParam) {
    if (!(control->m_eventMask & bit) || !control->GetEvents()) return;
    control->GetEvents()->MessageFilter(static_cast<int16_t>(control->m_controlId), message, wParam, lParam);
}

// After the control went away during an event the context must not touch
// its settings block or document when it ends.
void ForgetControl(TEXTCTX* ctx) {
    ctx->control = nullptr;
    ctx->data = nullptr;
    ctx->text = nullptr;
}

// The selection-cache mode is cleared once the selection is empty.
void ClearSelectionCacheWhenEmpty(TEXTCTX* ctx) {
    if (ctx->data && ctx->text && TextPosEqual(ctx->text->selStart, ctx->text->selEnd)) ctx->data->selMode = 0;
}

LPCSTR SystemCursorOf(int16_t pointer) {
    switch (pointer) {
        case 2: return IDC_CROSS;
        case 3: return IDC_IBEAM;
        case 5: return IDC_SIZEALL;
        case 6: return IDC_SIZENESW;
        case 7: return IDC_SIZENS;
        case 8: return IDC_SIZENWSE;
        case 9: return IDC_SIZEWE;
        case 10: return IDC_UPARROW;
        case 11: return IDC_WAIT;
        default: return IDC_ARROW;  // 0, 1, 4 and values outside the list
    }
}

}  // namespace

int32_t TEXTCTX::OnKeyMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    FilterMessage(control, kKeyFilterBit, message, wParam, lParam);
    if (!text || text->streamBusy) return 0;
    if (message == WM_CHAR) {
        const int16_t key = FireKeyPress(control, static_cast<int16_t>(wParam));
        if (key == 9 && ShiftDown()) return 0;
        // A host that answers 0 takes the character back; a zero byte in
        // the text would end the paragraph's string early.
        if (key == 0) return 0;
        wParam = static_cast<WPARAM>(static_cast<uint16_t>(key));
    }
    const uint32_t before = g_destroyedWindows;
    OnKey(message, wParam, lParam, 0, 0, 0, 0);
    if (ControlGoneSince(control, before)) {
        ForgetControl(this);
        return 0;
    }
    if (g_errorKind != kErrNone && ReportErrorKind(control, hwnd)) {
        ForgetControl(this);
        return 0;
    }
    ClearSelectionCacheWhenEmpty(this);
    return 0;
}

int32_t TEXTCTX::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    AcquireDC();
    FilterMessage(control, kMouseFilterBit, message, wParam, lParam);
    if (control->RunMode() != 2) return 0;
    if (!text || text->streamBusy) return 0;
    const int16_t verb = control->m_oleVerb;
    const POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    const uint32_t before = g_destroyedWindows;
    OnMouse(message, wParam, point);
    if (ControlGoneSince(control, before)) {
        ForgetControl(this);
        return 0;
    }
    // A double click that ran no verb keeps the verb the host set.
    if (message == WM_LBUTTONDBLCLK && control->m_oleVerb == kOleVerbUnset) control->m_oleVerb = verb;
    ClearSelectionCacheWhenEmpty(this);
    return 0;
}

void TEXTCTX::OnSetCursorMessage(LPARAM lParam) {
    if (control->RunMode() != 2 || LOWORD(lParam) != HTCLIENT) return;
    const int32_t tag = HoverCheck(POINT{}, 1);
    if (data && data->hoverPointer && tag != 0) return;
    ::SetCursor(LoadCursorA(nullptr, SystemCursorOf(control->m_mousePointer)));
}

void TEXTCTX::OnScrollMessage(UINT message, WPARAM wParam, LPARAM) {
    // As a scroll bar sends it: the code in the low word, the thumb position
    // in the high word (lParam is the bar control, none for a window bar).
    if (!text || !data) return;
    const int32_t horzBefore = data->hOrigin, vertBefore = text->vScroll;
    Scroll(message, static_cast<int32_t>(LOWORD(wParam)), static_cast<int32_t>(HIWORD(wParam)), 0);
    if (hwnd) UpdateWindow(hwnd);
    if (!text || !data) return;
    if (message == WM_HSCROLL && data->hOrigin != horzBefore) {
        if (FireQLTHScrollClickGuarded(control, data->hOrigin)) ForgetControl(this);
    } else if (message == WM_VSCROLL && text->vScroll != vertBefore) {
        if (FireQLTVScrollClickGuarded(control, text->vScroll)) ForgetControl(this);
    }
}

void TEXTCTX::HelpTopic(WPARAM request, UINT* command, ULONG_PTR* context) {
    const ULONG_PTR topic = (request >> 8) & 0xFF;
    switch (request & 0xFF) {
        case 1:
            *command = HELP_CONTEXT;
            *context = 1000 + topic;
            break;
        case 2:
            *command = HELP_CONTEXT;
            *context = 2000 + topic;
            break;
        default:
            *command = HELP_CONTENTS;
            *context = 0;
            break;
    }
}

void TEXTCTX::OnHelpRequest(WPARAM request) {
    if (control->RunMode() == 2) return;
    UINT command = HELP_CONTENTS;
    ULONG_PTR context = 0;
    HelpTopic(request, &command, &context);
    WinHelpA(hwnd, kHelpFile, command, context);
}

int32_t TEXTCTX::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ClearErrorKind();
    if (!control || !data) return 0;
    switch (message) {
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: return 0;
        case QLTM_WANTTAB:
            if (wParam == 9 && data->tabKeyEnabled) return ShiftDown() ? 0 : 1;
            break;
        case WM_GETDLGCODE:
            return data->tabKeyEnabled ? DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS
                                       : DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
        default: break;
    }
    if (IsKeyMessage(message)) return OnKeyMessage(message, wParam, lParam);
    // Every other message keeps the live controls' timer running.
    if (LiveControlCount() > 0) StartLiveTimer();
    int32_t result = 0;
    switch (message) {
        case WM_CREATE: OnCreateWindow(); break;
        case WM_DESTROY: OnDestroyWindow(); break;
        case WM_MOVE: ValidateBackground(1); break;
        case WM_SIZE: {
            RECT client{};
            if (hwnd) GetClientRect(hwnd, &client);
            data->clientWidth = client.right;
            data->clientHeight = client.bottom;
            // The layout reads the client size from the document.
            if (text) {
                text->clientWidth = client.right;
                text->clientHeight = client.bottom;
            }
            control->m_resized = 1;
            break;
        }
        case WM_SETFOCUS: OnSetFocusMessage(); break;
        case WM_KILLFOCUS: OnKillFocusMessage(); break;
        case WM_ERASEBKGND: OnEraseBackground(reinterpret_cast<HDC>(wParam)); break;
        case WM_PAINT: OnPaintMessage(reinterpret_cast<HDC>(wParam)); break;
        case WM_SETCURSOR: OnSetCursorMessage(lParam); break;
        case WM_HSCROLL:
        case WM_VSCROLL: OnScrollMessage(message, wParam, lParam); break;
        case QLTM_GETPROPERTY:
            result = GetProperty(static_cast<int32_t>(wParam), lParam) != 0 ? 1 : 0;
            break;
        case QLTM_SETPROPERTY:
            result = SetProperty(static_cast<int32_t>(wParam), lParam) != 0 ? 1 : 0;
            break;
        case QLTM_HELP: OnHelpRequest(wParam); break;
        case QLTM_REFRESH: OnRefresh(wParam); break;
        case QLTM_MODALLOOP: RunModalLoop(); break;
        case QLTM_DRAGLOOP: RunDragLoop(); break;
        case QLTM_RELEASEOBJECT:
            if (auto* object = reinterpret_cast<EXTOBJ*>(lParam)) object->Release();
            break;
        case QLTM_INSERTOBJECT: InsertObjectAtCursor(reinterpret_cast<EXTOBJ*>(lParam)); break;
        case QLTM_INITIALIZE: InitializeWindow(); break;
        default:
            if (IsMouseMessage(message)) OnMouseMessage(message, wParam, lParam);
            break;
    }
    // An error kind left by anything but a key message goes unreported.
    if (g_errorKind != kErrNone) return 0;
    return result;
}

extern "C" int32_t WINAPI MCTRCtlProc(CQLT32Ctrl* control, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TEXTCTX ctx(control, window);
    return ctx.WindowProc(message, wParam, lParam);
}
