// The class library's extensions: control bars (toolbars, status bars,
// dialog bars), printing, splitter windows.
#pragma once
#include <afxwin.h>

#include <platform/mfc/afx_bars.h>
#include <platform/mfc/afx_print.h>
#include <platform/mfc/afx_splitter.h>
#include <platform/mfc/afx_preview.h>
