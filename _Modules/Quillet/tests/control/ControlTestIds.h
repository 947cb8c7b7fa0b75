// Resource identifiers of the control tests' dialogs, away from the
// control module's own.
#pragma once
#define IDD_QLT_HOST 600
#define IDD_QLT_TEMPLATE 601
#define IDC_QLT1 1001
#define IDC_QLT2 1002
#define IDC_QLT_TEMPLATE 1003
