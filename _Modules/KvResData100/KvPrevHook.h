// Keyboard paging for the class library's print preview, and the copies
// that the application's own print loop makes of a page range.
#pragma once
#include <afxwin.h>

struct CPrintInfo;

class AFX_EXT_CLASS CKvPrevHook {
public:
    // A keyboard hook on the calling thread: Page Up and Up show the
    // previous page, Page Down and Down the next.
    static void HookPrintPreview();
    static void UnhookPrintPreview();
    // Called after each printed page: when the last page of the chosen
    // range has been printed and collated copies remain, the loop is sent
    // back to the range's first page with one copy fewer.
    static void MultipleCopiesPatch(CDC* pDC, CPrintInfo* pInfo);

protected:
    static LRESULT CALLBACK PrintPreviewHook(int nCode, WPARAM wParam, LPARAM lParam);

    static HHOOK s_hHook;
};
