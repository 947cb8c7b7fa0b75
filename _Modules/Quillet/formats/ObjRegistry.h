// The object registry: the object modules that make embedded objects.
//
// A module is four entry points: a creator that turns a description into an
// object, a registration call that introduces the module to the control, an
// ownership test by module file name and a version query.  The control keeps
// the current module and the one registered before it (one level only); a
// newly registered module is told its predecessor's handle so that it can
// pass on the descriptions it does not handle.  The picture and OLE modules
// are built in (no module handle); further modules are shared libraries
// loaded by file name when a host registers them.
#pragma once

#include <platform/export.h>
#include <windows.h>
#include <oleauto.h>

#include <cstdint>

struct EXTOBJ;
class CQLT32Ctrl;

// The exports of a module, by these names: "New_EXTOBJ", "SET_OLDCREATOR",
// "ITS_I" and "GET_EXTOBJ_VERSION".
using NewExtObjFn = EXTOBJ*(WINAPI*)(HWND control, const char* description, int mode);
// 1 = accepted; the module may point *word at a destination word of at most
// 19 characters, which the RTF reader hands to this module's creator.
using SetOldCreatorFn = int(WINAPI*)(HINSTANCE controlModule, HINSTANCE previousModule, const char** word);
// 1 when the file name (name and extension) is this module or one it chains to.
using ItsIFn = int(WINAPI*)(const char* fileName);
using ExtObjVersionFn = int(WINAPI*)();

struct OBJMODULEENTRIES {
    NewExtObjFn newObject;
    SetOldCreatorFn setOldCreator;
    ItsIFn itsI;
    ExtObjVersionFn extObjVersion;
};

// The registry's process-wide record (shell/EngineState.h holds the one).
struct OBJREGISTRY {
    HINSTANCE moduleHandle;   // the current module's library; null when built in
    OBJMODULEENTRIES current;
    HINSTANCE prevModuleHandle;
    NewExtObjFn prevNewObject;
    SetOldCreatorFn prevSetOldCreator;
    ItsIFn prevItsI;
    int32_t objectsEnabled;   // -1 once a built-in module has registered, else 0
};

// The RTF destination table's intake of a module's word: makes sure the
// table exists and puts the word at its front with the creator; nonzero when
// the word was taken.
using CompoundWordIntake = int (*)(const char* word, NewExtObjFn creator);

constexpr int kExtObjInterfaceVersion = 2;
constexpr size_t kModuleWordLimit = 20;   // a destination word is shorter than this
constexpr int kNewObjectMode = 2;

// Registers the module library at path: 0 when it is registered (also when
// it was before), 1 when not.  quietCheck asks for an existence check before
// the library is loaded.  A failed registration leaves the registry as it was.
int RegisterModule(int quietCheck, const char* path);
// Makes the previous module current again; answers the previous module's handle.
HINSTANCE UnregisterModule();
// A new object from the current module, or null.
EXTOBJ* CreateExternalObject(HWND window, const char* description);

// Registers a built-in module: its entry points become current, its
// SET_OLDCREATOR is asked, and on acceptance objects are enabled and its
// word goes to the RTF destination table.  name only labels the traces.
void RegisterBuiltinModule(const OBJMODULEENTRIES& entries, const char* name);
// The first control of the process registers the built-in OLE module and
// then the picture module, so that the picture module is current; later
// calls do nothing.
void RegisterBuiltinModules();

extern "C" {
// 2 for a null path, else RegisterModule's answer.
PLATFORM_EXPORT int16_t QLT_REGNEWEXTERN(int16_t flag, const char* path);
// The live control whose window this is, or null.
PLATFORM_EXPORT CQLT32Ctrl* QLT_GETHWNDCONTROL(HWND window);
// The n-th key (from 1) of the "embedding" section of WIN.INI as a BSTR of
// single-byte characters; empty when n is below 1 or there are fewer keys.
PLATFORM_EXPORT BSTR GET_OLESERV(int32_t n);
// 1 when n is 2, else 0.
PLATFORM_EXPORT int32_t _OCXVBX_CALLABLE(int32_t n);
// Frees *text and leaves a new "1234" in its place; answers that string.
PLATFORM_EXPORT BSTR TEST001(BSTR* text);
// UnregisterModule for the host.
PLATFORM_EXPORT void WINAPI QLT_UNREGOLE();
// Whether objects are enabled (-1) or not (0).
PLATFORM_EXPORT int16_t WINAPI QLT_QLTOLELOADED();
}
