// CStatusBar: a control bar made of the status bar control, one part per
// indicator pane: the stretching message pane (ID_SEPARATOR) and panes
// sized to their strings, each updated from its command's handler.
#include <afxwin.h>
#include <afxcmn.h>

#include <afxext.h>

#include <algorithm>

// Keeps the ID, style, text and text width of the panes in m_panes and treats the control's parts
// as a picture of that list. SetIndicators fills the list and must come after the window exists,
// since it measures text with the control's font. UpdateParts turns the list into part edges and
// texts, and runs again after a resize or a change of style or pane info; SetPaneText sends just
// its one part. During command updating, OnUpdateCmdUI walks the panes and a CStatusCmdUI carries
// each handler's answer back through SetPaneStyle and SetPaneText.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_WM_SIZE()
ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
ON_MESSAGE(WM_GETTEXT, &CStatusBar::OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, &CStatusBar::OnGetTextLength)
END_MESSAGE_MAP()

namespace {

// A pane's command-UI: disabled panes show no text, checked ones stand out.
class CStatusCmdUI : public CCmdUI {
public:
    // Only the style bit changes; the pane keeps its string, so enabling it again brings the text
    // back. m_pOther must be the CStatusBar that OnUpdateCmdUI put there, because the cast is
    // unchecked.
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        auto* pBar = static_cast<CStatusBar*>(m_pOther);
        UINT nStyle = pBar->GetPaneStyle(static_cast<int>(m_nIndex));
        const UINT newStyle = bOn ? (nStyle & ~SBPS_DISABLED) : (nStyle | SBPS_DISABLED);
        if (newStyle != nStyle) pBar->SetPaneStyle(static_cast<int>(m_nIndex), newStyle);
    }
    // Any nonzero state pops the pane out, so 2 (indeterminate) looks the same as 1.
    void SetCheck(int nCheck) override {
        auto* pBar = static_cast<CStatusBar*>(m_pOther);
        UINT nStyle = pBar->GetPaneStyle(static_cast<int>(m_nIndex));
        const UINT newStyle = nCheck ? (nStyle | SBPS_POPOUT) : (nStyle & ~SBPS_POPOUT);
        if (newStyle != nStyle) pBar->SetPaneStyle(static_cast<int>(m_nIndex), newStyle);
    }
    // The pane keeps its width, whatever the length of the new text.
    void SetText(LPCSTR lpszText) override {
        static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), lpszText);
    }
};

}  // namespace

CStatusBar::CStatusBar() {
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = m_cyBottomBorder = 0;
}

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    // The CBRS_ bits describe the bar, not the window, so they go to SetBarStyle and are masked
    // out of the window style. The CCS_ flags below keep the control from placing and sizing
    // itself.
    SetBarStyle(dwStyle & CBRS_ALL);
    // A main frame's status bar has the size grip.
    DWORD wndStyle = (dwStyle & ~CBRS_ALL) | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER |
                     CCS_NORESIZE;
    if (pParentWnd != nullptr && (pParentWnd->GetStyle() & WS_THICKFRAME)) wndStyle |= SBARS_SIZEGRIP;
    m_pDockSite = pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))
                      ? static_cast<CFrameWnd*>(pParentWnd)
                      : nullptr;
    return CWnd::Create(STATUSCLASSNAMEA, nullptr, wndStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    // The bound keeps every index within the low byte of SB_SETTEXTA's wParam, which carries the
    // drawing type in the bits above it.
    if (nIDCount <= 0 || nIDCount > 255) return FALSE;
    // The old panes are dropped here, so a FALSE for a missing string still leaves the new set in
    // place.
    m_panes.assign(static_cast<size_t>(nIDCount), Pane{});
    BOOL bResult = TRUE;
    CClientDC dc(this);
    // Widths hold only for the font they were measured in, so the control's own font is selected;
    // the old one is put back before dc releases its context.
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ oldFont = font != nullptr ? ::SelectObject(dc.m_hDC, font) : nullptr;
    for (int i = 0; i < nIDCount; ++i) {
        Pane& pane = m_panes[static_cast<size_t>(i)];
        pane.nID = lpIDArray != nullptr ? lpIDArray[i] : 0;
        if (pane.nID == ID_SEPARATOR) {
            pane.nStyle = SBPS_STRETCH | SBPS_NOBORDERS;
            continue;
        }
        // An indicator's string is its text and sets its width.
        if (!pane.strText.LoadString(pane.nID)) {
            // The pane stays, with no text and a width of 0, and the rest are still loaded.
            bResult = FALSE;
            continue;
        }
        SIZE extent{};
        ::GetTextExtentPoint32A(dc.m_hDC, pane.strText, pane.strText.GetLength(), &extent);
        pane.cxText = extent.cx;
    }
    if (oldFont != nullptr) ::SelectObject(dc.m_hDC, oldFont);
    m_nCount = nIDCount;
    UpdateParts();
    return bResult;
}

void CStatusBar::UpdateParts() {
    if (m_hWnd == nullptr || m_panes.empty()) return;
    CRect client;
    GetClientRect(&client);
    // The fixed panes keep their widths; the stretching one takes the rest.
    const int padding = 6;
    int fixed = 0;
    for (const Pane& pane : m_panes)
        if (!(pane.nStyle & SBPS_STRETCH)) fixed += pane.cxText + padding;
    // The grip's width comes off the stretching pane, while the last part runs on to the right
    // edge.
    const int grip = (GetStyle() & SBARS_SIZEGRIP) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    // With a client 400 wide, no grip and panes of stretch, 30 and 24, fixed is 36 + 30 = 66 and
    // stretch is 334, so the right edges are 334, 370 and then -1 in place of 400. In a bar too
    // narrow for its fixed panes stretch is 0, not negative.
    const int stretch = std::max(0, static_cast<int>(client.Width()) - fixed - grip);
    std::vector<int> rights(m_panes.size());
    int x = 0;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        x += (m_panes[i].nStyle & SBPS_STRETCH) ? stretch : m_panes[i].cxText + padding;
        rights[i] = x;
    }
    rights.back() = -1;  // the last part reaches the right edge
    SendMessage(SB_SETPARTS, static_cast<WPARAM>(rights.size()), reinterpret_cast<LPARAM>(rights.data()));
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& pane = m_panes[i];
        // SBPS_NOBORDERS and SBPS_POPOUT have the same bit values as the control's SBT_ flags, so
        // they pass straight through beside the index.
        UINT type = pane.nStyle & (SBPS_NOBORDERS | SBPS_POPOUT);
        const char* text = (pane.nStyle & SBPS_DISABLED) ? "" : pane.strText.GetString();
        SendMessage(SB_SETTEXTA, static_cast<WPARAM>(i) | type, reinterpret_cast<LPARAM>(text));
    }
}

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
    // The control handles the new size first; UpdateParts then reads the client width itself, so
    // the arguments are not needed.
    Default();
    (void)nType;
    (void)cx;
    (void)cy;
    UpdateParts();
}

// The first match wins where an ID is repeated; -1 means none.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind) return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_panes.size() ? m_panes[static_cast<size_t>(nIndex)].nID
                                                                       : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (!::SendMessageA(m_hWnd, SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)))
        ::SetRectEmpty(lpRect);
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }

CString CStatusBar::GetPaneText(int nIndex) const {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_panes.size()) return CString();
    return m_panes[static_cast<size_t>(nIndex)].strText;
}

// Stores the text even when bUpdate is FALSE; it then shows at the next UpdateParts. A null string
// counts as empty, and text equal to the stored one sends nothing to the control.
BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate) {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_panes.size()) return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    const CString text = lpszNewText != nullptr ? lpszNewText : "";
    if (pane.strText == text) return TRUE;
    pane.strText = text;
    if (bUpdate && m_hWnd != nullptr) {
        const UINT type = pane.nStyle & (SBPS_NOBORDERS | SBPS_POPOUT);
        const char* shown = (pane.nStyle & SBPS_DISABLED) ? "" : pane.strText.GetString();
        SendMessage(SB_SETTEXTA, static_cast<WPARAM>(nIndex) | type, reinterpret_cast<LPARAM>(shown));
    }
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_panes.size()) {
        nID = nStyle = 0;
        cxWidth = 0;
        return;
    }
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxText;
}

// cxWidth is the text width without the padding that UpdateParts adds, so a value from GetPaneInfo
// can be passed back unchanged. It has no effect on a stretching pane.
void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_panes.size()) return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    pane.nID = nID;
    pane.nStyle = nStyle;
    pane.cxText = cxWidth;
    UpdateParts();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_panes.size() ? m_panes[static_cast<size_t>(nIndex)].nStyle
                                                                       : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_panes.size()) return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    if (pane.nStyle == nStyle) return;
    pane.nStyle = nStyle;
    // A new style can add or remove SBPS_STRETCH, which moves the other panes, so the whole layout
    // is redone.
    UpdateParts();
}

// The message line is the first pane: WM_SETTEXT and WM_GETTEXT reach it.
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    const int index = CommandToIndex(ID_SEPARATOR);
    return SetPaneText(index >= 0 ? index : 0, reinterpret_cast<LPCSTR>(lParam));
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
    const int index = CommandToIndex(ID_SEPARATOR);
    const CString text = GetPaneText(index >= 0 ? index : 0);
    if (wParam == 0 || lParam == 0) return 0;
    // wParam counts the terminator: "Ready" into a buffer of 4 copies "Rea", adds the null and
    // returns 3.
    const int n = std::min<int>(text.GetLength(), static_cast<int>(wParam) - 1);
    std::memcpy(reinterpret_cast<char*>(lParam), text.GetString(), static_cast<size_t>(n));
    reinterpret_cast<char*>(lParam)[n] = '\0';
    return n;
}

// The length leaves out the terminator, so a caller needs one byte more for WM_GETTEXT.
LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
    const int index = CommandToIndex(ID_SEPARATOR);
    return GetPaneText(index >= 0 ? index : 0).GetLength();
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // As tall as the font with the control's borders.
    CClientDC dc(nullptr);
    HFONT font = m_hWnd != nullptr ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
    HGDIOBJ oldFont = font != nullptr ? ::SelectObject(dc.m_hDC, font) : nullptr;
    TEXTMETRICA tm{};
    ::GetTextMetricsA(dc.m_hDC, &tm);
    if (oldFont != nullptr) ::SelectObject(dc.m_hDC, oldFont);
    // Before the window exists, these defaults and the DC's own font stand in for the control's.
    int borders[3] = {0, 2, 2};
    if (m_hWnd != nullptr) SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    // borders[1] is the vertical border, counted at top and bottom: a font 16 high with 3 of
    // internal leading and a border of 2 gives 13 + 4 + 4 = 21. The width stays as the base class
    // worked it out.
    size.cy = tm.tmHeight - tm.tmInternalLeading + 2 * borders[1] + 4;
    return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(m_panes.size());
    // m_nIndex is both the loop counter and the pane that the CStatusCmdUI overrides act on.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].nID;
        // Indicators without a handler are not disabled: their text shows.
        state.DoUpdate(pTarget, FALSE);
    }
    (void)bDisableIfNoHndler;
}
