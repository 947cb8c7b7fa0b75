// Resource ids of the dialog library's tests.
#pragma once

// Gives dialog templates and controls plain macro numbers, so a resource script and C++ code can
// include the same ids and agree.
#define IDD_STANDARD 200
#define IDD_CONTROLS 201
#define IDD_CHILD 202
#define IDD_MISSING 299

#define IDC_NAME 1001
#define IDC_APPLY 1002
#define IDC_CHECK 1010
#define IDC_RADIO 1011
#define IDC_PUSHLIKE 1012
#define IDC_THREESTATE 1013
#define IDC_GROUP 1014
#define IDC_OWNERDRAWN 1015
#define IDC_LABEL 1016
#define IDC_FIELD 1017
#define IDC_READONLY 1018
#define IDC_VIDEO_BUTTON 8004
