// Resource ids of the editor host library.  Each part of the library keeps
// its ids in its own section.
#pragma once

// ---- [module] library module, host and control wrapper ----

// ---- [charformat] extended character format ----

// ---- [state] editor state and typed facade ----

// ---- [editor] editor object, bullets and menus ----

// The editing commands of every editor, one id space (900 to 976).
#define ID_QLT_COLOR_FIRST 900       // 900 to 915: the sixteen text colours
#define ID_QLT_COLOR_LAST 915
#define ID_QLT_SIZE_FIRST 916        // 916 to 925: the ten font sizes
#define ID_QLT_SIZE_LAST 925
#define ID_QLT_ALIGN_CENTER 926
#define ID_QLT_ALIGN_JUSTIFY 927
#define ID_QLT_ALIGN_RIGHT 928
#define ID_QLT_ALIGN_LEFT 929
#define ID_QLT_PAGE_BREAK 930
#define ID_QLT_SOFT_RETURN 931
#define ID_QLT_INSERT_SYMBOL 932
#define ID_QLT_BOLD 933
#define ID_QLT_ITALIC 934
#define ID_QLT_UNDERLINE 935
#define ID_QLT_SELECT_ALL 936
#define ID_QLT_INSERT_PICTURE 937
#define ID_QLT_COPY 938
#define ID_QLT_CUT 939
#define ID_QLT_PASTE 940
#define ID_QLT_UNDO 941
#define ID_QLT_TABS 942
#define ID_QLT_FONT 943
#define ID_QLT_FONT_FACE_BOX 944
#define ID_QLT_FONT_SIZE_BOX 945
#define ID_QLT_ZOOM_BOX 946
#define ID_QLT_BULLET_TOGGLE 947
#define ID_QLT_BULLET_CHOOSE 948
#define ID_QLT_BULLET_APPLY 949
#define ID_QLT_BULLET_REMOVE 950
#define ID_QLT_NEW_PAGE 951
#define ID_QLT_COLOR_VALUE 952
#define ID_QLT_CHARFORMAT_QUERY 953
#define ID_QLT_PARAFORMAT_QUERY 954
#define ID_QLT_THESAURUS 955
#define ID_QLT_SYNONYM_FIRST 956     // 956 to 976: the synonyms of the context word
#define ID_QLT_SYNONYM_LAST 976

#define IDS_QLT_PICTURE_INVALID 4463
#define IDS_QLT_BULLET_TITLE 4465
#define IDS_QLT_PICTURE_EXT 4467
#define IDS_QLT_PICTURE_FILTER 4468
#define IDS_QLT_PICTURE_TITLE 4469
#define IDS_QLT_MENU_EDIT 4478
#define IDS_QLT_MENU_CONTEXT 4479
#define IDS_QLT_MENU_FORMAT 4480

// ---- [commands] editing commands ----

#define IDS_QLT_FACE_CHANGE_MIXED 4470
#define IDS_QLT_SYMBOL_TITLE 4481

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
