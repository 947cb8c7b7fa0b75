// PROVISIONAL (replaced by the paragraph-group numbers).
#include "shell/TextCtx.h"
int TEXTCTX::SetParGroupProperty(int32_t, LPARAM, int32_t*) { return 0; }
int TEXTCTX::GetParGroupProperty(int32_t, LPARAM, int32_t*) { return 0; }
