// The class library's automation support: COleVariant, the OLE exceptions,
// dispatch drivers (COleDispatchDriver), class factories
// (COleObjectFactory) with the server entry points, the application's OLE
// state, and the automation date and time classes.  Dispatch maps and
// interface maps belong to CCmdTarget (afxwin.h).
#pragma once
#include <afx.h>
#include <ole2.h>
#include <platform/mfc/afx_cmdtarget.h>
#include <platform/mfc/afx_dispdriver.h>
#include <platform/mfc/afx_olefactory.h>
#include <platform/mfc/afx_oledatetime.h>
#include <platform/mfc/afx_oleexception.h>
#include <platform/mfc/afx_olevariant.h>
