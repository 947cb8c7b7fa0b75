// PROVISIONAL (replaced by the mouse handler).
#include "shell/TextCtx.h"
int32_t TEXTCTX::OnMouse(UINT, WPARAM, POINT) { return 0; }
int32_t TEXTCTX::HoverCheck(POINT, int) { return 0; }
int32_t TEXTCTX::TagAtPoint(int32_t, int32_t) { return 0; }
void TEXTCTX::DragStep() {}
