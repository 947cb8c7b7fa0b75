// The class library's window-level header: drawing classes (device
// contexts and GDI objects), command targets and message maps, menus and
// windows.
#pragma once
#include <afx.h>
#include <windows.h>
#include <afxres.h>

#include <platform/mfc/afx_gdi.h>
#include <platform/mfc/afx_msgmap.h>
#include <platform/mfc/afx_cmdtarget.h>
#include <platform/mfc/afx_menu.h>
#include <platform/mfc/afx_wnd.h>
#include <platform/mfc/afx_windc.h>
#include <platform/mfc/afx_winthread.h>
#include <platform/mfc/afx_winapp.h>
#include <platform/mfc/afx_commandline.h>
#include <platform/mfc/afx_docview.h>
#include <platform/mfc/afx_frame.h>
#include <platform/mfc/afx_mdi.h>
#include <platform/mfc/afx_controls.h>
#include <platform/mfc/afx_dialog.h>
#include <platform/mfc/afx_scrollview.h>
