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

LRESULT CPaletteHook::OnPaletteChanged(HWND changer) {
    if (!m_pWnd || changer == m_pWnd->m_hWnd)
        return 0;
    CClientDC dc(m_pWnd);
    CPalette* old = dc.SelectPalette(GetSharedPalette(), TRUE);
    dc.RealizePalette();
    InvalidateWindowTree(m_pWnd->m_hWnd);
    if (old)
        dc.SelectPalette(old, FALSE);
    return 0;
}

BOOL CPaletteHook::OnQueryNewPalette() {
    if (!m_pWnd)
        return TRUE;
    CClientDC dc(m_pWnd);
    CPalette* old = dc.SelectPalette(GetSharedPalette(), FALSE);
    dc.RealizePalette();
    InvalidateWindowTree(m_pWnd->m_hWnd);
    if (old)
        dc.SelectPalette(old, TRUE);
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
