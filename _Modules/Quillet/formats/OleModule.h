// The built-in OLE module: the object module that makes AOLE_OBJ objects,
// standing for the add-on module file "QLTKVOLE.DLL".  Its four entry
// points fill g_oleModuleEntries.
#pragma once

#include "formats/ObjRegistry.h"

#include <windows.h>

// A new AOLE_OBJ for the control of the window (mode 2 only); the
// description is not looked at.  Null without a window or its control.
EXTOBJ* WINAPI OleModuleNewObject(HWND window, const char* description, int mode);
// Looks up the control's services, takes the previous module's handle
// (refused when another one was taken before) and registers no RTF word.
int WINAPI OleModuleSetOldCreator(HINSTANCE controlModule, HINSTANCE previousModule, const char** word);
// 1 for "QLTKVOLE.DLL" in any case, else 0.
int WINAPI OleModuleItsI(const char* fileName);
int WINAPI OleModuleVersion();
