// CFontHolder: one standard font for a control, realised for the screen or
// for a device's ratio, with the control's property-notification sink
// connected to the font's IPropertyNotifySink connection point.
#include <afxctl.h>

#include <cstring>

namespace {

// Pixels per inch of the screen, down.
long ScreenPixelsPerInchY() {
    // A memory DC made from NULL matches the screen and belongs to this function, so it is deleted
    // and not released.
    HDC screen = CreateCompatibleDC(NULL);
    const long dpi = GetDeviceCaps(screen, LOGPIXELSY);
    DeleteDC(screen);
    // A failed query gives 0, which would make a useless ratio for SetRatio.
    return dpi > 0 ? dpi : 96;
}

}  // namespace

CFontHolder::CFontHolder(LPPROPERTYNOTIFYSINK pNotify) : m_pFont(NULL), m_pNotify(pNotify), m_dwConnectCookie(0) {}

CFontHolder::~CFontHolder() { ReleaseFont(); }

void CFontHolder::InitializeFont(const FONTDESC* pFontDesc, LPDISPATCH pFontDispAmbient) {
    LPFONT font = NULL;
    if (pFontDispAmbient != NULL) {
        LPFONT ambient = NULL;
        if (SUCCEEDED(pFontDispAmbient->QueryInterface(IID_IFont, reinterpret_cast<void**>(&ambient)))) {
            // The clone is the holder's own font: later changes to it leave the container's
            // ambient font alone.
            ambient->Clone(&font);
            ambient->Release();
        }
    }
    // Also reached when the ambient object has no IFont or could not be cloned, so pFontDesc
    // serves as the fallback.
    if (font == NULL)
        OleCreateFontIndirect(const_cast<LPFONTDESC>(pFontDesc), IID_IFont, reinterpret_cast<void**>(&font));
    SetFont(font);
}

// Takes over the caller's reference: there is no AddRef here, and ReleaseFont later gives the
// reference up.
void CFontHolder::SetFont(LPFONT pNewFont) {
    ReleaseFont();
    m_pFont = pNewFont;
    if (m_pFont != NULL && m_pNotify != NULL &&
        !AfxConnectionAdvise(m_pFont, IID_IPropertyNotifySink, m_pNotify, FALSE, &m_dwConnectCookie))
        m_dwConnectCookie = 0;  // a font without the point: no notifications
}

void CFontHolder::ReleaseFont() {
    // The connection is undone while the font is still held. A cookie of 0 means that there is
    // none, and clearing the members lets the destructor call this on an empty holder.
    if (m_pFont != NULL && m_pNotify != NULL && m_dwConnectCookie != 0)
        AfxConnectionUnadvise(m_pFont, IID_IPropertyNotifySink, m_pNotify, FALSE, m_dwConnectCookie);
    m_dwConnectCookie = 0;
    if (m_pFont != NULL) m_pFont->Release();
    m_pFont = NULL;
}

// An inch is 2540 HIMETRIC units, so the ratio is pixels per inch: at 96 a 12-point font comes out
// 16 pixels high.
HFONT CFontHolder::GetFontHandle() { return GetFontHandle(ScreenPixelsPerInchY(), 2540); }

HFONT CFontHolder::GetFontHandle(long cyLogical, long cyHimetric) {
    if (m_pFont == NULL) return NULL;
    HFONT font = NULL;
    if (FAILED(m_pFont->SetRatio(cyLogical, cyHimetric)) || FAILED(m_pFont->get_hFont(&font))) return NULL;
    // The font object keeps ownership of the handle, so callers must not delete it.
    return font;
}

CFont* CFontHolder::Select(CDC* pDC, long cyLogical, long cyHimetric) {
    if (pDC == NULL) return NULL;
    HFONT font = GetFontHandle(cyLogical, cyHimetric);
    if (font == NULL) return NULL;
    // The result is the font that was selected before, for the caller to select again when done.
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(pDC->GetSafeHdc(), font)));
}

BOOL CFontHolder::GetDisplayString(CString& strValue) {
    strValue = "(Font)";
    return TRUE;
}

LPFONTDISP CFontHolder::GetFontDispatch() {
    LPFONTDISP dispatch = NULL;
    // QueryInterface adds a reference, which the caller must release.
    if (m_pFont != NULL) m_pFont->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(&dispatch));
    return dispatch;
}

void CFontHolder::QueryTextMetrics(LPTEXTMETRIC lptm) {
    if (lptm == NULL) return;
    // Cleared first, so a missing font leaves zeros and not stale values.
    std::memset(lptm, 0, sizeof *lptm);
    HFONT font = GetFontHandle();
    if (font == NULL) return;
    // The 8-bit metrics of the same GDI font, measured on the screen.
    HDC screen = CreateCompatibleDC(NULL);
    HGDIOBJ previous = ::SelectObject(screen, font);
    if (!GetTextMetricsA(screen, lptm)) std::memset(lptm, 0, sizeof *lptm);
    ::SelectObject(screen, previous);
    DeleteDC(screen);
}
