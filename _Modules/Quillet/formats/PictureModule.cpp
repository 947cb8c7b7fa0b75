/*
 * Registers the picture module with the control and answers which objects and file names belong to
 * it. PictureSetOldCreator fills g_picModule with the control's services and the previous module's
 * entry points. PictureNewExtObj depends on that record: it makes nothing before registration, and
 * afterwards either builds an APIC_OBJ tied to a window and its control or hands the request down
 * the chain. PictureItsI follows the same chain for file names.
 */
#include "formats/PictureModule.h"

#include "formats/PictureObject.h"
#include "model/Notify.h"
#include "shell/EngineState.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr char kPicModuleFile[] = "QLTKVPIC.DLL";
constexpr char kPicModuleWord[] = "\\pict";

constexpr char kPicModuleControl[] = "QLT40h";

template <typename Fn>
Fn PicModuleEntry(HINSTANCE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A service of the control found by name in the control's module; a
// missing one is traced and stays null.
template <typename Fn>
Fn PicControlService(HINSTANCE controlModule, const char* name, const char* missing) {
    Fn found = PicModuleEntry<Fn>(controlModule, name);
    if (!found) TraceError(missing, kPicModuleControl, nullptr);
    return found;
}

}  // namespace

EXTOBJ* WINAPI PictureNewExtObj(HWND window, const char* description, int mode) {
    const PICMODULESTATE& m = g_picModule;
    if (!m.registered || !window || mode != kNewObjectMode) return nullptr;
    // Only the length of kPictureKindName is compared, so text after the kind name still matches;
    // a null description also asks for a picture.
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
    m.externAction =
        PicControlService<ExternActionFn>(controlModule, "QLT_EXTERNOLEACTION", "No found QLT_EXTERNOLEACTION in");
    m.controlOfWindow =
        PicControlService<ControlOfWindowFn>(controlModule, "QLT_GETHWNDCONTROL", "No found QLT_GETHWNDCONTROL in");
    // Cleared first, so that registering again without a previous module leaves no pointers from
    // an earlier registration.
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
    // The whole name must match: with a folder in front the length differs, and the question goes
    // on to prevItsI.
    if (fileName && std::strlen(fileName) == sizeof kPicModuleFile - 1 && strcasecmp(fileName, kPicModuleFile) == 0)
        return 1;
    return g_picModule.prevItsI ? g_picModule.prevItsI(fileName) : 0;
}

int WINAPI PictureExtObjVersion() { return kExtObjInterfaceVersion; }
