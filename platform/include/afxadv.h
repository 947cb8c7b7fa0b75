// The class library's advanced classes: the recent-file list.
#pragma once
#include <afxwin.h>

#include <platform/mfc/afx_recentfiles.h>
