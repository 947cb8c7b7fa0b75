// Construction and destruction of the engine call context.
#include "shell/TextCtx.h"

#include "model/Text.h"
#include "shell/Controls.h"

void TEXTCTX::Clear() {
    for (HGDIOBJ& saved : savedObjects) saved = nullptr;
    savedFont = nullptr;
    dcKind = kDCNone;
    errorFlag = 0;
}

TEXTCTX::TEXTCTX() { Clear(); }

TEXTCTX::TEXTCTX(CQLT32Ctrl* ctrl, HWND window) : control(ctrl), hwnd(window) {
    Clear();
    if (control) {
        data = control->GetControlData();
        text = EnsureControlDocument(control);
        if (text && window) text->window = window;
    }
}

TEXTCTX::TEXTCTX(TEXT* doc) : text(doc) {
    Clear();
    if (doc && doc->control) {
        control = doc->control;
        data = control->GetControlData();
        hwnd = control->GetWindow();
    }
}

TEXTCTX::TEXTCTX(CQLT32Ctrl* ctrl) : control(ctrl) {
    Clear();
    if (control) {
        hwnd = control->GetWindow();
        data = control->GetControlData();
        text = EnsureControlDocument(control);
    }
}

TEXTCTX::TEXTCTX(TEXT* doc, HDC dc) : text(doc) {
    Clear();
    if (doc && doc->control) {
        control = doc->control;
        data = control->GetControlData();
        hwnd = control->GetWindow();
    }
    hdc = dc;
}

TEXTCTX::~TEXTCTX() {
    // A bracket left open is closed: the window gets its image and the
    // memory device context goes before the device context is released.
    while (bracketDepth > 0) EndOffscreenPaint();
    if (hdc) {
        for (int i = 3; i >= 0; --i)
            if (savedObjects[i]) SelectObject(hdc, savedObjects[i]);
        // The font the context's device context had before the first font
        // selected through the context.
        if (savedFont) SelectObject(hdc, savedFont);
    }
    ReleaseDC();
}

CONTROLDATA* GetControlData(CQLT32Ctrl* control) {
    return control ? control->GetControlData() : nullptr;
}
