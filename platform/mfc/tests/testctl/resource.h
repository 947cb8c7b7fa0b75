// Resource identifiers of the test control library, away from those of the
// programs that load it (they share one resource chain).
#pragma once
#define IDS_TESTCTRL 27100
#define IDS_TESTCTRL_PPG 27101
#define IDS_TESTCTRL_PPG_CAPTION 27102
#define IDB_TESTCTRL 27103
#define IDD_PROPPAGE_TESTCTRL 27110
#define IDC_TESTCTRL_COUNTER 27111
#define IDC_TESTCTRL_TEXT 27112
