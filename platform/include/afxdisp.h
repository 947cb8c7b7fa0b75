// The class library's automation support.  For now it offers the automation
// date and time classes, COleDateTime and COleDateTimeSpan; the COM types
// (VARIANT, COleVariant, COleDispatchDriver, ...) come with the COM layer.
#pragma once
#include <afx.h>
#include <platform/mfc/afx_oledatetime.h>
