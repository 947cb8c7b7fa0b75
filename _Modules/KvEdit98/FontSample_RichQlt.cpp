// The font preview that draws through an editor.
#include "FontSample_RichQlt.h"

#include "KvCharFormat2.h"
#include "TwipsPerPixel.h"

IMPLEMENT_DYNAMIC(CFontSample_RichQlt, CFontSample_Base)

BEGIN_MESSAGE_MAP(CFontSample_RichQlt, CFontSample_Base)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// The preview editor's id within the preview.
constexpr UINT kEditorId = 1;
// What the document width leaves of the editor's width, in pixels.
constexpr int kWidthAllowance = 10;

}  // namespace

CFontSample_RichQlt::CFontSample_RichQlt() = default;

CFontSample_RichQlt::~CFontSample_RichQlt() = default;

void CFontSample_RichQlt::CreateRichQlt() {
    if (::IsWindow(m_qlt.GetSafeHwnd())) return;
    // The preview paints nothing of its own over the editor it holds.
    ModifyStyle(0, WS_CLIPCHILDREN);
    CRect client;
    GetClientRect(&client);
    if (!m_qlt.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, client, this, kEditorId)) return;
    m_qlt.ClearAll();
    m_qlt.SetBorderStyle(1);
    m_qlt.SetWriteProtect(CQLT32_Emulator::QLT_PROTECT_READONLY);

    // The document is as wide as the editor less a margin, in twips, with a
    // third more room so that large samples wrap late.
    CRect window;
    m_qlt.GetWindowRect(&window);
    const float twips = CKvTwipsPerPixel2::GetTwipsPerPixel().GetX() *
                        static_cast<float>(window.Width() - kWidthAllowance) * 4.0f / 3.0f;
    m_qlt.SetDocWidth(static_cast<LONG>(twips));

    m_qlt.SetScrollBarH(CQLT32_Emulator::QLT_SCROLLBAR_INVISIBLE);
    m_qlt.SetScrollBarV(CQLT32_Emulator::QLT_SCROLLBAR_INVISIBLE);
    m_qlt.SetAlignment(CQLT32_Emulator::QLT_PARAGRAPH_LEFT);
    m_qlt.SetBackColor(RGB(255, 255, 255));
}

void CFontSample_RichQlt::PreSubclassWindow() {
    CFontSample_Base::PreSubclassWindow();
    CreateRichQlt();
}

int CFontSample_RichQlt::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFontSample_Base::OnCreate(lpCreateStruct) == -1) return -1;
    CreateRichQlt();
    return 0;
}

void CFontSample_RichQlt::OnSize(UINT nType, int cx, int cy) {
    CFontSample_Base::OnSize(nType, cx, cy);
    if (!::IsWindow(m_qlt.GetSafeHwnd())) return;
    CRect client;
    GetClientRect(&client);
    m_qlt.MoveWindow(&client, TRUE);
}

void CFontSample_RichQlt::SetWindowTextA(const char* lpszText) {
    if (::IsWindow(m_qlt.GetSafeHwnd())) m_qlt.SetText(lpszText ? lpszText : "");
}

void CFontSample_RichQlt::SetSel(LONG nStart, LONG nEnd) {
    if (::IsWindow(m_qlt.GetSafeHwnd())) m_qlt.SetSel(nStart, nEnd);
}

BOOL CFontSample_RichQlt::SetSelectionCharFormat(const CHARFORMAT2A& cf) {
    if (!::IsWindow(m_qlt.GetSafeHwnd())) return FALSE;
    m_qlt.SetCharFormat(CKvCharFormat2(cf));
    return TRUE;
}
