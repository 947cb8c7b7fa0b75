// Resource ids of the tools library.
#pragma once

// ---- Regular-expression tester dialog -------------------------------------
#define IDD_KV_REGEXP 4040
#define IDC_KV_REGEXP_PATTERN 4029
#define IDC_KV_REGEXP_TEXT 4030
#define IDC_KV_REGEXP_RESULTS 4031
#define IDC_KV_REGEXP_OK 4003
#define IDC_KV_REGEXP_CANCEL 4004
// ---- end of the regular-expression tester dialog --------------------------
