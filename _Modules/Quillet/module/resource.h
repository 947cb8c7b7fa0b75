// Resource identifiers of the control's module.  The control and the
// engine find these under the module's own handle.
#pragma once
// Strings: the control's and the property page's user type names, the
// page's caption and the bullet typeface name.
#define IDS_QLT32 1
#define IDS_QLT32_PPG 2
#define IDS_QLT32_PPG_CAPTION 100
#define IDS_QLT32_BULLET_TYPEFACE 101
// The toolbox picture and the about box.
#define IDB_QLT32 1
#define IDD_ABOUTBOX_QLT32 1
// The property page.
#define IDD_PROPPAGE_QLT32 100
// The hover pointers "Halo", "Finger" and "BigCross" (MouseHPointer 12-14).
#define IDC_QLT32_HALO 12
#define IDC_QLT32_FINGER 13
#define IDC_QLT32_BIGCROSS 14
// The print progress dialog "AbortDlg": its picture, the progress text and
// a hidden centred text.
#define IDI_QLT32_PRINTING 150
#define IDC_QLT32_PRINT_TEXT 60
#define IDC_QLT32_PRINT_NOTE 55
