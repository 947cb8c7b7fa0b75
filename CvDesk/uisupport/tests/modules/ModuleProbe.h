// What a module that carries the UI support library shows of its copy of
// it: its shared-font cache and its window hooks.  The two test modules are
// built from the same source, each with its own copy of the library.
#pragma once
#include <windows.h>

struct UiSupportModuleProbe {
    // The module's shared font for the font description.
    HFONT (*sharedFont)(const LOGFONTA* logFont);
    // Drops the module's hold on its shared fonts.
    void (*releaseFonts)();
    // Hooks the window with a new hook of this module; the hook counts the
    // messages it sees and passes them on.
    void* (*hookWindow)(HWND hwnd);
    void (*unhook)(void* hook);
    int (*messagesSeen)(void* hook);
    // The head of the window's hook chain, as this module reads it.
    void* (*chainHead)(HWND hwnd);
};
