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

// ---- [render] formatted plain-text renderer and diagnostics harness ----
#define IDD_KVEDIT_TEST_MAIN 4402
#define IDC_KVEDIT_TEST_LIST 4405
#define IDC_RENDERING_PLACEHOLDER 4408
#define IDC_RENDERING_SAVE_DUMP 4412
#define IDC_RENDERING_TEXT 4421
#define IDD_RENDERING_TEST 4482
#define IDB_TEST_PALETTE 4483
