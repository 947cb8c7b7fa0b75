// The font page's own preview: a read-only rich-edit child that shows the
// text in the formats the page applies.
#include "FontSample_RichEditCtrl.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CFontSample_RichEditCtrl, CFontSample_Base)

BEGIN_MESSAGE_MAP(CFontSample_RichEditCtrl, CFontSample_Base)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CFontSample_RichEditCtrl::CFontSample_RichEditCtrl() = default;

CFontSample_RichEditCtrl::~CFontSample_RichEditCtrl() = default;

void CFontSample_RichEditCtrl::CreateRichEdit() {
    // Both PreSubclassWindow and OnCreate lead here, and a control created in code passes through
    // both, so the second call must find the child and leave it alone.
    if (::IsWindow(m_richEdit.m_hWnd))
        return;
    CRect client;
    GetClientRect(&client);
    if (!m_richEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_READONLY | ES_MULTILINE, client, this, 1))
        return;
    m_richEdit.SendMessage(EM_SETOPTIONS, ECOOP_SET, ECO_READONLY);
    // The text mode can be changed only while the control holds no text, so it is set straight
    // after creation.
    m_richEdit.SendMessage(EM_SETTEXTMODE, TM_RICHTEXT | TM_SINGLECODEPAGE);
    m_richEdit.SendMessage(EM_SETBKGNDCOLOR, 0, RGB(255, 255, 255));
}

void CFontSample_RichEditCtrl::PreSubclassWindow() {
    CFontSample_Base::PreSubclassWindow();
    // Attaching to an existing dialog control sends no WM_CREATE, so on that path the rich-edit
    // child is made here.
    CreateRichEdit();
}

int CFontSample_RichEditCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFontSample_Base::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateRichEdit();
    return 0;
}

void CFontSample_RichEditCtrl::OnSize(UINT nType, int cx, int cy) {
    CFontSample_Base::OnSize(nType, cx, cy);
    // A size message can arrive before the child exists or after its creation failed.
    if (!::IsWindow(m_richEdit.m_hWnd))
        return;
    CRect client;
    GetClientRect(&client);
    m_richEdit.MoveWindow(&client, TRUE);
    m_richEdit.SetRect(&client);
}

void CFontSample_RichEditCtrl::SetWindowTextA(const char* lpszText) {
    if (::IsWindow(m_richEdit.m_hWnd))
        m_richEdit.SetWindowText(lpszText != nullptr ? lpszText : "");
}

void CFontSample_RichEditCtrl::SetSel(LONG nStart, LONG nEnd) {
    if (::IsWindow(m_richEdit.m_hWnd))
        m_richEdit.SetSel(nStart, nEnd);
}

BOOL CFontSample_RichEditCtrl::SetSelectionCharFormat(const CHARFORMAT2A& cf) {
    if (!::IsWindow(m_richEdit.m_hWnd))
        return FALSE;
    // Only the bytes the caller's record holds are read; its cbSize tells
    // the control which version it is.
    CHARFORMAT2A record;
    // Zeroing first gives the fields beyond a shorter record a known value. A CHARFORMATA with a
    // cbSize of 60, for example, fills the first 60 bytes, and the rest stay zero.
    std::memset(&record, 0, sizeof record);
    std::memcpy(&record, &cf, std::min<size_t>(cf.cbSize, sizeof record));
    // The format goes to the current selection, so SetSel has to be called first.
    return (BOOL)m_richEdit.SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&record);
}
