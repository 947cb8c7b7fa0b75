// The string classes as the template library offers them: CString,
// CStringA and CStringW.
#pragma once
#include <platform/mfc/afx_string.h>
