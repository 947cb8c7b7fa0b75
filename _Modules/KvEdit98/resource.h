// Resource ids of the editor host library.  Each part of the library keeps
// its ids in its own section.
#pragma once

// ---- [module] library module, host and control wrapper ----

// ---- [charformat] extended character format ----

// ---- [state] editor state and typed facade ----

// ---- [editor] editor object, bullets and menus ----

// ---- [commands] editing commands ----

// ---- [ruler] ruler, tabs dialog and editor container ----

// ---- [spell] spell-check operations and correction dialog ----
#define IDJ_ST_CORRECTION 4414
#define IDD_ST_CORRECTION 4444
#define IDC_ST_CORRECTION_CHANGE_TO 4401
#define IDC_ST_CORRECTION_SUGGESTIONS 4403
#define IDC_ST_CORRECTION_WORD 4406
#define IDC_ST_CORRECTION_ADD 4411
#define IDC_ST_CORRECTION_CANCEL 4441
#define IDC_ST_CORRECTION_CHANGE 4442
#define IDC_ST_CORRECTION_IGNORE 4462
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// ---- [render] formatted plain-text renderer and diagnostics harness ----
