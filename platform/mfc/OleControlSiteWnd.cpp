// A control's window and its calls through its site, and the CWnd that
// stands for a control: CreateControl, the late-bound calls, and moving,
// showing and enabling routed to the site.
#include <afxocc.h>

#include <platform/text.h>

#include <cstdarg>

#include "DispatchArguments.h"
#include "OleControlSiteMetrics.h"

using platform::mfc::VaListEnd;

// --- the site's calls on the control ----------------------------------------------

void COleControlSite::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                                   ...) {
    va_list args;
    va_start(args, pbParamInfo);
    // No va_end call follows: the scope object holds args, and the call below can leave by an
    // exception.
    const VaListEnd end{args};
    InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
}

void COleControlSite::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                                    va_list argList) {
    m_dispDriver.InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
}

void COleControlSite::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
    m_dispDriver.GetProperty(dwDispID, vtProp, pvProp);
}

void COleControlSite::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
    va_list args;
    // VARTYPE is an unsigned short, which is promoted when passed through an ellipsis, and
    // standard va_start is undefined after such a parameter; hence the separate macro.
    PLATFORM_VA_START_AFTER_VARTYPE(args, vtProp);
    const VaListEnd end{args};
    SetPropertyV(dwDispID, vtProp, args);
}

void COleControlSite::SetPropertyV(DISPID dwDispID, VARTYPE vtProp, va_list argList) {
    // The parameter list is a zero-ended string of type bytes, here with one entry. Only the low
    // byte of vtProp fits, so it must be a plain type below 256.
    const BYTE paramInfo[2] = {static_cast<BYTE>(vtProp), 0};
    // An interface goes by reference assignment.
    const WORD wFlags = vtProp == VT_DISPATCH || vtProp == VT_UNKNOWN ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    InvokeHelperV(dwDispID, wFlags, VT_EMPTY, nullptr, paramInfo, argList);
}

BOOL COleControlSite::SafeSetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
    va_list args;
    PLATFORM_VA_START_AFTER_VARTYPE(args, vtProp);
    const VaListEnd end{args};
    // Turns a failed put into FALSE, for callers that merely try a property the control may not
    // have. Only MFC exceptions are caught; others pass through.
    try {
        SetPropertyV(dwDispID, vtProp, args);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL COleControlSite::SafeGetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
    try {
        GetProperty(dwDispID, vtProp, pvProp);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    // GetWindowText relies on this result to decide whether to try a second property.
    return TRUE;
}

// --- the control's window -----------------------------------------------------------

BOOL COleControlSite::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    // The rectangle is in the parent's client coordinates, with exclusive right and bottom edges:
    // x 10 and nWidth 50 give right 60.
    const CRect rect(x, y, x + nWidth, y + nHeight);
    if (m_pObject != nullptr) {
        // Controls measure in HIMETRIC, so each axis is converted with its own resolution: 96
        // pixels at 96 dpi give (96 * 2540 + 48) / 96 = 2540, one inch.
        SIZEL extent{platform::mfc::PixelsToHimetric(nWidth, platform::mfc::ScreenDpi(LOGPIXELSX)),
                     platform::mfc::PixelsToHimetric(nHeight, platform::mfc::ScreenDpi(LOGPIXELSY))};
        // The result is not tested: a control that refuses the extent is still given its rectangle
        // below.
        m_pObject->SetExtent(DVASPECT_CONTENT, &extent);
    }
    const HRESULT hr = SetObjectRects(rect);
    // A control that did not move its window is moved here.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        // GetWindowRect answers in screen coordinates, so the rectangle is mapped to the parent's
        // before the comparison. If the control has already moved itself, only the repaint remains
        // to be done.
        CRect now;
        ::GetWindowRect(m_hWnd, &now);
        ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&now), 2);
        if (now != rect)
            ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
        else if (bRepaint)
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    // Having a window counts as success even if the control turned down the rectangle, since the
    // window was then placed directly.
    return SUCCEEDED(hr) || m_hWnd != nullptr;
}

BOOL COleControlSite::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    if (m_hWnd == nullptr) return FALSE;
    // The move is skipped only when both flags are set. With one of them, the missing half comes
    // from m_rect: SWP_NOSIZE with x 20, y 5 and a 40 by 15 rectangle calls MoveWindow(20, 5, 40,
    // 15). The Win32 call at the end therefore always gets both flags, so it does not move the
    // window a second time.
    if ((nFlags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
        const int left = (nFlags & SWP_NOMOVE) ? m_rect.left : x;
        const int top = (nFlags & SWP_NOMOVE) ? m_rect.top : y;
        const int width = (nFlags & SWP_NOSIZE) ? m_rect.Width() : cx;
        const int height = (nFlags & SWP_NOSIZE) ? m_rect.Height() : cy;
        MoveWindow(left, top, width, height, !(nFlags & SWP_NOREDRAW));
    }
    // The remembered style follows the flags, because GetStyle falls back on it when there is no
    // live window.
    if (nFlags & SWP_SHOWWINDOW) m_dwStyle |= WS_VISIBLE;
    if (nFlags & SWP_HIDEWINDOW) m_dwStyle &= ~WS_VISIBLE;
    // What is left (z-order, showing) is the window's own.
    return ::SetWindowPos(m_hWnd, AfxGetSafeHwnd(pWndInsertAfter), 0, 0, 0, 0, nFlags | SWP_NOMOVE | SWP_NOSIZE);
}

BOOL COleControlSite::ShowWindow(int nCmdShow) {
    if (m_hWnd == nullptr) return FALSE;
    // Every command but SW_HIDE counts as visible, including those that minimize.
    if (nCmdShow == SW_HIDE)
        m_dwStyle &= ~WS_VISIBLE;
    else
        m_dwStyle |= WS_VISIBLE;
    // As in Win32, the result says whether the window was visible before, not whether the call
    // worked.
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL COleControlSite::EnableWindow(BOOL bEnable) {
    // Recorded even without a window, unlike ShowWindow, which returns first and leaves the style
    // alone.
    if (bEnable)
        m_dwStyle &= ~WS_DISABLED;
    else
        m_dwStyle |= WS_DISABLED;
    // The control's stock Enabled property, when it has one, keeps up.
    if (m_dispDriver.m_lpDispatch != nullptr) SafeSetProperty(DISPID_ENABLED, VT_BOOL, bEnable);
    // Nonzero means the window was disabled before the call, as in Win32; without a window the
    // answer is FALSE although the style and property may have changed.
    return m_hWnd != nullptr ? ::EnableWindow(m_hWnd, bEnable) : FALSE;
}

BOOL COleControlSite::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    const DWORD before = m_dwStyle;
    // Adding comes last, so a bit in both masks ends up set. The result compares only the
    // remembered style: adding WS_TABSTOP where it is already set returns FALSE.
    m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
    if (m_hWnd != nullptr) CWnd::ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
    return before != m_dwStyle;
}

DWORD COleControlSite::GetStyle() const {
    DWORD style = m_dwStyle;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        const DWORD live = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
        // These three bits can change on the window without passing through the site, so the live
        // ones replace the remembered ones. A window hidden by its own control reads as hidden
        // even if m_dwStyle still holds WS_VISIBLE; the other bits come from m_dwStyle.
        style = (style & ~(WS_VISIBLE | WS_DISABLED | WS_TABSTOP)) | (live & (WS_VISIBLE | WS_DISABLED | WS_TABSTOP));
    }
    return style;
}

// The control's Text property, or its Caption.
void COleControlSite::SetWindowText(LPCSTR lpszString) {
    if (m_dispDriver.m_lpDispatch == nullptr) return;
    const LPCSTR text = lpszString != nullptr ? lpszString : "";
    // Caption is tried only when setting Text throws, so a control having both gets its Text
    // changed alone.
    if (!SafeSetProperty(DISPID_TEXT, VT_BSTR, text)) SafeSetProperty(DISPID_CAPTION, VT_BSTR, text);
}

void COleControlSite::GetWindowText(CString& str) const {
    // Emptied first, so a control without a dispatch interface gives an empty string and not the
    // caller's old text.
    str.Empty();
    if (m_dispDriver.m_lpDispatch == nullptr) return;
    if (!SafeGetProperty(DISPID_TEXT, VT_BSTR, &str)) SafeGetProperty(DISPID_CAPTION, VT_BSTR, &str);
}

void COleControlSite::SetFocus() {
    // In-place activation needs the container's window as parent, so without one the verb is
    // skipped. Its result is not tested; the focus call below follows either way.
    if (m_pObject != nullptr && m_pCtrlCont != nullptr && m_pCtrlCont->m_pWnd != nullptr)
        m_pObject->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &m_xOleClientSite, 0, m_pCtrlCont->m_pWnd->GetSafeHwnd(),
                          &m_rect);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) ::SetFocus(m_hWnd);
}

BOOL PASCAL COccManager::IsDialogMessage(CWnd* pWndDlg, LPMSG lpMsg) {
    if (pWndDlg == nullptr || lpMsg == nullptr) return FALSE;
    COleControlContainer* pCtrlCont = pWndDlg->m_pCtrlCont;
    // Only keyboard messages are offered to a control; the rest go straight to the dialog's own
    // handling.
    if (pCtrlCont != nullptr && lpMsg->message >= WM_KEYFIRST && lpMsg->message <= WM_KEYLAST) {
        // The control the key is for: the dialog's child holding its window.
        HWND hWnd = lpMsg->hwnd;
        while (hWnd != nullptr && ::GetParent(hWnd) != pWndDlg->m_hWnd) hWnd = ::GetParent(hWnd);
        // The climb stops at a direct child of the dialog, so a key sent to a window nested inside
        // a control still leads to that control's site. A window outside the dialog's children
        // ends as null.
        COleControlSite* pSite = pCtrlCont->FindSite(hWnd);
        if (pSite != nullptr && pSite->m_pObject != nullptr) {
            LPOLEINPLACEACTIVEOBJECT pActive = nullptr;
            if (SUCCEEDED(pSite->m_pObject->QueryInterface(IID_IOleInPlaceActiveObject,
                                                           reinterpret_cast<void**>(&pActive)))) {
                // The control sees the key before the dialog does, so it can keep keys such as Tab
                // or the arrows for itself. S_OK means it used the message, and TRUE tells the
                // caller not to dispatch it; other results fall through to the dialog.
                const HRESULT hr = pActive->TranslateAccelerator(lpMsg);
                pActive->Release();
                if (hr == S_OK) return TRUE;
            }
        }
    }
    return ::IsDialogMessageA(pWndDlg->m_hWnd, lpMsg);
}

// --- CWnd ---------------------------------------------------------------------------

BOOL CWnd::IsDialogMessage(LPMSG lpMsg) {
    // The manager finishes with the Win32 function and not with this method, so the two do not
    // call each other endlessly.
    if (m_pCtrlCont != nullptr) return COccManager::IsDialogMessage(this, lpMsg);
    return ::IsDialogMessageA(m_hWnd, lpMsg);
}

BOOL CWnd::InitControlContainer(BOOL) {
    // CreateControl comes here for each new control, so an existing container is kept and shared
    // by the later ones.
    if (m_pCtrlCont != nullptr) return TRUE;
    COccManager* pManager = AfxGetOccManager();
    if (pManager == nullptr || m_hWnd == nullptr) return FALSE;
    m_pCtrlCont = pManager->CreateContainer(this);
    return m_pCtrlCont != nullptr;
}

BOOL CWnd::CreateControl(REFCLSID clsid, LPCSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
    // The container belongs to the parent, while this object becomes the CWnd that stands for the
    // control.
    if (pParentWnd == nullptr || !pParentWnd->InitControlContainer()) return FALSE;
    return pParentWnd->m_pCtrlCont->CreateControl(this, clsid, pszWindowName, dwStyle, rect, nID, pPersist, bStorage,
                                                  bstrLicKey);
}

BOOL CWnd::CreateControl(LPCSTR pszClass, LPCSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
    if (pszClass == nullptr) return FALSE;
    // A "{CLSID}" string, or a ProgID.
    const std::u16string name = platform::AnsiToUtf16(pszClass);
    CLSID clsid;
    const HRESULT hr =
        pszClass[0] == '{' ? CLSIDFromString(name.c_str(), &clsid) : CLSIDFromProgID(name.c_str(), &clsid);
    if (FAILED(hr)) return FALSE;
    return CreateControl(clsid, pszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage, bstrLicKey);
}

BOOL CWnd::CreateControl(REFCLSID clsid, LPCSTR pszWindowName, DWORD dwStyle, const POINT* ppt, const SIZE* psize,
                         CWnd* pParentWnd, UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
    // Without a size the control takes its own extent.
    CRect rect(0, 0, 0, 0);
    // A point alone gives an empty rectangle there: (10, 20) becomes (10, 20, 10, 20), and a size
    // of 100 by 50 then makes it (10, 20, 110, 70). Without a point the origin is used.
    if (ppt != nullptr) rect.SetRect(ppt->x, ppt->y, ppt->x, ppt->y);
    if (psize != nullptr) {
        rect.right = rect.left + psize->cx;
        rect.bottom = rect.top + psize->cy;
    }
    return CreateControl(clsid, pszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage, bstrLicKey);
}

CWnd* CWnd::GetDlgItem(int nID) const {
    // Sites are searched first, so a control is returned as the CWnd attached to its site instead
    // of one looked up from a window handle.
    if (m_pCtrlCont != nullptr) {
        COleControlSite* pSite = m_pCtrlCont->FindItem(static_cast<UINT>(nID));
        if (pSite != nullptr && pSite->m_pWndCtrl != nullptr) return pSite->m_pWndCtrl;
    }
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

// No reference is added: the caller must not release the pointer, and must call AddRef to keep it.
LPUNKNOWN CWnd::GetControlUnknown() { return m_pCtrlSite != nullptr ? m_pCtrlSite->m_pObject : nullptr; }

void CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...) {
    // The throw does not return, so the site is known to exist below. It also comes before
    // va_start, leaving no argument list open.
    if (m_pCtrlSite == nullptr) AfxThrowOleException(E_UNEXPECTED);
    va_list args;
    va_start(args, pbParamInfo);
    const VaListEnd end{args};
    m_pCtrlSite->InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
}

void CWnd::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
    if (m_pCtrlSite == nullptr) AfxThrowOleException(E_UNEXPECTED);
    m_pCtrlSite->GetProperty(dwDispID, vtProp, pvProp);
}

void CWnd::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
    if (m_pCtrlSite == nullptr) AfxThrowOleException(E_UNEXPECTED);
    va_list args;
    PLATFORM_VA_START_AFTER_VARTYPE(args, vtProp);
    const VaListEnd end{args};
    m_pCtrlSite->SetPropertyV(dwDispID, vtProp, args);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    // Going through the site also tells the control its new extent and rectangle, which moving the
    // bare window would not do.
    if (m_pCtrlSite != nullptr)
        m_pCtrlSite->MoveWindow(x, y, nWidth, nHeight, bRepaint);
    else
        ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    if (m_pCtrlSite != nullptr) return m_pCtrlSite->SetWindowPos(pWndInsertAfter, x, y, cx, cy, nFlags);
    return ::SetWindowPos(m_hWnd, AfxGetSafeHwnd(pWndInsertAfter), x, y, cx, cy, nFlags);
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (m_pCtrlSite != nullptr) return m_pCtrlSite->ShowWindow(nCmdShow);
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    // The site also records the style and tries the control's own Enabled property.
    if (m_pCtrlSite != nullptr) return m_pCtrlSite->EnableWindow(bEnable);
    return ::EnableWindow(m_hWnd, bEnable);
}
