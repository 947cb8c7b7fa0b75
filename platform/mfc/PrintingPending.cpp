// TEMPORARY while the printing and preview code is written: placeholders
// so that the library links.  Each owner deletes the definitions it writes.
#include <afxext.h>

void CView::OnEndPrintPreview(CDC*, CPrintInfo*, POINT, CPreviewView*) {}
void CFrameWnd::OnSetPreviewMode(BOOL, CPrintPreviewState*) {}
void CView::OnFilePrintPreview() {}
