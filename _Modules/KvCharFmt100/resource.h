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

// --- Font page, Font and Fonts dialogs ---
#define IDS_FONT_SAMPLE 4003
#define IDD_FONTDLG_CHILD 661
#define IDD_FONTDLG_SINGLE 584
#define IDD_FONTDLG_MULTI 583
#define IDJ_FONTDLG_COLUMN 6161
// Controls of the font page.
#define IDC_FONTDLG_FACE_LABEL 1088
#define IDC_FONTDLG_FACE 750
#define IDC_FONTDLG_SIZE_LABEL 1089
#define IDC_FONTDLG_SIZE 1501
#define IDC_FONTDLG_BOLD 917
#define IDC_FONTDLG_ITALIC 916
#define IDC_FONTDLG_ALLCAPS 915
#define IDC_FONTDLG_UNDERLINE 751
#define IDC_FONTDLG_OFFSET_LABEL 932
#define IDC_FONTDLG_OFFSET 933
#define IDC_FONTDLG_COLOR_LABEL 930
#define IDC_FONTDLG_COLOR 492
#define IDC_FONTDLG_PREVIEW 931
// Controls of the Font and Fonts dialogs.
#define IDC_FONTDLG_PLACEHOLDER 930
#define IDC_FONTDLG_ITEMS 761
#define IDC_FONTDLG_SELECT_ALL 965
// --- end of font page, Font and Fonts dialogs ---

// --- Symbol dialog and bullet menu ---
#define IDS_BULLET_MENU 4004
#define IDJ_SYMBOL_COLUMN 1009
#define IDD_SYMBOL 1037
#define IDC_SYMBOL_CHAR 1015
#define IDC_SYMBOL_GRID 1120
#define IDC_SYMBOL_FACE 1136
// --- end of symbol dialog and bullet menu ---
