// External object actions: an embedded object hands an action to the host
// application as the control's ExternOleAction event.
#pragma once

#include <platform/export.h>
#include <windows.h>
#include <oleauto.h>

#include <cstdint>

class CQLT32Ctrl;

extern "C" {
// Fires the control's ExternOleAction event with the action code, the kind,
// the two values, the verb, the extra value (a local zero when null) and the
// text.  The host may change the action code, the values, the verb, the extra
// value and the text; changes to the kind are dropped.  When outText is given
// it receives a single-byte copy of the text as the host left it (the caller
// frees it).  1 when the host left a negative action code, else 0; 0 without
// a control or when the control went away during the event.
PLATFORM_EXPORT int32_t QLT_EXTERNOLEACTION(CQLT32Ctrl* control, int16_t action, const char* kind, int32_t* value1,
                                            int32_t* value2, int16_t verb, int32_t* extra, const char* text,
                                            BSTR* outText);
}

// An action of a picture object through QLT_EXTERNOLEACTION; while it runs
// every picture's Write writes nothing.  When answer is given and the
// result is 0, *answer receives a new zero-terminated copy of the text the
// host left (the caller frees it with free); otherwise *answer is null.
int PictureExternAction(CQLT32Ctrl* control, int16_t action, const char* kind, int32_t* value1, int32_t* value2,
                        int16_t verb, int32_t* extra, const char* text, char** answer);
