// CFontDialog: the font dialog around ChooseFont, its answer read back
// from m_cf and the LOGFONT it fills.
#include <afxdlgs.h>

#include <cstring>

// Sets up a CHOOSEFONT in the constructor, runs ChooseFont on it in DoModal and answers the
// getters from that same structure. The LOGFONT in use is the caller's if one was given and m_lf
// otherwise; m_cf.lpLogFont says which, and ChosenFont makes that choice for the getters. A
// caller's LOGFONT must therefore outlive this object, because the getters read through the
// pointer.
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

CFontDialog::CFontDialog(LPLOGFONTA lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_cf{}, m_lf{}, m_szStyleName{} {
    m_cf.lStructSize = sizeof(m_cf);
    m_cf.lpszStyle = m_szStyleName;
    m_cf.Flags = dwFlags | CF_ENABLEHOOK;
    m_cf.lpfnHook = AfxCommDlgProc;
    if (lplfInitial != nullptr) {
        // The caller's font is shown first and receives the answer.
        m_cf.lpLogFont = lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
        m_lf = *lplfInitial;
    } else {
        m_cf.lpLogFont = &m_lf;
    }
    if (pdcPrinter != nullptr && pdcPrinter->m_hAttribDC != nullptr) {
        m_cf.hDC = pdcPrinter->m_hAttribDC;
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

INT_PTR CFontDialog::DoModal() {
    if (m_hWnd != nullptr) return -1;  // already up
    const BOOL bResult = RunCommonDialog(m_cf.hwndOwner, &::ChooseFontA, &m_cf);
    // A cancelled dialog leaves m_lf as it was. With no initial font the pointer is &m_lf itself
    // and there is nothing to copy.
    if (bResult && m_cf.lpLogFont != nullptr && m_cf.lpLogFont != &m_lf) m_lf = *m_cf.lpLogFont;
    return bResult ? IDOK : IDCANCEL;
}

void CFontDialog::GetCurrentFont(LPLOGFONTA lplf) {
    if (lplf == nullptr) return;
    // While the dialog is up its window is asked for the choice made so far; afterwards the stored
    // LOGFONT answers.
    if (m_hWnd != nullptr)
        SendMessage(WM_CHOOSEFONT_GETLOGFONT, 0, reinterpret_cast<LPARAM>(lplf));
    else
        *lplf = m_cf.lpLogFont != nullptr ? *m_cf.lpLogFont : m_lf;
}

namespace {

const LOGFONTA& ChosenFont(const CHOOSEFONTA& cf, const LOGFONTA& fallback) {
    return cf.lpLogFont != nullptr ? *cf.lpLogFont : fallback;
}

}  // namespace

CString CFontDialog::GetFaceName() const {
    const LOGFONTA& lf = ChosenFont(m_cf, m_lf);
    // strnlen stops at LF_FACESIZE, so a name that fills the array without a terminator is not
    // read past its end.
    return CString(lf.lfFaceName, static_cast<int>(strnlen(lf.lfFaceName, LF_FACESIZE)));
}

CString CFontDialog::GetStyleName() const {
    if (m_cf.lpszStyle == nullptr) return CString();
    return CString(m_cf.lpszStyle, static_cast<int>(strnlen(m_cf.lpszStyle, LF_FACESIZE)));
}

// In tenths of a point: 120 means 12 points.
int CFontDialog::GetSize() const { return m_cf.iPointSize; }
COLORREF CFontDialog::GetColor() const { return m_cf.rgbColors; }
int CFontDialog::GetWeight() const { return ChosenFont(m_cf, m_lf).lfWeight; }
BOOL CFontDialog::IsStrikeOut() const { return ChosenFont(m_cf, m_lf).lfStrikeOut != 0; }
BOOL CFontDialog::IsUnderline() const { return ChosenFont(m_cf, m_lf).lfUnderline != 0; }
// FW_SEMIBOLD is 600, so a weight of 700 is bold and 500 is not.
BOOL CFontDialog::IsBold() const { return ChosenFont(m_cf, m_lf).lfWeight >= FW_SEMIBOLD; }
BOOL CFontDialog::IsItalic() const { return ChosenFont(m_cf, m_lf).lfItalic != 0; }
