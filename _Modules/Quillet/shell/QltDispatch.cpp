// PROVISIONAL (replaced by the dispatch properties and methods).
#include "shell/Controls.h"

BEGIN_DISPATCH_MAP(CQLT32Ctrl, COleControl)
END_DISPATCH_MAP()
