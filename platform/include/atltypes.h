// CPoint, CSize and CRect as the template library offers them.
#pragma once
#include <platform/mfc/afx_geometry.h>
