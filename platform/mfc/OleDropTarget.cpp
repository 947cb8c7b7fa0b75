// COleDropTarget: a window's IDropTarget, turned into the class's
// overridables with the point in the window's client coordinates.
#include <afxole.h>

#include <platform/com/ComObject.h>

int COleDropTarget::nScrollInset = DD_DEFSCROLLINSET;
UINT COleDropTarget::nScrollDelay = DD_DEFSCROLLDELAY;
UINT COleDropTarget::nScrollInterval = DD_DEFSCROLLINTERVAL;

namespace {

// The effect the target chose, within what the source allows: a move the
// source forbids becomes a copy when copying is allowed.
DROPEFFECT FilterEffect(DROPEFFECT chosen, DROPEFFECT allowed) {
    const DROPEFFECT scroll = chosen & DROPEFFECT_SCROLL;
    chosen &= ~DROPEFFECT_SCROLL;
    if ((chosen & DROPEFFECT_MOVE) && !(allowed & DROPEFFECT_MOVE) && (allowed & DROPEFFECT_COPY))
        chosen = (chosen & ~DROPEFFECT_MOVE) | DROPEFFECT_COPY;
    return (chosen & allowed) | scroll;
}

}  // namespace

class COleDropTarget::Interface final : public platform::com::ComObject<IDropTarget> {
public:
    explicit Interface(COleDropTarget* owner) : owner_(owner) {}
    COleDropTarget* owner_;

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override {
        if (!effect) return E_INVALIDARG;
        if (!owner_ || !data) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        if (owner_->m_lpDataObject) owner_->m_lpDataObject->Release();
        data->AddRef();
        owner_->m_lpDataObject = data;
        owner_->scrollSince_ = 0;
        return Ask(keys, pt, effect, true);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL pt, DWORD* effect) override {
        if (!effect) return E_INVALIDARG;
        if (!owner_ || !owner_->m_lpDataObject) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        return Ask(keys, pt, effect, false);
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        if (!owner_ || !owner_->m_lpDataObject) return S_OK;
        owner_->OnDragLeave(CWnd::FromHandle(owner_->m_hWnd));
        Forget();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override {
        if (!effect) return E_INVALIDARG;
        if (!owner_ || !data) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        CWnd* wnd = CWnd::FromHandle(owner_->m_hWnd);
        CPoint point(pt.x, pt.y);
        wnd->ScreenToClient(&point);
        COleDataObject object;
        object.Attach(data, FALSE);
        const DROPEFFECT allowed = *effect;
        DROPEFFECT result = FilterEffect(owner_->OnDragOver(wnd, &object, keys, point), allowed) & ~DROPEFFECT_SCROLL;
        const DROPEFFECT ex = owner_->OnDropEx(wnd, &object, result, allowed, point);
        if (ex != static_cast<DROPEFFECT>(-1)) {
            result = FilterEffect(ex, allowed) & ~DROPEFFECT_SCROLL;
        } else if (result != DROPEFFECT_NONE) {
            if (!owner_->OnDrop(wnd, &object, result, point)) result = DROPEFFECT_NONE;
        } else {
            owner_->OnDragLeave(wnd);  // not accepted: let the target clean up
        }
        *effect = result;
        Forget();
        return S_OK;
    }

private:
    HRESULT Ask(DWORD keys, POINTL pt, DWORD* effect, bool entering) {
        CWnd* wnd = CWnd::FromHandle(owner_->m_hWnd);
        CPoint point(pt.x, pt.y);
        wnd->ScreenToClient(&point);
        DROPEFFECT chosen = owner_->OnDragScroll(wnd, keys, point);
        if (!(chosen & DROPEFFECT_SCROLL)) {
            COleDataObject object;
            object.Attach(owner_->m_lpDataObject, FALSE);
            chosen = entering ? owner_->OnDragEnter(wnd, &object, keys, point)
                              : owner_->OnDragOver(wnd, &object, keys, point);
        }
        *effect = FilterEffect(chosen, *effect);
        return S_OK;
    }
    void Forget() {
        if (owner_->m_lpDataObject) owner_->m_lpDataObject->Release();
        owner_->m_lpDataObject = nullptr;
        owner_->scrollSince_ = 0;
    }
};

COleDropTarget::COleDropTarget() : interface_(new Interface(this)) {}

COleDropTarget::~COleDropTarget() {
    Revoke();
    if (m_lpDataObject) m_lpDataObject->Release();
    interface_->owner_ = nullptr;
    interface_->Release();
}

BOOL COleDropTarget::Register(CWnd* pWnd) {
    if (!pWnd || !pWnd->m_hWnd || m_hWnd) return FALSE;
    if (FAILED(RegisterDragDrop(pWnd->m_hWnd, interface_))) return FALSE;
    m_hWnd = pWnd->m_hWnd;
    return TRUE;
}

void COleDropTarget::Revoke() {
    if (!m_hWnd) return;
    RevokeDragDrop(m_hWnd);
    m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) {
    return static_cast<DROPEFFECT>(-1);
}
void COleDropTarget::OnDragLeave(CWnd*) {}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) {
    if (!pWnd || !pWnd->IsKindOf(RUNTIME_CLASS(CView))) return DROPEFFECT_NONE;
    const DWORD style = pWnd->GetStyle();
    CRect client;
    pWnd->GetClientRect(&client);
    CRect inner = client;
    inner.DeflateRect(nScrollInset, nScrollInset);
    int dx = 0, dy = 0;
    if (client.PtInRect(point) && !inner.PtInRect(point)) {
        if (style & WS_VSCROLL) dy = point.y < inner.top ? -1 : point.y >= inner.bottom ? 1 : 0;
        if (style & WS_HSCROLL) dx = point.x < inner.left ? -1 : point.x >= inner.right ? 1 : 0;
    }
    if (dx == 0 && dy == 0) {
        scrollSince_ = 0;
        return DROPEFFECT_NONE;
    }
    const DWORD now = GetTickCount() | 1;  // 0 means outside the band
    if (scrollSince_ == 0) {
        scrollSince_ = now;
        lastScroll_ = 0;
    } else if (now - scrollSince_ >= nScrollDelay && (lastScroll_ == 0 || now - lastScroll_ >= nScrollInterval)) {
        if (dy) pWnd->SendMessage(WM_VSCROLL, dy < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        if (dx) pWnd->SendMessage(WM_HSCROLL, dx < 0 ? SB_LINELEFT : SB_LINERIGHT, 0);
        lastScroll_ = now;
    }
    return DROPEFFECT_SCROLL | ((dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE);
}
