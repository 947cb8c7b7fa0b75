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

// ---- Mail sender warnings ----
#define IDS_MAIL_SEND_TITLE 4014
#define IDS_MAIL_ATTACHMENT_NOT_FOUND 4015
#define IDS_MAIL_ATTACHMENT_OPEN_FAILURE 4016
#define IDS_MAIL_BAD_RECIPTYPE 4017
#define IDS_MAIL_FAILURE 4018
#define IDS_MAIL_INSUFFICIENT_MEMORY 4019
#define IDS_MAIL_LOGON_FAILURE 4020
#define IDS_MAIL_TEXT_TOO_LARGE 4021
#define IDS_MAIL_TOO_MANY_FILES 4022
#define IDS_MAIL_TOO_MANY_RECIPIENTS 4023
#define IDS_MAIL_UNKNOWN_RECIPIENT 4024
#define IDS_MAIL_SEND_ERROR 4025
#define IDS_MAIL_NO_ENTRY_POINT 4026
#define IDS_MAIL_NO_LIBRARY 4027
#define IDS_MAIL_NOT_AVAILABLE 4041
// ---- end of mail sender warnings ----
