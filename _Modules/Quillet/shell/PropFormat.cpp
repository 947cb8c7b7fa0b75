// PROVISIONAL (replaced by the format-group numbers).
#include "shell/TextCtx.h"
int TEXTCTX::SetFormatGroupProperty(int32_t, LPARAM, int32_t*) { return 0; }
int TEXTCTX::GetFormatGroupProperty(int32_t, LPARAM, int32_t*) { return 0; }
