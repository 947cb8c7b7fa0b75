#include "shell/ModuleStartup.h"

#include "formats/Dib.h"
#include "formats/OleObject.h"
#include "layout/Tabs_fun.h"
#include "layout/Units.h"
#include "model/DynArr.h"
#include "shell/EngineState.h"

namespace {
bool g_started = false;
}

void QltModuleStartup(HINSTANCE module) {
    if (g_started) return;
    g_started = true;
    ControlModuleHandle = module;
    g_nullPen = CreatePen(PS_NULL, 0, 0);
    // The control-wide palette comes from the colour table of the module's
    // bitmap resource "BITMAP_1", when the module has one.
    if (HRSRC found = FindResourceA(module, "BITMAP_1", RT_BITMAP)) {
        if (HGLOBAL copy = CopyResourceToGlobal(LoadResource(module, found), SizeofResource(module, found))) {
            g_controlPalette = CreateDIBPalette(copy);
            GlobalFree(copy);
        }
    }
    g_rtfClipboardFormat = static_cast<uint16_t>(RegisterClipboardFormatA("Rich Text Format"));
    InitPixelFactors();
    g_pointsPerTwipX = 0.05f;
    g_pointsPerTwipY = 0.05f;
    // A tab stop is found by position within 240 twips, however many
    // pixels that is on this screen.
    g_tabTolerance = kTabTolerance;
    if (g_liveControls.sizeLess1 == 0 && g_liveControls.growExact == 0)
        DAConstruct__(kPtrElemSize, &g_liveControls, 2, 0, "Controls", __LINE__);
    // The container document of every control's OLE items.
    CreateOleContainer();
}

void QltModuleShutdown() {
    if (!g_started) return;
    if (g_liveTimer) {
        KillTimer(nullptr, g_liveTimer);
        g_liveTimer = 0;
    }
    DADestruct__(&g_liveControls);
    DestroyOleContainer();
    if (g_controlPalette) DeleteObject(g_controlPalette);
    g_controlPalette = nullptr;
    if (g_nullPen) DeleteObject(g_nullPen);
    g_nullPen = nullptr;
    // The RTF reader's table of the object destinations modules registered.
    if (g_compoundTable.count > 0) DADestruct__(&g_compoundTable);
    g_started = false;
}
