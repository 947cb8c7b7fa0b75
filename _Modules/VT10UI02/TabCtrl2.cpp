#include "TabCtrl2.h"

#include "LibraryImageList.h"
#include "VT10UI02.h"

namespace {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHLIKE | BS_CHECKBOX;
constexpr COLORREF kIdleText = RGB(255, 255, 255);
constexpr COLORREF kHoverText = RGB(255, 255, 200);
constexpr COLORREF kCheckedText = RGB(0, 0, 64);
// Text centred on the face; bold while hovered or checked, never for being
// the default or focused button.
constexpr DWORD kTabFlags = CButton1::FlagOverlaid | CButton1::FlagNoDefaultBold | CButton1::FlagBoldHover |
                            CButton1::FlagBoldChecked;

}  // namespace

IMPLEMENT_DYNAMIC(CTabCtrl2, CWnd)

CTabCtrl2::CTabCtrl2() = default;

CTabCtrl2::~CTabCtrl2() { DeleteButtons(); }

BOOL CTabCtrl2::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    const BOOL created = CWnd::CreateEx(WS_EX_CONTROLPARENT, nullptr, nullptr, dwStyle, rect, pParentWnd, nID);
    if (created) CCanvasHook::HookWindow(this);
    return created;
}

void CTabCtrl2::CanvasDraw(CDC*, const CRect&) {}

void CTabCtrl2::CreateButtons(const CStringArray& texts, CFont* pFont, int nGap, int nMargin) {
    DeleteButtons();
    if (!::IsWindow(m_hWnd)) return;
    CRect client;
    GetClientRect(&client);
    const int h = client.Height();
    CClientDC dc(this);

    if (pFont == nullptr) {
        LOGFONT logFont{};
        logFont.lfHeight = -(h / 3);
        logFont.lfWeight = FW_BOLD;
        lstrcpynA(logFont.lfFaceName, "Verdana", LF_FACESIZE);
        pFont = m_fontMgr.GetFont(&logFont);
    }

    const INT_PTR count = texts.GetSize();
    m_buttons.SetSize(0, count);
    int x = 0;
    for (INT_PTR i = 0; i < count; ++i) {
        auto* button = new CButton2(FALSE);
        m_buttons.Add(button);
        const DWORD style = kButtonStyle | (i == 0 ? WS_GROUP : 0);
        if (!button->Create(texts[i], style, CRect(0, 0, 100, 100), this, kFirstButtonID + static_cast<UINT>(i)))
            continue;
        button->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->GetSafeHandle() : nullptr), TRUE);
        // The selected look is bold: every tab is as wide as its bold text,
        // so that selecting one never changes the layout.
        const CSize text = button->CalcTextRect(&dc, TRUE, nullptr, nullptr);
        const int width = text.cx + 2 * nMargin;
        button->MoveWindow(x, 0, width, h, TRUE);
        if (texts[i].IsEmpty())
            button->ShowWindow(SW_HIDE);
        else
            x += width + nGap;
    }
    SetDefaultProperties();
}

void CTabCtrl2::SetDefaultProperties() {
    CImageList* faces = GetLibraryImageList(m_imageListMgr, CVT10UI02::GetResource(CVT10UI02::TAB_FACES, RT_BITMAP), 2);
    for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
        CButton2* button = m_buttons[i];
        // With two images the engine shows the second while checked.
        button->SetImageList(1, faces);
        button->SetStateColor(CButton1::PartText, CButton1::StateNormal, kIdleText);
        button->SetStateColor(CButton1::PartText, CButton1::StateHover, kHoverText);
        button->SetStateColor(CButton1::PartText, CButton1::StateChecked, kCheckedText);
        button->SetStateColor(CButton1::PartText, CButton1::StateHoverChecked, kCheckedText);
        button->SetFlags(kTabFlags);
    }
}

void CTabCtrl2::SetCurSel(UINT nIndex, BOOL bNotify) {
    for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
        CButton2* button = m_buttons[i];
        if (!::IsWindow(button->GetSafeHwnd())) continue;
        button->SendMessage(BM_SETCHECK, static_cast<UINT>(i) == nIndex ? BST_CHECKED : BST_UNCHECKED);
        // Setting the font again redraws the face in its new state.
        auto hFont = reinterpret_cast<HFONT>(button->SendMessage(WM_GETFONT));
        LOGFONT logFont{};
        if (hFont == nullptr || ::GetObjectA(hFont, sizeof logFont, &logFont) != sizeof logFont) {
            CFont* arial = m_fontMgr.GetArialFont(-12, FW_NORMAL, 0);
            if (arial == nullptr || !arial->GetLogFont(&logFont)) continue;
        }
        CFont* font = m_fontMgr.GetFont(&logFont);
        button->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr), TRUE);
    }
    // Posted, so that the parent handles the change after the click that
    // caused it has been processed.
    if (bNotify && ::IsWindow(m_hWnd))
        ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kSelChanged),
                       reinterpret_cast<LPARAM>(m_hWnd));
}

int CTabCtrl2::GetCurSel() {
    for (INT_PTR i = m_buttons.GetSize() - 1; i >= 0; --i)
        if (::IsWindow(m_buttons[i]->GetSafeHwnd()) && m_buttons[i]->SendMessage(BM_GETCHECK) == BST_CHECKED)
            return static_cast<int>(i);
    return 0;
}

CButton2* CTabCtrl2::GetButton(int nIndex) {
    if (nIndex < 0 || nIndex >= m_buttons.GetSize()) AfxThrowInvalidArgException();
    return m_buttons[nIndex];
}

BOOL CTabCtrl2::OnCommand(WPARAM wParam, LPARAM) {
    SetCurSel(static_cast<UINT>(LOWORD(wParam)) - kFirstButtonID, TRUE);
    return TRUE;
}

void CTabCtrl2::DeleteButtons() {
    for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) delete m_buttons[i];
    m_buttons.RemoveAll();
}
