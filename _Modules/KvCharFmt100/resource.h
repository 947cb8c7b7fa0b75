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
