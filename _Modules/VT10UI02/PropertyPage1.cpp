#include "PropertyPage1.h"

#include "PropertySheet1.h"
#include "VT10UI02.h"

namespace {

// One rule of the child style: a bit of the style word or of the
// extended style word, to be taken away (when set) or given (when clear).
struct StyleRule {
    DWORD dwBit;
    BOOL bAdd;
    BOOL bExtended;
};

constexpr StyleRule kChildStyle[] = {
    {WS_CAPTION, FALSE, FALSE},
    {DS_MODALFRAME, FALSE, FALSE},
    {WS_DLGFRAME, FALSE, FALSE},
    {WS_THICKFRAME, FALSE, FALSE},
    {WS_POPUP, FALSE, FALSE},
    {WS_BORDER, FALSE, FALSE},
    {WS_VISIBLE, FALSE, FALSE},
    {WS_CHILD, TRUE, FALSE},
    {DS_CONTROL, TRUE, FALSE},
    {WS_EX_CONTROLPARENT, TRUE, TRUE},
    {WS_EX_DLGMODALFRAME, FALSE, TRUE},
};

}  // namespace

IMPLEMENT_DYNAMIC(CPropertyPage1, COwnerDrawDlg)

BEGIN_MESSAGE_MAP(CPropertyPage1, COwnerDrawResizeDlg2)
    ON_WM_CREATE()
    ON_WM_DRAWITEM()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CPropertyPage1::CPropertyPage1(UINT nIDTemplate, CPropertySheet1* pSheet, HINSTANCE hModule)
    : COwnerDrawResizeDlg2(nIDTemplate, pSheet, hModule), m_pSheet(pSheet) {
    EnableAutomation();
    // The panel is stretched around fixed corners over any page size.
    SetBackground(CVT10UI02::GetResource(CVT10UI02::PANEL_BACKGROUND, "PNG"), RGB(0, 0, 255), TRUE);
}

CPropertyPage1::~CPropertyPage1() = default;

BOOL CPropertyPage1::Create(CWnd* pParent) {
    const BOOL bCreated = COwnerDrawDlg::Create(pParent);
    if (!bCreated) return FALSE;
    AdjustStyle();
    // A page made from a pop-up template was created as a window of its
    // own; now that it has the child style it is put inside its sheet.
    if (pParent != nullptr && ::GetAncestor(m_hWnd, GA_PARENT) != pParent->GetSafeHwnd())
        ::SetParent(m_hWnd, pParent->GetSafeHwnd());
    return bCreated;
}

void CPropertyPage1::AdjustStyle() {
    const DWORD style = GetStyle();
    const DWORD exStyle = GetExStyle();
    DWORD remove = 0, add = 0, removeEx = 0, addEx = 0;
    for (const StyleRule& rule : kChildStyle) {
        const BOOL bSet = ((rule.bExtended ? exStyle : style) & rule.dwBit) == rule.dwBit;
        if (rule.bAdd && !bSet) (rule.bExtended ? addEx : add) |= rule.dwBit;
        if (!rule.bAdd && bSet) (rule.bExtended ? removeEx : remove) |= rule.dwBit;
    }
    if (remove != 0 || add != 0) ModifyStyle(remove, add, 0);
    if (removeEx != 0 || addEx != 0) ModifyStyleEx(removeEx, addEx, 0);
}

CSize CPropertyPage1::GetPageSize() const {
    CRect client;
    GetClientRect(&client);
    return client.Size();
}

void CPropertyPage1::OnSetActive() {
    if (HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE)) ::SetFocus(first);
}

void CPropertyPage1::OnKillActive() {}

void CPropertyPage1::DoDataExchange(CDataExchange* pDX) {
    COwnerDrawResizeDlg2::DoDataExchange(pDX);
    if (m_pSheet != nullptr) m_pSheet->DoPageDataExchange(pDX);
}

BOOL CPropertyPage1::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Cancel from a page cancels the whole sheet.  Only a command that is
    // carried out counts: the command-UI updates and the handler queries
    // that come this way with the same id must not close the sheet.
    if (nID == IDCANCEL && nCode == CN_COMMAND && pHandlerInfo == nullptr && m_pSheet != nullptr)
        m_pSheet->OnCancel();
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CPropertyPage1::OnCancel() {}

BOOL CPropertyPage1::OnInitDialog() {
    COwnerDrawResizeDlg2::OnInitDialog();
    return TRUE;
}

BOOL CPropertyPage1::PreTranslateMessage(MSG* pMsg) {
    if (pMsg != nullptr && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
        const BOOL bBackwards = ::GetKeyState(VK_SHIFT) < 0;
        HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
        HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), bBackwards);
        HWND back = ::GetNextDlgTabItem(m_hWnd, next, !bBackwards);
        // The focus is on the page's last stop going forward, or on its
        // first going back: it leaves the page for the sheet's neighbour
        // instead of wrapping round inside the page.
        const bool bLeaves = first != nullptr && (bBackwards ? back == first : next == first);
        HWND parent = ::GetParent(m_hWnd);
        if (bLeaves && parent != nullptr) {
            if (HWND target = ::GetNextDlgTabItem(parent, m_hWnd, bBackwards)) {
                ::SendMessageA(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
                return TRUE;
            }
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

int CPropertyPage1::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return COwnerDrawDlg::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CPropertyPage1::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (m_pSheet != nullptr) m_pSheet->OnPropertyPageDrawItem(nIDCtl, lpDrawItemStruct);
}

void CPropertyPage1::OnSetFocus(CWnd* pOldWnd) {
    // The focus given to the page itself goes on to its last stop when it
    // came back with Shift+Tab, else to its first.
    HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    HWND last = first != nullptr ? ::GetNextDlgTabItem(m_hWnd, first, TRUE) : nullptr;
    HWND target = ::GetKeyState(VK_SHIFT) < 0 ? last : first;
    if (target == nullptr) {
        CWnd::OnSetFocus(pOldWnd);
        return;
    }
    ::SetFocus(target);
}
