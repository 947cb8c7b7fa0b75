// The control's run-time class and its window messages.
#include "shell/Controls.h"

IMPLEMENT_DYNCREATE(CQLT32Ctrl, COleControl)

BEGIN_MESSAGE_MAP(CQLT32Ctrl, COleControl)
END_MESSAGE_MAP()
