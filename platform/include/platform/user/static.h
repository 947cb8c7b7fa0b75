// The static control ("Static" class): its messages and notification
// codes.  The SS_ styles are in <winuser.h>.
#pragma once
#include <platform/user/window.h>

// Static control messages.
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define STM_MSGMAX 0x0174

// Notification codes (high word of WM_COMMAND's wParam), sent only by
// controls with SS_NOTIFY.
#define STN_CLICKED 0
#define STN_DBLCLK 1
#define STN_ENABLE 2
#define STN_DISABLE 3
