#include "Edit2.h"

IMPLEMENT_DYNAMIC(CEdit2, CEdit)

BEGIN_MESSAGE_MAP(CEdit2, CEdit)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CEdit2::CEdit2(BOOL autoDelete) : m_bAutoDelete(autoDelete) {
    m_colors[colorText] = ::GetSysColor(COLOR_WINDOWTEXT);
    m_colors[colorBackground] = ::GetSysColor(COLOR_WINDOW);
    m_colors[colorReadOnlyBackground] = ::GetSysColor(COLOR_WINDOW);
}

CEdit2::~CEdit2() { m_brush.DeleteObject(); }

COLORREF CEdit2::SetColor(int index, COLORREF color) {
    if (index < 0 || index >= colorCount)
        return CLR_INVALID;
    COLORREF old = m_colors[index];
    m_colors[index] = color;
    if (::IsWindow(m_hWnd))
        Invalidate(TRUE);
    return old;
}

HBRUSH CEdit2::CtlColor(CDC* pDC, UINT /*nCtlColor*/) {
    COLORREF background = (GetStyle() & ES_READONLY) ? m_colors[colorReadOnlyBackground] : m_colors[colorBackground];
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(background);
    pDC->SetTextColor(m_colors[colorText]);
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(background);
    return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}

void CEdit2::PostNcDestroy() {
    CEdit::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

CEdit2* SubclassEdit(CWnd* wnd, BOOL autoDelete) {
    HWND hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    if (!::IsWindow(hwnd))
        return nullptr;
    char className[260] = "";
    ::GetClassNameA(hwnd, className, sizeof(className));
    if (_stricmp(className, "EDIT") != 0)
        return nullptr;
    CWnd* permanent = CWnd::FromHandlePermanent(hwnd);
    if (permanent && permanent->IsKindOf(RUNTIME_CLASS(CEdit2)))
        return nullptr;
    auto* edit = new CEdit2(autoDelete);
    if (!edit->SubclassWindow(hwnd)) {
        delete edit;
        return nullptr;
    }
    return edit;
}
