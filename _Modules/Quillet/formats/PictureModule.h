// The built-in picture module: the object module that makes picture
// objects, for descriptions that start with "QLTpic" and for the RTF
// picture destination "\pict".  It stands for the add-on module file
// "QLTKVPIC.DLL" and passes other descriptions on to the module registered
// before it.
#pragma once

#include "formats/ObjRegistry.h"

#include <windows.h>
#include <oleauto.h>

#include <cstdint>

class CQLT32Ctrl;

using ExternActionFn = int32_t (*)(CQLT32Ctrl* control, int16_t action, const char* kind, int32_t* value1,
                                   int32_t* value2, int16_t verb, int32_t* extra, const char* text, BSTR* outText);
using ControlOfWindowFn = CQLT32Ctrl* (*)(HWND window);

// What the picture module keeps from its registration (shell/EngineState.h
// holds the one record).
struct PICMODULESTATE {
    int32_t registered;            // 1 once SET_OLDCREATOR has run
    HINSTANCE controlModule;       // the control's module given at registration
    ExternActionFn externAction;   // the control's QLT_EXTERNOLEACTION
    ControlOfWindowFn controlOfWindow;  // the control's QLT_GETHWNDCONTROL
    HINSTANCE prevModule;          // the module registered before this one
    NewExtObjFn prevNewObject;     // its New_EXTOBJ, or null
    ItsIFn prevItsI;               // its ITS_I, or null
};

// The module's four entry points (New_EXTOBJ, SET_OLDCREATOR, ITS_I,
// GET_EXTOBJ_VERSION), the ones g_pictureModuleEntries holds.
EXTOBJ* WINAPI PictureNewExtObj(HWND window, const char* description, int mode);
int WINAPI PictureSetOldCreator(HINSTANCE controlModule, HINSTANCE previousModule, const char** word);
int WINAPI PictureItsI(const char* fileName);
int WINAPI PictureExtObjVersion();
