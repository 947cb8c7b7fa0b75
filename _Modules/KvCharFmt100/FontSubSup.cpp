#include "FontSubSup.h"


#include "FontComboBase.h"
#include "KvCharFmt100.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(CFontSubSup, CStatic2)

BEGIN_MESSAGE_MAP(CFontSubSup, CStatic2)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_CTLCOLOR()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

namespace {
// The scroll bar: a 14-pixel arrow and one pixel, at the right edge.
constexpr int kArrowsWidth = 15;
constexpr int kTextLeft = 4;
// The scroll bar, a gap of 2 and margins of 3 beside the text field.
constexpr int kTextWidthLoss = 20;
constexpr COLORREF kFrameColor = 0x7F7F7F;
}  // namespace

CFontSubSup::CFontSubSup() = default;

CFontSubSup::~CFontSubSup() = default;

void CFontSubSup::Set(const CTriStateInt& value) {
    m_value = value;
    CString text;
    if (value.IsDefined()) {
        if (value.GetValue() == 0)
            text.LoadString(CKvCharFmt100::GetInstanceHandle(), IDS_UNDERLINE_NONE);
        else
            text.Format("%d pt", value.GetValue() / STEP);
    }
    if (m_text.GetSafeHwnd())
        m_text.SetWindowText(text);
    if (GetSafeHwnd())
        Invalidate();
}

void CFontSubSup::NotifyParent() { CFontComboBase::NotifyParentOf(this); }

void CFontSubSup::GetLayout(LAYOUT* pLayout) const {
    CRect client;
    GetClientRect(&client);
    pLayout->arrows = CRect(client.right - kArrowsWidth, client.top, client.right, client.bottom);
    pLayout->text = CRect(client.left + kTextLeft, client.top, client.left + kTextLeft + client.Width() - kTextWidthLoss,
                          client.bottom);
}

BOOL CFontSubSup::CreateChildren() {
    LAYOUT layout;
    GetLayout(&layout);
    // Children made before the control had its size are put in place.
    if (!m_text.GetSafeHwnd()) {
        if (!m_text.Create("", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, layout.text, this, IDC_TEXT))
            return FALSE;
    } else {
        m_text.MoveWindow(&layout.text, FALSE);
    }
    if (!m_arrows.GetSafeHwnd()) {
        if (!m_arrows.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_VERT, layout.arrows, this, IDC_ARROWS))
            return FALSE;
    } else {
        m_arrows.MoveWindow(&layout.arrows, FALSE);
    }
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    return TRUE;
}

void CFontSubSup::PreSubclassWindow() {
    SetWindowText("");
    CreateChildren();
    CStatic2::PreSubclassWindow();
}

int CFontSubSup::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CStatic2::OnCreate(lpCreateStruct) == -1)
        return -1;
    return CreateChildren() ? 0 : -1;
}

void CFontSubSup::OnSize(UINT nType, int cx, int cy) { CStatic2::OnSize(nType, cx, cy); }

void CFontSubSup::OnVScroll(UINT nSBCode, UINT, CScrollBar*) {
    int step = 0;
    switch (nSBCode) {
    case SB_LINEUP:
    case SB_PAGEUP:
    case SB_TOP:
        step = STEP;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
    case SB_BOTTOM:
        step = -STEP;
        break;
    default:
        break;
    }
    CTriStateInt next(0);
    if (m_value.IsDefined()) {
        int value = m_value.GetValue() + step;
        next.SetValue(value < MIN_OFFSET ? MIN_OFFSET : value > MAX_OFFSET ? MAX_OFFSET : value);
    }
    Set(next);
    NotifyParent();
}

HBRUSH CFontSubSup::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (pWnd && pWnd->GetSafeHwnd() == m_text.GetSafeHwnd())
        return (HBRUSH)::GetStockObject(NULL_BRUSH);
    return CStatic2::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CFontSubSup::OnSetFocus(CWnd* pOldWnd) {
    CStatic2::OnSetFocus(pOldWnd);
    if (m_arrows.GetSafeHwnd())
        m_arrows.SetFocus();
}

void CFontSubSup::CanvasDraw(CDC* pDC, const CRect&) {
    int saved = pDC->SaveDC();
    CRect client;
    GetClientRect(&client);
    CRect text(0, 0, 0, 0);
    if (m_text.GetSafeHwnd()) {
        m_text.GetWindowRect(&text);
        ScreenToClient(&text);
    }
    CPen pen(PS_SOLID, 1, kFrameColor);
    pDC->SelectObject(&pen);
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(client.left, client.top, text.right, client.bottom);
    pDC->RestoreDC(saved);
}
