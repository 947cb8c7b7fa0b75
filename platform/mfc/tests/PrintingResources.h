// Resource ids of the printing and print preview tests.
#pragma once
#define IDR_PAGES 300
#define IDD_PAGES_BAR 301
#define IDC_PAGES_BAR_BUTTON 1001
#define AFX_IDW_PAGES_BAR 0xE8F0
