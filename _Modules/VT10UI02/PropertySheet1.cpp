#include "PropertySheet1.h"

#include "HelpRequest.h"
#include "VT10UI02.h"

#include <algorithm>

namespace {

// Set while a sheet hands a help request to its page, so that a page that
// sends the request back up does not start it again.
BOOL g_bInPageHelp = FALSE;

}  // namespace

IMPLEMENT_DYNAMIC(CPropertySheet1, COwnerDrawDlg)

BEGIN_MESSAGE_MAP(CPropertySheet1, COwnerDrawResizeDlg2)
    ON_WM_SIZE()
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_COMMAND(ID_HELP, &CPropertySheet1::OnHelp)
END_MESSAGE_MAP()

CPropertySheet1::CPropertySheet1(UINT nIDTemplate, CWnd* pParent, HINSTANCE hModule)
    : COwnerDrawResizeDlg2(nIDTemplate, pParent, hModule), m_nActivePage(0) {
    EnableAutomation();
    SetBackground(CVT10UI02::GetResource(CVT10UI02::SHEET_BACKGROUND, "PNG"), RGB(0, 0, 255), FALSE);
}

CPropertySheet1::~CPropertySheet1() {
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i) delete m_pages[i];
    m_pages.RemoveAll();
}

void CPropertySheet1::AddPage(CPropertyPage1* pPage) {
    if (pPage != nullptr) m_pages.Add(pPage);
}

CPropertyPage1* CPropertySheet1::GetPage(UINT nIndex) const {
    if (nIndex >= static_cast<UINT>(m_pages.GetSize())) AfxThrowInvalidArgException();
    return m_pages[static_cast<INT_PTR>(nIndex)];
}

CPropertyPage1* CPropertySheet1::GetActivePage() const {
    const UINT nIndex = GetActiveIndex();
    return nIndex < static_cast<UINT>(m_pages.GetSize()) ? m_pages[static_cast<INT_PTR>(nIndex)] : nullptr;
}

// ---------------------------------------------------------------------------
// Controls of the sheet and of its pages.

CWnd* CPropertySheet1::GetDlgItem(int nID) const { return GetDlgItemPriv(nID); }

CWnd* CPropertySheet1::GetDlgItem(UINT nID) const { return GetDlgItemPriv(static_cast<int>(nID)); }

CWnd* CPropertySheet1::GetDlgItemPriv(int nID) const {
    if (HWND own = ::GetDlgItem(m_hWnd, nID)) return CWnd::FromHandle(own);
    if (const CPropertyPage1* page = GetPageFromControlID(nID))
        if (HWND control = ::GetDlgItem(page->m_hWnd, nID)) return CWnd::FromHandle(control);
    return nullptr;
}

CPropertyPage1* CPropertySheet1::GetPageFromControlID(int nID) const {
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i) {
        CPropertyPage1* page = m_pages[i];
        if (::IsWindow(page->GetSafeHwnd()) && ::GetDlgItem(page->m_hWnd, nID) != nullptr) return page;
    }
    return nullptr;
}

void CPropertySheet1::OnPropertyPageDrawItem(int, LPDRAWITEMSTRUCT) {}

// ---------------------------------------------------------------------------
// Pages.

void CPropertySheet1::SetActivePage(UINT nIndex) {
    if (nIndex >= static_cast<UINT>(m_pages.GetSize())) return;
    if (nIndex != m_nActivePage)
        if (CPropertyPage1* active = GetActivePage()) active->OnKillActive();
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i) {
        CPropertyPage1* page = m_pages[i];
        if (!::IsWindow(page->GetSafeHwnd())) continue;
        if (static_cast<UINT>(i) == nIndex) {
            page->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            page->ShowWindow(SW_SHOW);
        } else {
            page->ShowWindow(SW_HIDE);
        }
    }
    m_nActivePage = nIndex;
    m_pages[static_cast<INT_PTR>(nIndex)]->OnSetActive();
}

CSize CPropertySheet1::GetPageSize() const {
    CSize size(0, 0);
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i) {
        const CSize page = m_pages[i]->GetPageSize();
        size.cx = std::max(size.cx, page.cx);
        size.cy = std::max(size.cy, page.cy);
    }
    return size;
}

CSize CPropertySheet1::GetMinPageTrackSize() const {
    CSize size(0, 0);
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i) {
        HWND page = m_pages[i]->GetSafeHwnd();
        if (!::IsWindow(page)) continue;
        MINMAXINFO info = {};
        if (::SendMessageA(page, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)) != 0) continue;
        size.cx = std::max(size.cx, static_cast<LONG>(info.ptMinTrackSize.x));
        size.cy = std::max(size.cy, static_cast<LONG>(info.ptMinTrackSize.y));
    }
    return size;
}

void CPropertySheet1::DoPageDataExchange(CDataExchange*) {}

void CPropertySheet1::UpdateData_AllPages(BOOL bSaveAndValidate) {
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i)
        if (::IsWindow(m_pages[i]->GetSafeHwnd())) m_pages[i]->UpdateData(bSaveAndValidate);
}

void CPropertySheet1::UpdateDialogControlsVirtual(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) {
    COwnerDrawResizeDlg2::UpdateDialogControlsVirtual(pTarget, bDisableIfNoHandler);
    if (CPropertyPage1* active = GetActivePage()) active->UpdateDialogControlsVirtual(pTarget, bDisableIfNoHandler);
}

// ---------------------------------------------------------------------------
// Messages.

BOOL CPropertySheet1::OnInitDialog() {
    COwnerDrawResizeDlg2::OnInitDialog();
    return TRUE;
}

void CPropertySheet1::OnCancel() { COwnerDrawResizeDlg2::OnCancel(); }

void CPropertySheet1::OnSize(UINT nType, int cx, int cy) { COwnerDrawResizeDlg2::OnSize(nType, cx, cy); }

int CPropertySheet1::OnCreate(LPCREATESTRUCT lpCreateStruct) { return COwnerDrawResizeDlg2::OnCreate(lpCreateStruct); }

BOOL CPropertySheet1::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(CWnd::Default()); }

void CPropertySheet1::OnHelp() {
    CPropertyPage1* active = GetActivePage();
    if (active != nullptr && active->GetHelpID() != 0) {
        if (g_bInPageHelp) return;
        g_bInPageHelp = TRUE;
        const LRESULT answered = ::SendMessageA(active->GetSafeHwnd(), WM_COMMANDHELP, 0, 0);
        g_bInPageHelp = FALSE;
        if (answered != 0) return;
    }
    SendHelpRequest(this, m_nIDHelp);
}
