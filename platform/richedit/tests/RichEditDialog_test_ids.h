// The ids of the dialog template the class library tests bind a rich-edit
// control in (RichEditDialog_test.rc).
#pragma once

#define IDD_RICHEDIT 100
#define IDC_RICHEDIT 1001
