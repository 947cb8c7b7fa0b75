// CCtrlView: a view whose window is a control of another window class (an
// edit control, a list view).  The control's own procedure paints and
// handles input; the view adds the document, activation and command
// routing of CView.
#include <afxwin.h>

IMPLEMENT_DYNCREATE(CCtrlView, CView)

BEGIN_MESSAGE_MAP(CCtrlView, CView)
ON_WM_PAINT()
END_MESSAGE_MAP()

CCtrlView::CCtrlView() : m_dwDefaultStyle(0) {}

CCtrlView::CCtrlView(LPCSTR lpszClass, DWORD dwStyle) : m_strClass(lpszClass), m_dwDefaultStyle(dwStyle) {}

BOOL CCtrlView::PreCreateWindow(CREATESTRUCTA& cs) {
    // Without a class there is nothing to make.
    if (m_strClass.IsEmpty()) return FALSE;
    cs.lpszClass = m_strClass;
    // The frame's default view style (with or without its border) stands
    // for the control's own.
    const DWORD style = static_cast<DWORD>(cs.style);
    if ((style | WS_BORDER) == AFX_WS_DEFAULT_VIEW) cs.style = static_cast<LONG>(m_dwDefaultStyle & (style | ~WS_BORDER));
    return CView::PreCreateWindow(cs);
}

void CCtrlView::OnPaint() {
    // The control paints itself.
    Default();
}

void CCtrlView::OnDraw(CDC* pDC) {
    if (pDC == nullptr || m_hWnd == nullptr) return;
    SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(pDC->m_hDC), PRF_CLIENT | PRF_ERASEBKGND);
}
