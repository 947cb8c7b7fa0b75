/*
 * Hands out a table of plain functions through which a caller can exercise this module's own font
 * cache and window hooks without knowing their classes.
 */
#include "ModuleProbe.h"

#include <uisupport/HookWnd.h>
#include <uisupport/SharedFontMgr.h>

#include <memory>

namespace {

// Built on first use and shared by SharedFont and ReleaseFonts.
CSharedFontMgr& Fonts() {
    static CSharedFontMgr fonts;
    return fonts;
}

class CountingHook : public CHookWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP)
            ++seen;
        return CHookWnd::WindowProc(message, wParam, lParam);
    }
    int seen = 0;
};

HFONT SharedFont(const LOGFONTA* logFont) {
    CFont* font = Fonts().GetFont(logFont);
    return font ? static_cast<HFONT>(font->GetSafeHandle()) : nullptr;
}

void ReleaseFonts() { Fonts().ReleaseAll(); }

// The caller owns the returned hook and must give it to Unhook, which detaches it before deleting
// it. The hook's counter covers WM_APP only.
void* HookWindow(HWND hwnd) {
    auto hook = std::make_unique<CountingHook>();
    hook->HookWindow(CWnd::FromHandle(hwnd));
    return hook.release();
}

void Unhook(void* hook) {
    auto* counting = static_cast<CountingHook*>(hook);
    counting->UnhookWindow();
    delete counting;
}

int MessagesSeen(void* hook) { return static_cast<CountingHook*>(hook)->seen; }

void* ChainHead(HWND hwnd) { return GetWindowHook(hwnd); }

const UiSupportModuleProbe kProbe = {SharedFont, ReleaseFonts, HookWindow, Unhook, MessagesSeen, ChainHead};

}  // namespace

extern "C" PLATFORM_EXPORT const UiSupportModuleProbe* UI_SUPPORT_PROBE_ENTRY() { return &kProbe; }
