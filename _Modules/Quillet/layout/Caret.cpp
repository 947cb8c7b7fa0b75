#include "layout/Caret.h"

#include "layout/Units.h"
#include "model/Text.h"
#include "shell/EngineState.h"

namespace {

// The editing scale a/b of a document (1/1 when not set).
void CaretScale(const TEXT* doc, int32_t* a, int32_t* b) {
    *a = doc && doc->editScaleNum > 0 ? doc->editScaleNum : 1;
    *b = doc && doc->editScaleDen > 0 ? doc->editScaleDen : 1;
}

}  // namespace

void CreateCaretShared(HWND window, int32_t width, int32_t height) {
    if (window && GetFocus() == window && CreateCaret(window, nullptr, width, height)) {
        g_caret.created = 1;
    } else {
        g_caret.created = 0;
    }
    g_caret.hideCount = 0;
    g_caret.window = window;
    g_caret.width = width;
    g_caret.height = height;
}

BOOL HideCaretCounted() {
    if (!g_caret.window || g_caret.width <= 0) return 0;
    BOOL result = HideCaret(g_caret.window);
    ++g_caret.hideCount;
    return result;
}

void DestroyCaretShared(HWND window) {
    g_caret.created = 0;
    DestroyCaret();
    if (g_caret.window == window) g_caret.window = nullptr;
    g_caret.hideCount = 0;
}

void ShowCaretAt(TEXT* doc, const CARETREC* caret, int32_t xOrigin, int32_t yOrigin) {
    if (!caret || !caret->window || GetFocus() != caret->window || caret->width <= 0) return;
    int32_t a, b;
    CaretScale(doc, &a, &b);
    const int32_t height = caret->height * a / b;
    bool createdNow = false;
    if (g_caret.created && g_caret.window == caret->window && g_caret.width == caret->width &&
        g_caret.height == height) {
        for (; g_caret.hideCount > 0; --g_caret.hideCount) ShowCaret(g_caret.window);
    } else {
        if (g_caret.created) DestroyCaretShared(g_caret.window);
        CreateCaretShared(caret->window, caret->width, height);
        createdNow = true;
    }
    SetCaretPos(TwipsToPixelsX(caret->x - xOrigin) * a / b, TwipsToPixelsY(caret->y - yOrigin) * a / b);
    g_caret.lastX = caret->x;
    g_caret.lastY = caret->y;
    if (createdNow) {
        ShowCaret(caret->window);
        g_caret.hideCount = 0;
    }
}

void ClampTextPos(TEXT* doc, TEXTPOS* pos) {
    if (!doc || !pos) return;
    int32_t par = pos->par, chr = pos->chr;
    if (doc->parCount <= 0 || !ParAt(doc, 0)) {
        par = 0;
        chr = 0;
    } else {
        if (par < 0) par = 0;
        if (par > doc->parCount - 1) {
            par = doc->parCount - 1;
            chr = ParAt(doc, par) ? ParAt(doc, par)->charCount : 0;
        }
        const TEXTPAR* p = ParAt(doc, par);
        int32_t count = p ? p->charCount : 0;
        if (chr < 0) chr = 0;
        if (chr > count) chr = count;
    }
    if (par != pos->par || chr != pos->chr) {
        pos->par = par;
        pos->chr = chr;
        pos->chunk = nullptr;
    }
}
