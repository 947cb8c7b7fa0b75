// The class library's window-level header: for now its drawing classes
// (device contexts and GDI objects); windows, the application and the
// document/view classes join it with the window layer.
#pragma once
#include <afx.h>
#include <windows.h>

#include <platform/mfc/afx_gdi.h>
