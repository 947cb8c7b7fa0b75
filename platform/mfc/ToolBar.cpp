// CToolBar: a control bar made of the toolbar control: its buttons from a
// toolbar resource, its size in the frame's layout, and the state of each
// button from the command's update handler.
#include <afxwin.h>
#include <afxcmn.h>

#include <afxext.h>

#include <vector>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
END_MESSAGE_MAP()

namespace {

// A toolbar button's command-UI: enabling and checking change the
// button's state bits.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        HWND hBar = m_pOther->m_hWnd;
        UINT state = static_cast<UINT>(::SendMessageA(hBar, TB_GETSTATE, m_nID, 0));
        const UINT newState = bOn ? (state | TBSTATE_ENABLED) : (state & ~TBSTATE_ENABLED & ~TBSTATE_PRESSED);
        if (newState != state) ::SendMessageA(hBar, TB_SETSTATE, m_nID, MAKELPARAM(newState, 0));
    }
    void SetCheck(int nCheck) override {
        HWND hBar = m_pOther->m_hWnd;
        // A button that is checked becomes a check button.
        TBBUTTONINFOA info{};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_STYLE;
        ::SendMessageA(hBar, TB_GETBUTTONINFOA, m_nID, reinterpret_cast<LPARAM>(&info));
        if (!(info.fsStyle & TBSTYLE_CHECK)) {
            info.fsStyle |= TBSTYLE_CHECK;
            ::SendMessageA(hBar, TB_SETBUTTONINFOA, m_nID, reinterpret_cast<LPARAM>(&info));
        }
        UINT state = static_cast<UINT>(::SendMessageA(hBar, TB_GETSTATE, m_nID, 0));
        UINT newState = state & ~(TBSTATE_CHECKED | TBSTATE_INDETERMINATE);
        if (nCheck == 1) newState |= TBSTATE_CHECKED;
        if (nCheck == 2) newState |= TBSTATE_INDETERMINATE;
        if (newState != state) ::SendMessageA(hBar, TB_SETSTATE, m_nID, MAKELPARAM(newState, 0));
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCSTR) override {}  // buttons keep their text
};

}  // namespace

CToolBar::CToolBar() : m_sizeButton(23, 22), m_sizeImage(16, 15), m_hbmImageWell(nullptr) {
    // The classic gaps around the buttons.
    m_cxLeftBorder = m_cxRightBorder = 4;
    m_cyTopBorder = m_cyBottomBorder = 2;
}

CToolBar::~CToolBar() {
    if (m_hbmImageWell != nullptr) ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(pParentWnd, 0, dwStyle, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder),
                    nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
    m_cxLeftBorder = rcBorders.left;
    m_cyTopBorder = rcBorders.top;
    m_cxRightBorder = rcBorders.right;
    m_cyBottomBorder = rcBorders.bottom;
    // The bar's own styles stay with the object; the control places
    // nothing itself, the frame's layout does.
    SetBarStyle(dwStyle & CBRS_ALL);
    DWORD wndStyle = (dwStyle & ~CBRS_ALL) | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER |
                     CCS_NORESIZE;
    if (dwStyle & CBRS_TOOLTIPS) wndStyle |= TBSTYLE_TOOLTIPS;
    m_pDockSite = pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))
                      ? static_cast<CFrameWnd*>(pParentWnd)
                      : nullptr;
    if (!CWnd::Create(TOOLBARCLASSNAMEA, nullptr, wndStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    SetSizes(m_sizeButton, m_sizeImage);
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    if (m_hWnd == nullptr) return;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
    Invalidate();
}

void CToolBar::SetHeight(int cyHeight) {
    const int nHeight = cyHeight - m_cyTopBorder - m_cyBottomBorder;
    if (nHeight > m_sizeButton.cy) {
        m_cyBottomBorder += nHeight - m_sizeButton.cy;
        Invalidate();
    }
}

BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell) {
    if (m_hWnd == nullptr || hbmImageWell == nullptr) return FALSE;
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(hbmImageWell)};
    BITMAP bm{};
    ::GetObjectA(hbmImageWell, sizeof bm, &bm);
    const int images = m_sizeImage.cx > 0 ? bm.bmWidth / m_sizeImage.cx : 0;
    if (SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&add)) < 0) return FALSE;
    if (m_hbmImageWell != nullptr && m_hbmImageWell != hbmImageWell) ::DeleteObject(m_hbmImageWell);
    m_hbmImageWell = hbmImageWell;
    return TRUE;
}

BOOL CToolBar::LoadBitmap(LPCSTR lpszResourceName) {
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    HBITMAP hbm = ::LoadBitmapA(hInst, lpszResourceName);
    if (hbm == nullptr) return FALSE;
    if (!SetBitmap(hbm)) {
        ::DeleteObject(hbm);
        return FALSE;
    }
    return TRUE;
}

BOOL CToolBar::LoadToolBar(LPCSTR lpszResourceName) {
    // The resource: version 1, image width, height, count, then the ids.
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_TOOLBAR);
    HRSRC hRsrc = ::FindResourceA(hInst, lpszResourceName, RT_TOOLBAR);
    if (hRsrc == nullptr) return FALSE;
    HGLOBAL hGlobal = ::LoadResource(hInst, hRsrc);
    const DWORD size = ::SizeofResource(hInst, hRsrc);
    const auto* data = static_cast<const BYTE*>(::LockResource(hGlobal));
    if (data == nullptr || size < 8) return FALSE;
    auto word = [&](size_t i) { return static_cast<WORD>(data[2 * i] | (data[2 * i + 1] << 8)); };
    if (word(0) != 1) return FALSE;
    const int width = word(1);
    const int height = word(2);
    const size_t count = word(3);
    if (8 + 2 * count > size) return FALSE;  // a damaged resource
    std::vector<UINT> ids(count);
    for (size_t i = 0; i < count; ++i) ids[i] = word(4 + i);
    if (!SetButtons(ids.data(), static_cast<int>(count))) return FALSE;
    SetSizes(CSize(width + 7, height + 7), CSize(width, height));
    return LoadBitmap(lpszResourceName);
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    if (m_hWnd == nullptr || nIDCount < 0) return FALSE;
    while (SendMessage(TB_BUTTONCOUNT) > 0) SendMessage(TB_DELETEBUTTON, 0);
    std::vector<TBBUTTON> buttons(static_cast<size_t>(nIDCount));
    int iImage = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON& b = buttons[static_cast<size_t>(i)];
        b = TBBUTTON{};
        const UINT nID = lpIDArray != nullptr ? lpIDArray[i] : 0;
        if (lpIDArray != nullptr && nID == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
            b.iBitmap = 6;  // the separator's width
        } else {
            b.idCommand = static_cast<int>(nID);
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = TBSTYLE_BUTTON;
            b.iBitmap = iImage++;
        }
    }
    if (nIDCount > 0 &&
        !SendMessage(TB_ADDBUTTONSA, static_cast<WPARAM>(nIDCount), reinterpret_cast<LPARAM>(buttons.data())))
        return FALSE;
    m_nCount = nIDCount;
    return TRUE;
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
    return static_cast<int>(::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, nIDFind, 0));
}

UINT CToolBar::GetItemID(int nIndex) const {
    TBBUTTON button{};
    if (!::SendMessageA(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button))) return 0;
    return (button.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(button.idCommand);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (!::SendMessageA(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)))
        ::SetRectEmpty(lpRect);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    TBBUTTON button{};
    ::SendMessageA(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button));
    nID = (button.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(button.idCommand);
    // TBBS_DISABLED is the absence of TBSTATE_ENABLED.
    nStyle = MAKELONG(button.fsStyle, button.fsState ^ TBSTATE_ENABLED);
    iImage = button.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    TBBUTTON button{};
    button.idCommand = static_cast<int>(nID);
    button.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
    button.fsState = static_cast<BYTE>(HIWORD(nStyle) ^ TBSTATE_ENABLED);
    button.iBitmap = iImage;
    ::SendMessageA(m_hWnd, TB_DELETEBUTTON, static_cast<WPARAM>(nIndex), 0);
    ::SendMessageA(m_hWnd, TB_INSERTBUTTONA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button));
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    UINT nID = 0, nStyle = 0;
    int iImage = 0;
    GetButtonInfo(nIndex, nID, nStyle, iImage);
    return nStyle;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    UINT nID = 0, nOldStyle = 0;
    int iImage = 0;
    GetButtonInfo(nIndex, nID, nOldStyle, iImage);
    if (nOldStyle != nStyle) SetButtonInfo(nIndex, nID, nStyle, iImage);
}

BOOL CToolBar::SetButtonText(int nIndex, LPCSTR lpszText) {
    const UINT nID = GetItemID(nIndex);
    TBBUTTONINFOA info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT;
    info.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, nID, reinterpret_cast<LPARAM>(&info)));
}

CString CToolBar::GetButtonText(int nIndex) const {
    const UINT nID = GetItemID(nIndex);
    char text[256] = {};
    TBBUTTONINFOA info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT;
    info.pszText = text;
    info.cchText = sizeof text;
    ::SendMessageA(m_hWnd, TB_GETBUTTONINFOA, nID, reinterpret_cast<LPARAM>(&info));
    return CString(text);
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // The buttons' extent plus the borders; stretched across the side.
    SIZE max{};
    if (m_hWnd != nullptr) ::SendMessageA(m_hWnd, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&max));
    const LONG buttonHeight = std::max<LONG>(max.cy, m_sizeButton.cy);
    CSize size;
    if (bHorz) {
        size.cx = bStretch ? 32767 : max.cx + m_cxLeftBorder + m_cxRightBorder;
        size.cy = buttonHeight + m_cyTopBorder + m_cyBottomBorder;
    } else {
        size.cx = std::max<LONG>(max.cx, m_sizeButton.cx) + m_cxLeftBorder + m_cxRightBorder;
        size.cy = bStretch ? 32767 : max.cy + m_cyTopBorder + m_cyBottomBorder;
    }
    return size;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(SendMessage(TB_BUTTONCOUNT));
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        TBBUTTON button{};
        SendMessage(TB_GETBUTTON, state.m_nIndex, reinterpret_cast<LPARAM>(&button));
        if (button.fsStyle & TBSTYLE_SEP) continue;
        state.m_nID = static_cast<UINT>(button.idCommand);
        // System commands are the window's own, always enabled.
        if (state.m_nID >= 0xF000 && state.m_nID < 0xF1F0) continue;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
