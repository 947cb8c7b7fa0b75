// Ids of the test executable's resources.
#pragma once

#define IDB_STRIP 101
#define IDR_KEY_PNG 102
#define IDR_TINY_JPEG 103
#define IDR_KEY_AS_GIF 104
#define IDR_TEXT 105
#define IDR_WIDE_PNG 106
#define IDR_TALL_PNG 107
#define IDD_PLAIN 201
#define IDD_EXTENDED 202
#define IDC_FIRST 1001
#define IDC_SECOND 1002
