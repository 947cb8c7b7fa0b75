#include "PaletteHook.h"

#include "StaticPalette.h"

namespace {

// The window and then each child in child order, depth first.
void InvalidateWindowTree(HWND hwnd) {
    ::InvalidateRect(hwnd, nullptr, TRUE);
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        InvalidateWindowTree(child);
}

}  // namespace

CPaletteHook::CPaletteHook() { GetStaticPalette().SetPalette(nullptr, TRUE); }

CString CPaletteHook::GetHookName() const { return CString("CPaletteHook"); }

LRESULT CPaletteHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_QUERYNEWPALETTE:
        return OnQueryNewPalette();
    case WM_PALETTECHANGED:
        return OnPaletteChanged(reinterpret_cast<HWND>(wParam));
    default:
        return CHookWnd::WindowProc(message, wParam, lParam);
    }
}

namespace {

// Realizes the shared palette on a client device context of the window
// (as a background palette or not), repaints the window tree and selects
// the previous palette back.
void RealizeAndRepaint(CWnd* wnd, BOOL background, BOOL restoreAsBackground) {
    CClientDC dc(wnd);
    CPalette* old = dc.SelectPalette(GetSharedPalette(), background);
    dc.RealizePalette();
    InvalidateWindowTree(wnd->m_hWnd);
    if (old)
        dc.SelectPalette(old, restoreAsBackground);
}

}  // namespace

LRESULT CPaletteHook::OnPaletteChanged(HWND changer) {
    if (m_pWnd && changer != m_pWnd->m_hWnd)
        RealizeAndRepaint(m_pWnd, TRUE, FALSE);
    return 0;
}

BOOL CPaletteHook::OnQueryNewPalette() {
    if (m_pWnd)
        RealizeAndRepaint(m_pWnd, FALSE, TRUE);
    return TRUE;
}

CPaletteHook::CSelectPalette::CSelectPalette(CDC* dc) : m_pDC(dc), m_pOldPalette(nullptr) {
    if (!m_pDC)
        return;
    m_pOldPalette = m_pDC->SelectPalette(GetSharedPalette(), TRUE);
    ::RealizePalette(m_pDC->m_hDC);
}

CPaletteHook::CSelectPalette::~CSelectPalette() {
    if (m_pDC && m_pOldPalette)
        m_pDC->SelectPalette(m_pOldPalette, TRUE);
}
