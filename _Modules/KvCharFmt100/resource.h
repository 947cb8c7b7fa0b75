// Resource ids of the character-format library.
#pragma once

#define IDS_UNDERLINE_NONE 4001
#define IDS_COLOR_NAMES 4002
#define IDS_EFFECT_NAMES 4005
#define IDS_EFFECT2_NAMES 4006

// --- Font pickers and the formatting toolbar ---
#define IDS_TOOLBAR_TIPS 4007
#define IDB_TOOLBAR_BUTTONS 7044
#define IDB_FONT_TYPE_GLYPHS 7045
// --- end of font pickers and the formatting toolbar ---

// --- Symbol dialog and bullet menu ---
#define IDS_BULLET_MENU 4004
#define IDJ_SYMBOL_COLUMN 1009
#define IDD_SYMBOL 1037
#define IDC_SYMBOL_CHAR 1015
#define IDC_SYMBOL_GRID 1120
#define IDC_SYMBOL_FACE 1136
// --- end of symbol dialog and bullet menu ---
