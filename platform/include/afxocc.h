// The class library's ActiveX control container: COccManager,
// COleControlContainer and COleControlSite (CWnd::CreateControl is in
// afxwin.h, event sink maps with the command targets').
#pragma once
#include <afxdisp.h>
#include <afxwin.h>

#include <platform/mfc/afx_occ.h>
