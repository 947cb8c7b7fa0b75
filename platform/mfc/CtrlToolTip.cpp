// CToolTipCtrl: the tool-tip control's class, and the tool-tip controls
// other controls (trees, tabs, toolbars, trackbars) hand out.
#include <afxcmn.h>

#include <map>
#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

// The objects standing for tool-tip windows that have no permanent object
// of their own, one per window, for the thread's life.  They only point at
// their windows; they never own or destroy them.
class ToolTipViews {
public:
    ~ToolTipViews() {
        for (auto& [hWnd, pView] : m_views) pView->m_hWnd = nullptr;
    }
    CToolTipCtrl* For(HWND hWnd) {
        std::unique_ptr<CToolTipCtrl>& pView = m_views[hWnd];
        if (!pView) pView = std::make_unique<CToolTipCtrl>();
        return platform::mfc::ControlView(hWnd, *pView);
    }

private:
    std::map<HWND, std::unique_ptr<CToolTipCtrl>> m_views;
};

CToolTipCtrl* ToolTipOf(LRESULT lResult) {
    HWND hWnd = reinterpret_cast<HWND>(lResult);
    if (hWnd == nullptr) return nullptr;
    thread_local ToolTipViews views;
    return views.For(hWnd);
}

}  // namespace

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    return CWnd::CreateEx(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, AfxGetSafeHwnd(pParentWnd), nullptr);
}

void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) {
    ti = TOOLINFO{};
    ti.cbSize = sizeof(TOOLINFO);
    if (nIDTool == 0) {
        // The window itself is the tool, named by its handle under its parent.
        ti.hwnd = ::GetParent(AfxGetSafeHwnd(pWnd));
        ti.uFlags = TTF_IDISHWND;
        ti.uId = reinterpret_cast<UINT_PTR>(AfxGetSafeHwnd(pWnd));
    } else {
        ti.hwnd = AfxGetSafeHwnd(pWnd);
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr) return FALSE;
    // A rectangle tool needs its rectangle.
    if (nIDTool != 0 && lpRectTool == nullptr) return FALSE;
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    if (lpRectTool != nullptr) ti.rect = *lpRectTool;
    // A window tool watches its own mouse messages.
    if (nIDTool == 0) ti.uFlags |= TTF_SUBCLASS;
    ti.lpszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr || nIDText == 0) return FALSE;
    if (nIDTool != 0 && lpRectTool == nullptr) return FALSE;
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    if (lpRectTool != nullptr) ti.rect = *lpRectTool;
    if (nIDTool == 0) ti.uFlags |= TTF_SUBCLASS;
    // The control loads the string from the module that holds it.
    ti.hinst = AfxFindResourceHandle(MAKEINTRESOURCEA((nIDText >> 4) + 1), RT_STRING);
    ti.lpszText = MAKEINTRESOURCEA(nIDText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    if (pWnd == nullptr) return;
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
    if (pWnd == nullptr) return FALSE;
    FillInToolInfo(ToolInfo, pWnd, nIDTool);
    // No text buffer: the control would otherwise copy a string tool's text
    // into a buffer of a size it cannot know.  GetText gives the text.
    ToolInfo.lpszText = nullptr;
    return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&ToolInfo)));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
    if (pWnd == nullptr || lpRect == nullptr) return;
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
    str.Empty();
    if (pWnd == nullptr) return;
    // TTM_GETTEXT cuts the text to the buffer's size: grow it until it fits.
    std::vector<char> buffer(256);
    for (;;) {
        TOOLINFO ti;
        FillInToolInfo(ti, pWnd, nIDTool);
        buffer[0] = '\0';
        ti.lpszText = buffer.data();
        SendMessage(TTM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(&ti));
        buffer.back() = '\0';
        const size_t n = ::strnlen(buffer.data(), buffer.size());
        if (n < buffer.size() - 1 || buffer.size() >= 0x10000) {
            str = CString(buffer.data(), static_cast<int>(n));
            return;
        }
        buffer.assign(buffer.size() * 4, '\0');
    }
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    if (pWnd == nullptr) return;
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = const_cast<LPSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
    CString text;
    text.LoadString(nIDText);
    UpdateTipText(text, pWnd, nIDTool);
}

BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const {
    if (pWnd == nullptr || lpToolInfo == nullptr) return FALSE;
    TTHITTESTINFO hti{};
    hti.hwnd = AfxGetSafeHwnd(pWnd);
    hti.pt = pt;
    hti.ti.cbSize = sizeof(TOOLINFO);
    if (!SendMessage(TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hti))) return FALSE;
    *lpToolInfo = hti.ti;
    return TRUE;
}

// ---------------------------------------------------------------------------
// The tool tips of other controls.
CToolTipCtrl* CTreeCtrl::GetToolTips() const { return ToolTipOf(SendMessage(TVM_GETTOOLTIPS)); }
CToolTipCtrl* CTreeCtrl::SetToolTips(CToolTipCtrl* pWndTip) {
    return ToolTipOf(SendMessage(TVM_SETTOOLTIPS, reinterpret_cast<WPARAM>(AfxGetSafeHwnd(pWndTip))));
}
CToolTipCtrl* CTabCtrl::GetToolTips() const { return ToolTipOf(SendMessage(TCM_GETTOOLTIPS)); }
void CTabCtrl::SetToolTips(CToolTipCtrl* pWndTip) {
    SendMessage(TCM_SETTOOLTIPS, reinterpret_cast<WPARAM>(AfxGetSafeHwnd(pWndTip)));
}
CToolTipCtrl* CToolBarCtrl::GetToolTips() const { return ToolTipOf(SendMessage(TB_GETTOOLTIPS)); }
void CToolBarCtrl::SetToolTips(CToolTipCtrl* pTip) {
    SendMessage(TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(AfxGetSafeHwnd(pTip)));
}
CToolTipCtrl* CSliderCtrl::GetToolTips() const { return ToolTipOf(SendMessage(TBM_GETTOOLTIPS)); }
void CSliderCtrl::SetToolTips(CToolTipCtrl* pWndTip) {
    SendMessage(TBM_SETTOOLTIPS, reinterpret_cast<WPARAM>(AfxGetSafeHwnd(pWndTip)));
}
