// CPropertySheet: the sheet window (a dialog from a template built in
// memory), its pages, page switching through the tab control or the
// wizard buttons, and the OK / Cancel / Apply protocol with the pages.
#include <afxwin.h>
#include <commctrl.h>
#include <platform/mfc/afx_propsheet.h>
#include <platform/text.h>

#include "DialogTemplateWriter.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using platform::mfc::DialogTemplateWriter;

struct SheetControl {
    UINT id;
    const char* cls;  // null: a button
    const char* text;
    DWORD style;
};

// Each control starts at 0,0 in a button's size: the layout places it once
// the pages' sizes are known.
void WriteItem(DialogTemplateWriter& w, const SheetControl& c) {
    w.Item(c.style | WS_CHILD, 0, 0, 50, 14, static_cast<WORD>(c.id), c.cls, 0x0080, c.text);
}

constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

bool IsButtonUsable(HWND hWnd) { return hWnd != nullptr && ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd); }

}  // namespace

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CPropertySheet::HandleInitDialog)
END_MESSAGE_MAP()

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage) {
    std::memset(&m_psh, 0, sizeof m_psh);
    m_psh.dwSize = sizeof m_psh;
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
    m_nActive = -1;
    m_bModeless = FALSE;
    m_bCancelToClose = FALSE;
    m_hWndTop = nullptr;
    m_dwWizButtons = PSWIZB_BACK | PSWIZB_NEXT;
    m_rcPage = RECT{};
}

CPropertySheet::CPropertySheet() { CommonConstruct(nullptr, 0); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
    CommonConstruct(nullptr, 0);
    Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
    CommonConstruct(nullptr, 0);
    Construct(pszCaption, pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet() {
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
    m_strCaption.LoadString(nIDCaption);
    m_psh.pszCaption = m_strCaption;
    m_pParentWnd = pParentWnd;
    m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::Construct(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
    m_strCaption = pszCaption != nullptr ? pszCaption : "";
    m_psh.pszCaption = m_strCaption;
    m_pParentWnd = pParentWnd;
    m_psh.nStartPage = iSelectPage;
}

// ---------------------------------------------------------------------------
// Pages.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
    if (pPage == nullptr || std::find(m_pages.begin(), m_pages.end(), pPage) != m_pages.end()) return;
    m_pages.push_back(pPage);
    m_psh.nPages = static_cast<UINT>(m_pages.size());
    if (m_hWnd == nullptr) return;
    HWND hWndTab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
    if (hWndTab != nullptr) {
        CString caption = pPage->GetCaption();
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.GetBuffer();
        ::SendMessageA(hWndTab, TCM_INSERTITEMA, m_pages.size() - 1, reinterpret_cast<LPARAM>(&item));
        caption.ReleaseBuffer();
    }
    if (m_nActive < 0) ActivatePage(static_cast<int>(m_pages.size()) - 1, 0);
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

void CPropertySheet::RemovePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return;
    CPropertyPage* pPage = m_pages[static_cast<size_t>(nPage)];
    if (m_hWnd != nullptr) {
        // The active page gives way to a neighbour first.
        if (nPage == m_nActive && GetPageCount() > 1) {
            const int next = nPage + 1 < GetPageCount() ? nPage + 1 : nPage - 1;
            ActivatePage(next, 0);
            if (m_nActive == nPage) m_nActive = -1;
        } else if (nPage == m_nActive) {
            m_nActive = -1;
        }
        HWND hWndTab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
        if (hWndTab != nullptr) ::SendMessageA(hWndTab, TCM_DELETEITEM, static_cast<WPARAM>(nPage), 0);
        if (pPage->m_hWnd != nullptr) {
            m_changed.erase(std::remove(m_changed.begin(), m_changed.end(), pPage->m_hWnd), m_changed.end());
            pPage->DestroyWindow();
        }
        if (m_nActive > nPage) --m_nActive;
    }
    pPage->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + nPage);
    m_psh.nPages = static_cast<UINT>(m_pages.size());
    if (m_hWnd != nullptr) {
        UpdateApply();
        HWND hWndTab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
        if (hWndTab != nullptr && m_nActive >= 0) ::SendMessageA(hWndTab, TCM_SETCURSEL, m_nActive, 0);
    }
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    if (nPage < 0 || nPage >= GetPageCount()) return nullptr;
    return m_pages[static_cast<size_t>(nPage)];
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) {
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    if (m_hWnd == nullptr) return GetPage(static_cast<int>(m_psh.nStartPage));
    return GetPage(m_nActive);
}

int CPropertySheet::GetActiveIndex() const {
    if (m_hWnd == nullptr) return static_cast<int>(m_psh.nStartPage);
    return m_nActive;
}

BOOL CPropertySheet::SetActivePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    if (m_hWnd == nullptr) {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    if (nPage == m_nActive) return TRUE;
    if (m_nActive >= 0 && NotifyPage(m_nActive, PSN_KILLACTIVE) != 0) return FALSE;
    return ActivatePage(nPage, 0);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

CTabCtrl* CPropertySheet::GetTabControl() const {
    if (m_hWnd == nullptr || IsWizard()) return nullptr;
    HWND hWndTab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
    // The tab control class adds no data to CWnd: the temporary object
    // stands for it, as for every FromHandle of a control.
    return hWndTab != nullptr ? reinterpret_cast<CTabCtrl*>(CWnd::FromHandle(hWndTab)) : nullptr;
}

int CPropertySheet::PageIndexOfId(LRESULT id) const {
    for (size_t i = 0; i < m_pages.size(); ++i) {
        LPCSTR name = m_pages[i]->m_psp.pszTemplate;
        if (!(m_pages[i]->m_psp.dwFlags & PSP_DLGINDIRECT) && IS_INTRESOURCE(name) && name != nullptr &&
            LOWORD(reinterpret_cast<ULONG_PTR>(name)) == static_cast<WORD>(id))
            return static_cast<int>(i);
    }
    return -1;
}

int CPropertySheet::PageIndexOfHwnd(HWND hWnd) const {
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (hWnd != nullptr && m_pages[i]->m_hWnd == hWnd) return static_cast<int>(i);
    return -1;
}

LRESULT CPropertySheet::NotifyPage(int nPage, UINT code, LPARAM lParam) {
    CPropertyPage* pPage = GetPage(nPage);
    if (pPage == nullptr || pPage->m_hWnd == nullptr) return 0;
    PSHNOTIFY nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = 0;
    nm.hdr.code = code;
    nm.lParam = lParam;
    return ::SendMessageA(pPage->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
}

// Makes page nPage the active one (the caller has let the old one go).  A
// page that answers PSN_SETACTIVE with -1 is passed over in `direction`
// (0: refused), or with a template id sends the sheet to that page.
bool CPropertySheet::ActivatePage(int nPage, int direction) {
    for (int guard = 0; guard <= GetPageCount() && nPage >= 0 && nPage < GetPageCount(); ++guard) {
        CPropertyPage* pPage = m_pages[static_cast<size_t>(nPage)];
        if (pPage->m_hWnd == nullptr && !pPage->CreatePage(this, m_rcPage)) return false;
        const LRESULT r = NotifyPage(nPage, PSN_SETACTIVE);
        if (r == 0) {
            CPropertyPage* pOld = GetPage(m_nActive);
            m_nActive = nPage;
            ::SetWindowPos(pPage->m_hWnd, nullptr, m_rcPage.left, m_rcPage.top, m_rcPage.right - m_rcPage.left,
                           m_rcPage.bottom - m_rcPage.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            if (pOld != nullptr && pOld != pPage && pOld->m_hWnd != nullptr) pOld->ShowWindow(SW_HIDE);
            HWND hWndTab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
            if (hWndTab != nullptr) ::SendMessageA(hWndTab, TCM_SETCURSEL, static_cast<WPARAM>(nPage), 0);
            if (IsWizard()) UpdateWizardButtons();
            // The focus goes to the page's first control, unless it is on
            // the tab control (the user is choosing pages).
            HWND hWndFocus = ::GetFocus();
            if (hWndFocus == nullptr || hWndFocus != hWndTab) {
                HWND hWndFirst = ::GetNextDlgTabItem(pPage->m_hWnd, nullptr, FALSE);
                if (hWndFirst != nullptr && ::IsChild(pPage->m_hWnd, hWndFirst)) ::SetFocus(hWndFirst);
            }
            return true;
        }
        if (r == -1) {
            if (direction == 0) return false;
            nPage += direction;
            continue;
        }
        nPage = PageIndexOfId(r);
    }
    return false;
}

// ---------------------------------------------------------------------------
// The window.
BOOL CPropertySheet::CreateSheetWindow(CWnd* pParentWnd, bool modeless, DWORD dwStyle, DWORD dwExStyle) {
    const bool wizard = IsWizard();
    DialogTemplateWriter w;
    if (dwStyle == static_cast<DWORD>(-1))
        dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | (modeless ? WS_VISIBLE : 0);
    dwStyle |= DS_SETFONT | WS_CLIPCHILDREN;
    dwStyle &= ~(DS_CONTROL);
    std::vector<SheetControl> controls;
    controls.push_back({AFX_IDC_TAB_CONTROL, WC_TABCONTROLA, "",
                        (wizard ? 0u : static_cast<DWORD>(WS_VISIBLE)) | WS_TABSTOP | WS_CLIPSIBLINGS});
    if (!modeless) {
        if (wizard) {
            controls.push_back({ID_WIZBACK, nullptr, "< &Back", kButton});
            controls.push_back({ID_WIZNEXT, nullptr, "&Next >", kButton | BS_DEFPUSHBUTTON});
            controls.push_back({ID_WIZFINISH, nullptr, "Finish", WS_TABSTOP | BS_PUSHBUTTON});
            controls.push_back({IDCANCEL, nullptr, "Cancel", kButton});
        } else {
            controls.push_back({IDOK, nullptr, "OK", kButton | BS_DEFPUSHBUTTON});
            controls.push_back({IDCANCEL, nullptr, "Cancel", kButton});
            if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
                controls.push_back({ID_APPLY_NOW, nullptr, "&Apply", kButton | WS_DISABLED});
        }
        if (m_psh.dwFlags & PSH_HASHELP) controls.push_back({IDHELP, nullptr, "Help", kButton});
    }

    CString caption = m_strCaption;
    if (m_psh.pszCaption != nullptr && m_psh.pszCaption != static_cast<LPCSTR>(m_strCaption)) caption = m_psh.pszCaption;
    if (m_psh.dwFlags & PSH_PROPTITLE) caption += " Properties";
    w.Header(dwStyle, dwExStyle | WS_EX_CONTROLPARENT, static_cast<WORD>(controls.size()), 200, 150, caption, 8,
             "MS Shell Dlg");
    for (const SheetControl& c : controls) WriteItem(w, c);
    m_template = w.Take();

    m_bModeless = modeless;
    m_nActive = -1;
    m_changed.clear();
    m_bCancelToClose = FALSE;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(),
                                             reinterpret_cast<LPCDLGTEMPLATE>(m_template.data()),
                                             AfxGetSafeHwnd(pParentWnd), AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (hWnd == nullptr) {
        if (m_hWnd != nullptr && !::IsWindow(m_hWnd)) Detach();
        return FALSE;
    }
    return TRUE;
}

void CPropertySheet::LayoutSheet() {
    const bool wizard = IsWizard();
    // The largest page, in this sheet's dialog units and then pixels.
    SIZE dlu{0, 0};
    for (CPropertyPage* pPage : m_pages) {
        SIZE s{};
        if (pPage->TemplateInfo(&s, nullptr)) {
            dlu.cx = std::max(dlu.cx, s.cx);
            dlu.cy = std::max(dlu.cy, s.cy);
        }
    }
    RECT page{0, 0, dlu.cx, dlu.cy};
    ::MapDialogRect(m_hWnd, &page);
    RECT unit{0, 0, 7, 7};
    ::MapDialogRect(m_hWnd, &unit);
    RECT button{0, 0, 50, 14};
    ::MapDialogRect(m_hWnd, &button);
    RECT gap{0, 0, 4, 4};
    ::MapDialogRect(m_hWnd, &gap);
    const int mx = unit.right, my = unit.bottom, bw = button.right, bh = button.bottom;

    HWND hWndTab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
    int areaRight = 0, areaBottom = 0;
    if (!wizard && hWndTab != nullptr) {
        // The tab control big enough for the page area TCM_ADJUSTRECT gives.
        RECT tab{mx, my, mx + page.right, my + page.bottom};
        ::SendMessageA(hWndTab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&tab));
        ::OffsetRect(&tab, mx - tab.left, my - tab.top);
        ::MoveWindow(hWndTab, tab.left, tab.top, tab.right - tab.left, tab.bottom - tab.top, FALSE);
        RECT client{};
        ::GetClientRect(hWndTab, &client);
        ::SendMessageA(hWndTab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&client));
        ::OffsetRect(&client, tab.left, tab.top);
        m_rcPage = client;
        areaRight = tab.right;
        areaBottom = tab.bottom;
    } else {
        m_rcPage = RECT{mx, my, mx + page.right, my + page.bottom};
        areaRight = m_rcPage.right;
        areaBottom = m_rcPage.bottom;
    }

    // The buttons in a row under the page area, right-aligned.
    static const UINT kOrder[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP};
    std::vector<HWND> row;
    for (UINT id : kOrder) {
        HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id));
        if (h == nullptr) continue;
        // Next and Finish share a place unless the wizard shows both.
        if (id == ID_WIZFINISH && !(m_psh.dwFlags & PSH_WIZARDHASFINISH)) continue;
        row.push_back(h);
    }
    int width = areaRight + mx;
    const int rowWidth = static_cast<int>(row.size()) * bw + (row.empty() ? 0 : (static_cast<int>(row.size()) - 1) * gap.right);
    width = std::max(width, rowWidth + 2 * mx);
    const int y = areaBottom + my;
    int x = width - mx - rowWidth;
    for (HWND h : row) {
        ::MoveWindow(h, x, y, bw, bh, FALSE);
        if (::GetDlgCtrlID(h) == ID_WIZNEXT && !(m_psh.dwFlags & PSH_WIZARDHASFINISH)) {
            if (HWND hFinish = ::GetDlgItem(m_hWnd, ID_WIZFINISH)) ::MoveWindow(hFinish, x, y, bw, bh, FALSE);
        }
        x += bw + gap.right;
    }
    const int height = row.empty() ? areaBottom + my : y + bh + my;

    // The window around that client area.
    RECT wr{}, cr{};
    ::GetWindowRect(m_hWnd, &wr);
    ::GetClientRect(m_hWnd, &cr);
    const int frameX = (wr.right - wr.left) - (cr.right - cr.left);
    const int frameY = (wr.bottom - wr.top) - (cr.bottom - cr.top);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width + frameX, height + frameY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM) {
    Default();
    HWND hWndTab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
    if (hWndTab != nullptr && !IsWizard()) {
        for (size_t i = 0; i < m_pages.size(); ++i) {
            CString caption = m_pages[i]->GetCaption();
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = caption.GetBuffer();
            ::SendMessageA(hWndTab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
            caption.ReleaseBuffer();
        }
    }
    LayoutSheet();
    if (!(GetStyle() & WS_CHILD)) CenterWindow();
    if (IsWizard()) UpdateWizardButtons();
    int start = static_cast<int>(m_psh.nStartPage);
    if (m_psh.dwFlags & PSH_USEPSTARTPAGE) {
        start = 0;
        for (size_t i = 0; i < m_pages.size(); ++i)
            if (m_pages[i]->m_psp.pszTemplate == m_psh.pStartPage) start = static_cast<int>(i);
    }
    if (start < 0 || start >= GetPageCount()) start = 0;
    if (!ActivatePage(start, 1)) ActivatePage(0, 1);
    OnInitDialog();
    // The focus is where the active page put it.
    return FALSE;
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

INT_PTR CPropertySheet::DoModal() {
    if (m_hWnd != nullptr) return -1;
    AfxUnhookWindowCreate();
    CWnd* pOwner = CWnd::GetSafeOwner(m_pParentWnd, &m_hWndTop);
    HWND hWndParent = AfxGetSafeHwnd(pOwner);
    m_psh.hwndParent = hWndParent;
    BOOL bEnableParent = FALSE;
    if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    try {
        if (CreateSheetWindow(CWnd::FromHandle(hWndParent), false, static_cast<DWORD>(-1), 0)) {
            if (m_nFlags & WF_CONTINUEMODAL) RunModalLoop(MLF_SHOWONIDLE);
            if (m_hWnd != nullptr)
                SetWindowPos(nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    } catch (CException* e) {
        e->Delete();
        m_nModalResult = -1;
    }
    m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
    if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != nullptr && ::IsWindow(hWndParent) &&
        (::GetActiveWindow() == m_hWnd || ::GetActiveWindow() == nullptr))
        ::SetActiveWindow(hWndParent);
    if (m_hWnd != nullptr) DestroyWindow();
    if (m_hWndTop != nullptr && ::IsWindow(m_hWndTop)) ::EnableWindow(m_hWndTop, TRUE);
    m_hWndTop = nullptr;
    for (CPropertyPage* pPage : m_pages) pPage->m_pSheet = nullptr;
    m_nActive = -1;
    return m_nModalResult;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
    if (m_hWnd != nullptr) return FALSE;
    if (pParentWnd == nullptr) pParentWnd = m_pParentWnd;
    if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();
    m_psh.dwFlags |= PSH_MODELESS;
    if (!CreateSheetWindow(pParentWnd, true, dwStyle, dwExStyle)) return FALSE;
    if (GetStyle() & WS_VISIBLE) ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void CPropertySheet::EndDialog(int nEndID) {
    m_nModalResult = nEndID;
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) {
        EndModalLoop(nEndID);
        return;
    }
    // A modeless sheet is hidden; its owner destroys it.
    if (m_hWnd != nullptr) ShowWindow(SW_HIDE);
}

void CPropertySheet::SetTitle(LPCSTR lpszText, UINT nStyle) {
    m_strCaption = lpszText != nullptr ? lpszText : "";
    m_psh.pszCaption = m_strCaption;
    if (nStyle & PSH_PROPTITLE)
        m_psh.dwFlags |= PSH_PROPTITLE;
    else
        m_psh.dwFlags &= ~PSH_PROPTITLE;
    if (m_hWnd != nullptr) SendMessage(PSM_SETTITLEA, nStyle, reinterpret_cast<LPARAM>(lpszText));
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags) {
    m_dwWizButtons = dwFlags;
    if (m_hWnd != nullptr) SendMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(dwFlags));
}

void CPropertySheet::SetFinishText(LPCSTR lpszText) {
    m_strFinishText = lpszText != nullptr ? lpszText : "";
    if (m_hWnd != nullptr) SendMessage(PSM_SETFINISHTEXTA, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CPropertySheet::PressButton(int nButton) {
    if (m_hWnd != nullptr) SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(nButton));
}

void CPropertySheet::UpdateApply() {
    HWND hWndApply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW);
    if (hWndApply != nullptr) ::EnableWindow(hWndApply, !m_changed.empty());
}

void CPropertySheet::UpdateWizardButtons() {
    HWND hBack = ::GetDlgItem(m_hWnd, ID_WIZBACK);
    HWND hNext = ::GetDlgItem(m_hWnd, ID_WIZNEXT);
    HWND hFinish = ::GetDlgItem(m_hWnd, ID_WIZFINISH);
    if (hBack == nullptr || hNext == nullptr || hFinish == nullptr) return;
    const DWORD f = m_dwWizButtons;
    const bool hasFinish = (m_psh.dwFlags & PSH_WIZARDHASFINISH) != 0;
    if (!m_strFinishText.IsEmpty()) {
        // The finish text: Finish alone, enabled, where Next was.
        ::SetWindowTextA(hFinish, m_strFinishText);
        ::ShowWindow(hBack, SW_HIDE);
        ::ShowWindow(hNext, SW_HIDE);
        ::ShowWindow(hFinish, SW_SHOW);
        ::EnableWindow(hFinish, TRUE);
        SendMessage(DM_SETDEFID, ID_WIZFINISH);
        return;
    }
    ::EnableWindow(hBack, (f & PSWIZB_BACK) != 0);
    const bool finish = (f & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    if (hasFinish) {
        ::ShowWindow(hNext, SW_SHOW);
        ::EnableWindow(hNext, (f & PSWIZB_NEXT) != 0);
        ::ShowWindow(hFinish, SW_SHOW);
        ::EnableWindow(hFinish, (f & PSWIZB_FINISH) != 0);
    } else if (finish) {
        ::ShowWindow(hNext, SW_HIDE);
        ::ShowWindow(hFinish, SW_SHOW);
        ::EnableWindow(hFinish, (f & PSWIZB_FINISH) != 0);
    } else {
        ::ShowWindow(hFinish, SW_HIDE);
        ::ShowWindow(hNext, SW_SHOW);
        ::EnableWindow(hNext, (f & PSWIZB_NEXT) != 0);
    }
    // Enter presses the forward button that can be pressed.
    if (IsButtonUsable(hNext))
        SendMessage(DM_SETDEFID, ID_WIZNEXT);
    else if (IsButtonUsable(hFinish))
        SendMessage(DM_SETDEFID, ID_WIZFINISH);
}

bool CPropertySheet::ApplyPages(bool bClose) {
    if (m_nActive >= 0 && NotifyPage(m_nActive, PSN_KILLACTIVE) != 0) return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_pages[static_cast<size_t>(i)]->m_hWnd == nullptr) continue;  // never shown: nothing to apply
        const LRESULT r = NotifyPage(i, PSN_APPLY, bClose ? TRUE : FALSE);
        if (r == PSNRET_INVALID) {
            if (i != m_nActive) ActivatePage(i, 0);
            return false;
        }
        if (r == PSNRET_INVALID_NOCHANGEPAGE) return false;
    }
    m_changed.clear();
    UpdateApply();
    return true;
}

void CPropertySheet::OnButton(UINT nID) {
    switch (nID) {
    case IDOK:
        if (ApplyPages(true)) EndDialog(IDOK);
        break;
    case ID_APPLY_NOW: ApplyPages(false); break;
    case IDCANCEL:
        if (m_bCancelToClose && !IsWizard()) {
            // Cancel became Close's partner: it is disabled.
            break;
        }
        if (m_nActive >= 0 && NotifyPage(m_nActive, PSN_QUERYCANCEL) != 0) break;
        for (int i = 0; i < GetPageCount(); ++i) NotifyPage(i, PSN_RESET, FALSE);
        EndDialog(IDCANCEL);
        break;
    case IDHELP: NotifyPage(m_nActive, PSN_HELP); break;
    case ID_WIZBACK:
    case ID_WIZNEXT: {
        const bool back = nID == ID_WIZBACK;
        const LRESULT r = NotifyPage(m_nActive, back ? PSN_WIZBACK : PSN_WIZNEXT);
        if (r == -1) break;
        const int target = r == 0 ? m_nActive + (back ? -1 : 1) : PageIndexOfId(r);
        if (target < 0 || target >= GetPageCount()) break;
        if (NotifyPage(m_nActive, PSN_KILLACTIVE) != 0) break;
        ActivatePage(target, back ? -1 : 1);
        break;
    }
    case ID_WIZFINISH:
        if (m_nActive >= 0 && NotifyPage(m_nActive, PSN_KILLACTIVE) != 0) break;
        if (NotifyPage(m_nActive, PSN_WIZFINISH) != 0) break;
        EndDialog(ID_WIZFINISH);
        break;
    default: break;
    }
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    switch (nID) {
    case IDOK:
    case IDCANCEL:
    case ID_APPLY_NOW:
    case IDHELP:
    case ID_WIZBACK:
    case ID_WIZNEXT:
    case ID_WIZFINISH: {
        if (nCode != BN_CLICKED) break;
        // A button that is not there, hidden or disabled does nothing
        // (Escape and Enter arrive without the control).
        HWND hWndButton = ::GetDlgItem(m_hWnd, static_cast<int>(nID));
        if (!IsButtonUsable(hWndButton)) return TRUE;
        OnButton(nID);
        return TRUE;
    }
    default: break;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (pNMHDR != nullptr && pNMHDR->idFrom == AFX_IDC_TAB_CONTROL) {
        if (pNMHDR->code == TCN_SELCHANGING) {
            // The active page may refuse to go.
            const LRESULT refuse = m_nActive >= 0 ? NotifyPage(m_nActive, PSN_KILLACTIVE) : 0;
            if (pResult != nullptr) *pResult = refuse != 0 ? TRUE : FALSE;
            return TRUE;
        }
        if (pNMHDR->code == TCN_SELCHANGE) {
            const int nSel = static_cast<int>(::SendMessageA(pNMHDR->hwndFrom, TCM_GETCURSEL, 0, 0));
            if (!ActivatePage(nSel, 0))
                ::SendMessageA(pNMHDR->hwndFrom, TCM_SETCURSEL, static_cast<WPARAM>(m_nActive), 0);
            if (pResult != nullptr) *pResult = 0;
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
    if (m_hWnd == nullptr || pMsg == nullptr) return FALSE;
    const bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                       (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    if (!input || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))) return FALSE;
    // Ctrl+Tab and Ctrl+Shift+Tab go to the next and previous page.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && (::GetKeyState(VK_CONTROL) < 0) && !IsWizard() &&
        GetPageCount() > 1) {
        const int n = GetPageCount();
        const int step = ::GetKeyState(VK_SHIFT) < 0 ? n - 1 : 1;
        SetActivePage((m_nActive + step) % n);
        return TRUE;
    }
    return IsDialogMessage(pMsg);
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= PSM_SETCURSEL && message <= PSM_GETRESULT && m_hWnd != nullptr)
        return HandleSheetMessage(message, wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CPropertySheet::HandleSheetMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case PSM_SETCURSEL: {
        // This sheet's pages have no HPROPSHEETPAGE: a non-zero lParam
        // names the page by its window, and takes precedence as a handle
        // would.
        int nPage = static_cast<int>(wParam);
        if (lParam != 0) nPage = PageIndexOfHwnd(reinterpret_cast<HWND>(lParam));
        return SetActivePage(nPage);
    }
    case PSM_SETCURSELID: return SetActivePage(PageIndexOfId(lParam));
    case PSM_CHANGED: {
        HWND hWndPage = reinterpret_cast<HWND>(wParam);
        if (PageIndexOfHwnd(hWndPage) >= 0 &&
            std::find(m_changed.begin(), m_changed.end(), hWndPage) == m_changed.end())
            m_changed.push_back(hWndPage);
        UpdateApply();
        return TRUE;
    }
    case PSM_UNCHANGED: {
        HWND hWndPage = reinterpret_cast<HWND>(wParam);
        m_changed.erase(std::remove(m_changed.begin(), m_changed.end(), hWndPage), m_changed.end());
        UpdateApply();
        return TRUE;
    }
    case PSM_CANCELTOCLOSE: {
        m_bCancelToClose = TRUE;
        if (HWND hOK = ::GetDlgItem(m_hWnd, IDOK)) ::SetWindowTextA(hOK, "Close");
        if (HWND hCancel = ::GetDlgItem(m_hWnd, IDCANCEL)) ::EnableWindow(hCancel, FALSE);
        return TRUE;
    }
    case PSM_QUERYSIBLINGS:
        for (int i = 0; i < GetPageCount(); ++i) {
            CPropertyPage* pPage = m_pages[static_cast<size_t>(i)];
            if (pPage->m_hWnd == nullptr) continue;
            const LRESULT r = ::SendMessageA(pPage->m_hWnd, PSM_QUERYSIBLINGS, wParam, lParam);
            if (r != 0) return r;
        }
        return 0;
    case PSM_APPLY: return ApplyPages(false);
    case PSM_SETTITLEA: {
        CString caption = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
        if (wParam & PSH_PROPTITLE) caption += " Properties";
        SetWindowText(caption);
        return TRUE;
    }
    case PSM_SETWIZBUTTONS:
        m_dwWizButtons = static_cast<DWORD>(lParam);
        UpdateWizardButtons();
        return TRUE;
    case PSM_SETFINISHTEXTA:
        m_strFinishText = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
        UpdateWizardButtons();
        return TRUE;
    case PSM_PRESSBUTTON: {
        static const UINT kIds[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
        if (wParam > PSBTN_MAX) return FALSE;
        const UINT nID = kIds[wParam];
        if (!IsButtonUsable(::GetDlgItem(m_hWnd, static_cast<int>(nID)))) return FALSE;
        OnButton(nID);
        return TRUE;
    }
    case PSM_GETTABCONTROL: return reinterpret_cast<LRESULT>(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL));
    case PSM_ISDIALOGMESSAGE: return PreTranslateMessage(reinterpret_cast<MSG*>(lParam));
    case PSM_GETCURRENTPAGEHWND: {
        // NULL once the sheet is done (a modeless sheet's owner checks it).
        if (!IsWindowVisible() && m_bModeless) return 0;
        CPropertyPage* pPage = GetPage(m_nActive);
        return pPage != nullptr ? reinterpret_cast<LRESULT>(pPage->m_hWnd) : 0;
    }
    case PSM_HWNDTOINDEX: return PageIndexOfHwnd(reinterpret_cast<HWND>(wParam));
    case PSM_INDEXTOHWND: {
        CPropertyPage* pPage = GetPage(static_cast<int>(wParam));
        return pPage != nullptr ? reinterpret_cast<LRESULT>(pPage->m_hWnd) : 0;
    }
    case PSM_IDTOINDEX: return PageIndexOfId(lParam);
    case PSM_INDEXTOID: {
        CPropertyPage* pPage = GetPage(static_cast<int>(wParam));
        if (pPage == nullptr || !IS_INTRESOURCE(pPage->m_psp.pszTemplate)) return 0;
        return LOWORD(reinterpret_cast<ULONG_PTR>(pPage->m_psp.pszTemplate));
    }
    case PSM_GETRESULT: return m_nModalResult;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
