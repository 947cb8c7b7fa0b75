// Resource ids of the editor host library.  Each part of the library keeps
// its ids in its own section.
#pragma once

// ---- [module] library module, host and control wrapper ----

// ---- [charformat] extended character format ----

// ---- [state] editor state and typed facade ----

// ---- [editor] editor object, bullets and menus ----

// ---- [commands] editing commands ----

// ---- [ruler] ruler, tabs dialog and editor container ----
// The Tabs dialog and its controls.
#define IDD_RULER_TABS 4443
#define IDC_RULER_TAB_POSITION 4431
#define IDC_RULER_TAB_LIST 4439
#define IDC_RULER_ALIGN_LEFT 4417
#define IDC_RULER_ALIGN_CENTER 4416
#define IDC_RULER_ALIGN_RIGHT 4418
#define IDC_RULER_TAB_SET 4438
#define IDC_RULER_TAB_CLEAR 4419
#define IDC_RULER_TAB_CLEARALL 4420
// The ruler's markers: normal, mixed and highlighted forms.
#define IDI_RULER_LEFT_INDENT 4457
#define IDI_RULER_FIRST_INDENT 4447
#define IDI_RULER_RIGHT_INDENT 4458
#define IDI_RULER_TAB_LEFT 4460
#define IDI_RULER_TAB_RIGHT 4461
#define IDI_RULER_TAB_CENTER 4459
#define IDI_RULER_LEFT_INDENT_MIXED 4449
#define IDI_RULER_FIRST_INDENT_MIXED 4448
#define IDI_RULER_RIGHT_INDENT_MIXED 4450
#define IDI_RULER_TAB_LEFT_MIXED 4452
#define IDI_RULER_TAB_RIGHT_MIXED 4453
#define IDI_RULER_TAB_CENTER_MIXED 4451
#define IDI_RULER_TAB_LEFT_HILITE 4455
#define IDI_RULER_TAB_RIGHT_HILITE 4456
#define IDI_RULER_TAB_CENTER_HILITE 4454
// The ruler's pointers: over the right or the whole left marker, over the
// left indent alone or a tab stop, over the first-line marker; the frames
// of the scroll-left (4422-4427) and scroll-right (4432-4437) animations.
#define IDCUR_RULER_MOVE_INDENT 4429
#define IDCUR_RULER_MOVE_TAB 4430
#define IDCUR_RULER_MOVE_FIRST 4440
#define IDCUR_RULER_SCROLL_LEFT_FIRST 4422
#define IDCUR_RULER_SCROLL_RIGHT_FIRST 4432

// ---- [spell] spell-check operations and correction dialog ----

// ---- [render] formatted plain-text renderer and diagnostics harness ----
