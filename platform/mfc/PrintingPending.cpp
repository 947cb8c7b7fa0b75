// TEMPORARY while the printing and preview code is written: placeholders
// so that the library links.  Each owner deletes the definitions it writes.
#include <afxext.h>

BOOL CView::OnPreparePrinting(CPrintInfo*) { return TRUE; }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}
void CWinApp::DevModeChange(LPSTR) {}
INT_PTR CWinApp::DoPrintDialog(CPrintDialog*) { return IDCANCEL; }
void CView::OnEndPrintPreview(CDC*, CPrintInfo*, POINT, CPreviewView*) {}
void CFrameWnd::OnSetPreviewMode(BOOL, CPrintPreviewState*) {}
