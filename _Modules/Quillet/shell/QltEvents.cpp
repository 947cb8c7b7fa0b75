// PROVISIONAL (replaced by the control's events).
#include "shell/Controls.h"

BEGIN_EVENT_MAP(CQLT32Ctrl, COleControl)
END_EVENT_MAP()
