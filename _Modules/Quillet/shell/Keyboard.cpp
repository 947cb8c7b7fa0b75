// PROVISIONAL (replaced by the keyboard handler).
#include "shell/TextCtx.h"
int32_t TEXTCTX::OnKey(UINT, WPARAM, LPARAM, int, int, int, int) { return 0; }
