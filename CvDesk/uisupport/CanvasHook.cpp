#include "CanvasHook.h"

#include <algorithm>

#include "OffScreenBuffer.h"
#include "OffScreenBufferDC.h"
#include "PaletteHook.h"

namespace {

// The window rectangle of `child` in the client coordinates of `parent`.
CRect RectIn(HWND child, HWND parent) {
    CRect r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool IsGroupBox(HWND hwnd) {
    char className[128] = "";
    ::GetClassNameA(hwnd, className, sizeof(className));
    return _stricmp(className, "BUTTON") == 0 && (::GetWindowLongA(hwnd, GWL_STYLE) & 0x0F) == BS_GROUPBOX;
}

constexpr int kBandPixels = 100000;

}  // namespace

void CCanvasHook::HookWindow(CWnd* pWnd) { CHookWnd::HookWindow(pWnd); }

CString CCanvasHook::GetHookName() const { return CString("CCanvasHook"); }

LRESULT CCanvasHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_DRAWITEM: {
        // Owner-drawn children with a canvas hook are drawn by the canvas;
        // their parent is not asked to draw them.
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item && item->CtlType != ODT_MENU && ::IsWindow(item->hwndItem) && FindCanvasHook(item->hwndItem))
            return 0;
        break;
    }
    default:
        break;
    }
    return CHookWnd::WindowProc(message, wParam, lParam);
}

CWnd* CCanvasHook::GetCanvasRoot() const {
    if (!m_pWnd || !::IsWindow(m_pWnd->m_hWnd))
        return nullptr;
    HWND hwnd = m_pWnd->m_hWnd;
    for (;;) {
        if (!(::GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
            break;
        HWND parent = ::GetParent(hwnd);
        if (!parent || !FindCanvasHook(parent))
            break;
        hwnd = parent;
    }
    return hwnd == m_pWnd->m_hWnd ? m_pWnd : CWnd::FromHandle(hwnd);
}

void CCanvasHook::InvalidateRect(CRect* rect, BOOL erase) {
    CWnd* root = GetCanvasRoot();
    if (!root)
        return;
    HWND hwnd = m_pWnd->m_hWnd;
    CRect screen;
    if (rect)
        screen = *rect;
    else
        ::GetClientRect(hwnd, &screen);
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&screen), 2);
    for (HWND w = hwnd; w; w = ::GetParent(w)) {
        CRect r = screen;
        ::MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
        ::InvalidateRect(w, &r, erase);
        if (w == root->m_hWnd)
            break;
    }
}

BOOL CCanvasHook::Invalidate(BOOL erase) {
    InvalidateRect(nullptr, erase);
    return TRUE;
}

void CCanvasHook::UpdateWindow() {
    if (CWnd* root = GetCanvasRoot())
        ::UpdateWindow(root->m_hWnd);
}

void CCanvasHook::OnPaint() {
    if (!m_pWnd)
        return;
    CWnd* wnd = m_pWnd;
    PAINTSTRUCT ps{};
    CDC* dc = wnd->BeginPaint(&ps);
    if (dc) {
        CPaletteHook::CSelectPalette palette(dc);
        // A window that is not its own root only validates: every
        // invalidation of it reached the root too, which paints it.
        if (wnd->IsWindowVisible() && GetCanvasRoot() == wnd)
            PaintCanvas(dc, CRect(ps.rcPaint));
    }
    wnd->EndPaint(&ps);
}

void CCanvasHook::DrawCanvas(CDC* pDC, const CRect& rect) {
    CanvasDraw(pDC, rect);
    PaintHookedChildren(pDC, rect);
}

void CCanvasHook::PaintHookedChildren(CDC* pDC, const CRect& rect) {
    if (!m_pWnd)
        return;
    HWND hwnd = m_pWnd->m_hWnd;
    int saved = pDC->SaveDC();
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child))
            continue;
        CCanvasHook* hook = FindCanvasHook(child);
        if (!hook)
            continue;
        int childSaved = pDC->SaveDC();
        CRect c = RectIn(child, hwnd);
        CRect overlap;
        if (pDC->IntersectClipRect(&c) != NULLREGION && overlap.IntersectRect(&c, &rect)) {
            pDC->OffsetWindowOrg(-c.left, -c.top);
            CRect inChild = rect;
            ::MapWindowPoints(hwnd, child, reinterpret_cast<POINT*>(&inChild), 2);
            hook->DrawCanvas(pDC, inChild);
        }
        pDC->RestoreDC(childSaved);
    }
    pDC->RestoreDC(saved);
}

void CCanvasHook::PaintCanvas(CDC* pDC, const CRect& rect) {
    if (!m_pWnd || rect.IsRectEmpty() || !m_pWnd->IsWindowVisible())
        return;
    HWND root = m_pWnd->m_hWnd;
    const int width = rect.Width(), height = rect.Height();
    const int bands = std::max(1, static_cast<int>(static_cast<long long>(width) * height / kBandPixels));
    const int bandHeight = height / bands + 1;
    for (int i = 0; i < bands; ++i) {
        const int top = rect.top + i * bandHeight;
        const CRect band(rect.left, top, rect.right, std::max(top, std::min(top + bandHeight, static_cast<int>(rect.bottom))));
        int saved = pDC->SaveDC();
        if (band.IsRectEmpty()) {
            pDC->RestoreDC(saved);
            break;
        }
        if (pDC->IntersectClipRect(&band) != NULLREGION) {
            int bandSaved = pDC->SaveDC();
            COffScreenBuffer buffer;
            if (buffer.Create(band.Width(), band.Height())) {
                COffScreenBufferDC bufferDC(buffer);
                bufferDC.SetWindowOrg(band.left, band.top);
                DrawCanvas(&bufferDC, band);
                // Children without a canvas hook keep their own painting;
                // a group box is only a frame and is drawn over.
                for (HWND child = ::GetWindow(root, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                    if (FindCanvasHook(child) || !::IsWindowVisible(child) || IsGroupBox(child))
                        continue;
                    CRect c = RectIn(child, root);
                    pDC->ExcludeClipRect(&c);
                }
                buffer.Draw(pDC, &band, band.left, band.top);
            }
            pDC->RestoreDC(bandSaved);
        }
        pDC->RestoreDC(saved);
    }
}
