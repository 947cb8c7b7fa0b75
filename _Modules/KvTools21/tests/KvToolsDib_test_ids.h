// Resource ids of the DIB, bitmap and dialog template tests.
#pragma once

#define IDB_TEST_STRIP 7001
#define IDB_TEST_CLR20 7002
#define IDB_TEST_CLR300 7003
#define IDB_TEST_RGB24 7004
#define IDB_TEST_RGB24T16 7005
#define IDD_TEST_TEMPLATE 7010
#define IDC_TEST_EDIT 7011
#define IDD_TEST_TEMPLATE_EX 7012
