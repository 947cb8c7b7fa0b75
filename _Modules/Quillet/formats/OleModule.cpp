// The built-in OLE module's entry points.
#include "formats/OleModule.h"

#include "formats/OleObject.h"
#include "model/Notify.h"
#include "shell/EngineState.h"

#include <cstring>
#include <strings.h>

namespace {

// Registration looks up the control's exports by name and keeps them in process-wide pointers.
// Object creation then goes through one of these to turn a window into its control, so it answers
// null until registration has found that export.
const char kOleModuleFile[] = "QLTKVOLE.DLL";
const char kOleModuleControl[] = "QLT40h";

FARPROC OleModuleLookup(HINSTANCE controlModule, const char* name, const char* missing) {
    FARPROC found = GetProcAddress(controlModule, name);
    // A failed lookup is only traced; the null goes back to be stored, and registration can still
    // succeed.
    if (!found) TraceError(missing, kOleModuleControl, nullptr);
    return found;
}

}  // namespace

EXTOBJ* WINAPI OleModuleNewObject(HWND window, const char*, int mode) {
    if (!window || mode != kNewObjectMode || !g_oleModuleGetControl) return nullptr;
    CQLT32Ctrl* control = g_oleModuleGetControl(window);
    if (!control) return nullptr;
    return new AOLE_OBJ(window, control);
}

int WINAPI OleModuleSetOldCreator(HINSTANCE controlModule, HINSTANCE previousModule, const char** word) {
    g_oleModuleExternAction =
        OleModuleLookup(controlModule, "QLT_EXTERNOLEACTION", "No found QLT_EXTERNOLEACTION in");
    g_oleModuleObjLocation = OleModuleLookup(controlModule, "GETOBJ_LOCATION", "No found GETOBJ_LOCATION in");
    g_oleModuleGetControl = reinterpret_cast<CQLT32Ctrl*(WINAPI*)(HWND)>(reinterpret_cast<void*>(
        OleModuleLookup(controlModule, "QLT_GETHWNDCONTROL", "No found QLT_GETHWNDCONTROL in")));
    // A null predecessor passes and resets the remembered handle; a non-null one passes only if it
    // equals that handle. Refusal leaves the pointers looked up above replaced.
    if (previousModule && previousModule != g_oleModulePrevHandle) {
        TraceError("QLTOLE SET_OLDCREATOR : old module handler NOT NULL", nullptr, nullptr);
        return 0;
    }
    g_oleModulePrevHandle = previousModule;
    if (word) *word = nullptr;
    return 1;
}

int WINAPI OleModuleItsI(const char* fileName) {
    // The length without the terminating zero is 12, so a name with a folder in front does not
    // match.
    return fileName && std::strlen(fileName) == sizeof kOleModuleFile - 1 && strcasecmp(fileName, kOleModuleFile) == 0
               ? 1
               : 0;
}

int WINAPI OleModuleVersion() { return kExtObjInterfaceVersion; }
