// Resource ids of the text print view's tests.
#pragma once
#define IDR_RESUI_LIST 700
#define IDD_RESUI_LIST_FORM 701
#define IDM_RESUI_EXPORT 59728
