// COleDropSource: when a drag starts, goes on and ends, and its feedback.
#include <afxole.h>

#include <platform/com/ComObject.h>
#include <platform/user/DisplayBackend.h>

UINT COleDropSource::nDragMinDist = DD_DEFDRAGMINDIST;
UINT COleDropSource::nDragDelay = DD_DEFDRAGDELAY;

class COleDropSource::Interface final : public platform::com::ComObject<IDropSource> {
public:
    explicit Interface(COleDropSource* owner) : owner_(owner) {}
    COleDropSource* owner_;
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        return owner_ ? owner_->QueryContinueDrag(escape, keys) : DRAGDROP_S_CANCEL;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
        return owner_ ? owner_->GiveFeedback(effect) : DRAGDROP_S_USEDEFAULTCURSORS;
    }
};

COleDropSource::COleDropSource() : interface_(new Interface(this)) {}

COleDropSource::~COleDropSource() {
    interface_->owner_ = nullptr;
    interface_->Release();
}

LPDROPSOURCE COleDropSource::GetDropSource() {
    interface_->AddRef();
    return interface_;
}

SCODE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) {
    // The drop button is the one held when the drag began; the other one
    // cancels.
    if (m_dwButtonDrop == 0) m_dwButtonDrop = (dwKeyState & MK_RBUTTON) && !(dwKeyState & MK_LBUTTON) ? MK_RBUTTON : MK_LBUTTON;
    if (m_dwButtonCancel == 0) m_dwButtonCancel = m_dwButtonDrop == MK_LBUTTON ? MK_RBUTTON : MK_LBUTTON;
    if (bEscapePressed || (dwKeyState & m_dwButtonCancel)) return DRAGDROP_S_CANCEL;
    if (!(dwKeyState & m_dwButtonDrop)) return DRAGDROP_S_DROP;
    return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT) {
    m_bDragStarted = TRUE;
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

BOOL COleDropSource::OnBeginDrag(CWnd* pWnd) {
    m_bDragStarted = FALSE;
    const bool right = (GetKeyState(VK_RBUTTON) & 0x8000) && !(GetKeyState(VK_LBUTTON) & 0x8000);
    m_dwButtonDrop = right ? MK_RBUTTON : MK_LBUTTON;
    m_dwButtonCancel = right ? MK_LBUTTON : MK_RBUTTON;
    HWND hwnd = pWnd ? pWnd->m_hWnd : nullptr;
    if (!hwnd) return TRUE;
    const DWORD start = GetTickCount();
    DWORD lastInput = start;
    ::SetCapture(hwnd);
    BOOL started = FALSE;
    for (;;) {
        if (::GetCapture() != hwnd) break;
        if (GetTickCount() - start >= nDragDelay) {
            started = TRUE;
            break;
        }
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Without native events a press nobody follows ends here, as the
            // layer's other modal loops do.
            if (!platform::user::Backend().HasNativeEvents() && GetTickCount() - lastInput >= 1000) break;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        const bool mouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
        const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
        if (mouse || key) lastInput = GetTickCount();
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP) {
            PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);  // the window still sees its release
            break;
        }
        if (msg.message == WM_MOUSEMOVE && !m_rectStartDrag.PtInRect(CPoint(msg.pt))) {
            started = TRUE;
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
        if (mouse || key) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (::GetCapture() == hwnd) ::ReleaseCapture();
    return started;
}
