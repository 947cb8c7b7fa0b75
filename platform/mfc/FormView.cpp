// CFormView: a view that is a child dialog made from a template.  The
// template's window style is made that of a child before the dialog
// manager sees it; the dialog's size becomes the scroll size; keyboard
// input goes through the dialog manager after the frames' accelerators;
// and the control that had the focus comes back when the view does.
#include <afxwin.h>

#include <platform/mfc/afx_frame.h>

#include <cstring>
#include <vector>

namespace {

// Where a template keeps its style and extended style: a DLGTEMPLATEEX
// starts with the WORDs 1 and 0xFFFF, then help id, extended style, style.
struct TemplateStyles {
    size_t style;
    size_t exStyle;
};

bool FindStyles(const std::vector<BYTE>& bytes, TemplateStyles& at) {
    if (bytes.size() < sizeof(DLGTEMPLATE)) return false;
    WORD version = 0;
    WORD signature = 0;
    std::memcpy(&version, bytes.data(), sizeof(WORD));
    std::memcpy(&signature, bytes.data() + 2, sizeof(WORD));
    if (version == 1 && signature == 0xFFFF) {
        if (bytes.size() < 16) return false;
        at = {12, 8};
    } else {
        at = {0, 4};
    }
    return true;
}

DWORD ReadDword(const std::vector<BYTE>& bytes, size_t offset) {
    DWORD value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

void WriteDword(std::vector<BYTE>& bytes, size_t offset, DWORD value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

// The dialog procedure of a form: everything is the window object's.
INT_PTR CALLBACK FormDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
ON_WM_CREATE()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_INITDIALOG, &CFormView::HandleInitDialog)
END_MESSAGE_MAP()

CFormView::CFormView(LPCSTR lpszTemplateName)
    : m_lpszTemplateName(lpszTemplateName), m_pCreateContext(nullptr), m_hWndFocus(nullptr) {}

CFormView::CFormView(UINT nIDTemplate)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_pCreateContext(nullptr), m_hWndFocus(nullptr) {}

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD dwRequestedStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext) {
    if (m_hWnd != nullptr) return FALSE;
    // A view that cannot be made deletes itself, as CWnd::Create's do.
    auto fail = [this] {
        PostNcDestroy();
        return FALSE;
    };
    if (m_lpszTemplateName == nullptr || pParentWnd == nullptr) return fail();
    HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    HRSRC hResource = ::FindResourceA(hInst, m_lpszTemplateName, RT_DIALOG);
    if (hResource == nullptr) return fail();
    const auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(hInst, hResource)));
    const DWORD size = ::SizeofResource(hInst, hResource);
    if (data == nullptr || size == 0) return fail();

    // The template made a hidden child without caption, frame or popup
    // style; the frame's border becomes the client edge of a view.
    std::vector<BYTE> bytes(data, data + size);
    TemplateStyles at{};
    if (!FindStyles(bytes, at)) return fail();
    constexpr DWORD kNotAChild = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX |
                                 WS_MAXIMIZEBOX | WS_VISIBLE | DS_MODALFRAME | DS_CENTER | DS_SYSMODAL |
                                 DS_ABSALIGN | WS_BORDER | WS_DLGFRAME;
    DWORD style = (ReadDword(bytes, at.style) & ~kNotAChild) | WS_CHILD;
    style |= dwRequestedStyle & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL);
    DWORD exStyle = ReadDword(bytes, at.exStyle) & ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW |
                                                      WS_EX_APPWINDOW | WS_EX_TOPMOST);
    if (dwRequestedStyle & WS_BORDER) exStyle |= WS_EX_CLIENTEDGE;
    WriteDword(bytes, at.style, style);
    WriteDword(bytes, at.exStyle, exStyle);

    // WM_CREATE of a dialog cannot carry the context: it waits here.
    m_pCreateContext = pContext;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(hInst, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()),
                                             pParentWnd->m_hWnd, FormDlgProc, 0);
    const BOOL bHooked = AfxUnhookWindowCreate();
    m_pCreateContext = nullptr;
    if (hWnd == nullptr) {
        // The window was attached and is gone (OnCreate failed, say): its
        // WM_NCDESTROY ran PostNcDestroy already.
        if (!bHooked) PostNcDestroy();
        return FALSE;
    }

    SetDlgCtrlID(static_cast<int>(nID));
    // The dialog's client area is the document: the scroll size.
    CRect rectTemplate;
    GetClientRect(&rectTemplate);
    SetScrollSizes(MM_TEXT, rectTemplate.Size());
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (dwRequestedStyle & WS_VISIBLE) ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCTA lpcs) {
    CREATESTRUCTA cs = *lpcs;
    cs.lpCreateParams = m_pCreateContext;
    return CScrollView::OnCreate(&cs);
}

LRESULT CFormView::HandleInitDialog(WPARAM, LPARAM) {
    // The dialog manager first; then the template's list and combo box
    // strings.  The focus stays where it is until the view is activated.
    Default();
    ExecuteDlgInit(m_lpszTemplateName);
    return FALSE;
}

void CFormView::OnInitialUpdate() {
    // A failed exchange has told the user; the form still shows.
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC*) {}

// ---------------------------------------------------------------------------
// Keyboard and focus.
BOOL CFormView::PreTranslateMessage(MSG* pMsg) {
    if (CScrollView::PreTranslateMessage(pMsg)) return TRUE;
    // The dialog manager would eat the frames' accelerator keys: they go
    // first.
    for (CFrameWnd* pFrame = GetParentFrame(); pFrame != nullptr; pFrame = pFrame->GetParentFrame())
        if (pFrame->PreTranslateMessage(pMsg)) return TRUE;
    // An empty form has nothing to navigate.
    if (::GetWindow(m_hWnd, GW_CHILD) == nullptr) return FALSE;
    const bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                       (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    if (!input || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))) return FALSE;
    return IsDialogMessage(pMsg);
}

BOOL CFormView::SaveFocusControl() {
    HWND hWndFocus = ::GetFocus();
    if (hWndFocus == nullptr || !::IsChild(m_hWnd, hWndFocus)) return FALSE;
    m_hWndFocus = hWndFocus;
    return TRUE;
}

void CFormView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    // Leaving with the focus on a control: it is remembered, and the focus
    // is already where the user left it.
    if (SaveFocusControl()) return;
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CFormView::OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) {
    if (nState == WA_INACTIVE) SaveFocusControl();
    CScrollView::OnActivateFrame(nState, pFrameWnd);
}

void CFormView::OnSetFocus(CWnd*) {
    if (m_hWndFocus != nullptr && ::IsWindow(m_hWndFocus) && ::IsChild(m_hWnd, m_hWndFocus)) {
        ::SetFocus(m_hWndFocus);
        return;
    }
    // No control remembered: the dialog manager picks the first one.
    m_hWndFocus = nullptr;
    Default();
}
