// Resource ids of the character-format library.
#pragma once

#define IDS_UNDERLINE_NONE 4001
#define IDS_COLOR_NAMES 4002
#define IDS_EFFECT_NAMES 4005
#define IDS_EFFECT2_NAMES 4006
