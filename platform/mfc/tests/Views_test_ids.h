// Resource ids of the form view and splitter tests.
#pragma once
#define IDD_FORM 3001
#define IDD_FORM_PLAIN 3002
#define IDC_FORM_NAME 3101
#define IDC_FORM_CITY 3102
#define IDC_FORM_ACTIVE 3103
#define IDC_FORM_GO 3104
#define IDC_FORM_KIND 3105
#define IDR_VIEWS_FRAME 3201
#define ID_PANE_CMD 33001
#define ID_FRAME_ONLY_CMD 33002
