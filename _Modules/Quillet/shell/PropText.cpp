// PROVISIONAL (replaced by the text-group numbers).
#include "shell/TextCtx.h"
int TEXTCTX::SetTextGroupProperty(int32_t, LPARAM, int32_t*) { return 0; }
int TEXTCTX::GetTextGroupProperty(int32_t, LPARAM, int32_t*) { return 0; }
