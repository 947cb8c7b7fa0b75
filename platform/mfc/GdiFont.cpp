// CFont: fonts from a LOGFONT, from the CreateFont arguments, and from a
// size in points.
#include <afxwin.h>

#include <cstdlib>
#include <cstring>

namespace {

// tenths * dpi / 720, rounded to the nearest pixel (halves away from zero).
LONG TenthsOfPointToPixels(LONG tenths, int dpi) {
    const long long product = static_cast<long long>(tenths) * dpi;
    return static_cast<LONG>(product >= 0 ? (product + 360) / 720 : (product - 360) / 720);
}

}  // namespace

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

CFont* PASCAL CFont::FromHandle(HFONT hFont) { return static_cast<CFont*>(CGdiObject::FromHandle(hFont)); }

CFont::CFont() = default;

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirectA(lpLogFont)); }

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                                nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC) {
    LOGFONT logFont{};
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfHeight = nPointSize;
    if (lpszFaceName) std::strncpy(logFont.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
    if (!lpLogFont) return FALSE;
    // The height in tenths of a point becomes device pixels through the
    // DC's vertical resolution, then logical units through its mapping; a
    // negative height asks for that character height.
    HDC hDC = pDC ? pDC->m_hAttribDC : nullptr;
    HDC screen = nullptr;
    if (!hDC) hDC = screen = ::CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    LOGFONT logFont = *lpLogFont;
    POINT pt{0, TenthsOfPointToPixels(logFont.lfHeight, ::GetDeviceCaps(hDC, LOGPIXELSY))};
    POINT origin{0, 0};
    ::DPtoLP(hDC, &pt, 1);
    ::DPtoLP(hDC, &origin, 1);
    logFont.lfHeight = -std::abs(pt.y - origin.y);
    if (screen) ::DeleteDC(screen);
    return CreateFontIndirect(&logFont);
}

int CFont::GetLogFont(LOGFONT* pLogFont) { return ::GetObjectA(m_hObject, sizeof(LOGFONT), pLogFont); }
