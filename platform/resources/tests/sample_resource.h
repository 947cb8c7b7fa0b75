// Identifiers of sample.rc, shared with the test that reads it back.
#define IDD_SAMPLE 101
#define IDM_SAMPLE 102
#define IDR_LOGO 103
#define IDS_GREETING 110
#define IDS_FAREWELL 111
#define IDC_LABEL 1000
#define IDC_NAME 1001
#define IDC_OK 1
#define IDM_FILE_OPEN 2001
#define IDM_FILE_EXIT 2002
