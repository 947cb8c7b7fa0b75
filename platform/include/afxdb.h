// The class library's database classes, as far as the program uses them:
// the long-binary column value.
#pragma once
#include <afxwin.h>

#include <platform/mfc/afx_database.h>
