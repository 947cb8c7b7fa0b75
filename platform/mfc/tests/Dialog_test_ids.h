// The ids of the dialog templates and controls the dialog, data exchange
// and property sheet tests are made from (Dialog_test.rc).
#pragma once

#define IDD_NUMBER 100
#define IDD_LISTS 101
#define IDD_CONTROLS 102
#define IDD_CHILD 103
#define IDD_PAGE1 110
#define IDD_PAGE2 111
#define IDD_PAGE3 112
#define IDD_MISSING 199

#define IDC_VALUE 1001
#define IDC_COMBO 1002
#define IDC_LIST 1003
#define IDC_EDIT 1004
#define IDC_CHECK 1005
#define IDC_RADIO1 1006
#define IDC_RADIO2 1007
#define IDC_RADIO3 1008
#define IDC_COMBO_EDIT 1009
#define IDC_SCROLL 1010
#define IDC_SLIDER 1011
#define IDC_AFTER_RADIOS 1012
