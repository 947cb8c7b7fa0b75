#include "formats/PictureModule.h"

#include "formats/ExternAction.h"
#include "formats/PictureObject.h"
#include "model/Diagnostics.h"
#include "shell/EngineState.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr char kPicModuleFile[] = "QLTKVPIC.DLL";
constexpr char kPicModuleWord[] = "\\pict";

template <typename Fn>
Fn PicModuleEntry(HINSTANCE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

EXTOBJ* WINAPI PictureNewExtObj(HWND window, const char* description, int mode) {
    const PICMODULESTATE& m = g_picModule;
    if (!m.registered || !window || mode != kNewObjectMode) return nullptr;
    if (!description || strncasecmp(description, kPictureKindName, std::strlen(kPictureKindName)) == 0) {
        CQLT32Ctrl* control = m.controlOfWindow ? m.controlOfWindow(window) : nullptr;
        if (!control) return nullptr;
        APIC_OBJ* picture = new APIC_OBJ(nullptr);
        picture->window = window;
        picture->control = control;
        return picture;
    }
    return m.prevNewObject ? m.prevNewObject(window, description, kNewObjectMode) : nullptr;
}

int WINAPI PictureSetOldCreator(HINSTANCE controlModule, HINSTANCE previousModule, const char** word) {
    PICMODULESTATE& m = g_picModule;
    // The module is built into the control, so the control's entries are
    // the engine's own functions; a control module that exports them
    // answers them by name.
    m.externAction = controlModule ? PicModuleEntry<ExternActionFn>(controlModule, "QLT_EXTERNOLEACTION") : nullptr;
    if (!m.externAction) m.externAction = &QLT_EXTERNOLEACTION;
    m.controlOfWindow = controlModule ? PicModuleEntry<ControlOfWindowFn>(controlModule, "QLT_GETHWNDCONTROL") : nullptr;
    if (!m.controlOfWindow) m.controlOfWindow = &QLT_GETHWNDCONTROL;
    m.prevNewObject = nullptr;
    m.prevItsI = nullptr;
    if (previousModule) {
        m.prevNewObject = PicModuleEntry<NewExtObjFn>(previousModule, "New_EXTOBJ");
        m.prevItsI = PicModuleEntry<ItsIFn>(previousModule, "ITS_I");
    }
    m.prevModule = previousModule;
    m.controlModule = controlModule;
    m.registered = 1;
    if (word) *word = kPicModuleWord;
    return 1;
}

int WINAPI PictureItsI(const char* fileName) {
    if (fileName && std::strlen(fileName) == sizeof kPicModuleFile - 1 && strcasecmp(fileName, kPicModuleFile) == 0)
        return 1;
    return g_picModule.prevItsI ? g_picModule.prevItsI(fileName) : 0;
}

int WINAPI PictureExtObjVersion() { return kExtObjInterfaceVersion; }
