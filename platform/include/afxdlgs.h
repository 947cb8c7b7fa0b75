// The class library's dialog header: dialogs, data exchange, and property
// sheets and pages.
#pragma once
#include <afxwin.h>

#include <platform/mfc/afx_dialog.h>
#include <platform/mfc/afx_ddx.h>
#include <platform/mfc/afx_propsheet.h>
#include <platform/mfc/afx_commondialogs.h>
#include <platform/mfc/afx_printdialogs.h>
