/*
 * Turns the several ways of committing a value in a combo box into one kind of notification to the
 * parent. Reflected messages and Enter lead to NotifyParent; typing merely sets m_bEdited, which
 * is checked when the focus is lost, while the text saved on gaining focus serves to undo an
 * emptied field.
 */
#include "FontComboBase.h"

IMPLEMENT_DYNAMIC(CFontComboBase, CComboBox)

BEGIN_MESSAGE_MAP(CFontComboBase, CComboBox)
    ON_WM_CREATE()
    ON_CONTROL_REFLECT(CBN_EDITCHANGE, &CFontComboBase::OnCbnEditChange)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, &CFontComboBase::OnCbnSelChange)
    ON_CONTROL_REFLECT(CBN_DBLCLK, &CFontComboBase::OnCbnSelChange)
    ON_CONTROL_REFLECT(CBN_KILLFOCUS, &CFontComboBase::OnCbnKillFocus)
    ON_CONTROL_REFLECT(CBN_SETFOCUS, &CFontComboBase::OnCbnSetFocus)
END_MESSAGE_MAP()

CFontComboBase::CFontComboBase() : m_bEdited(FALSE) {}

CFontComboBase::~CFontComboBase() = default;

int CFontComboBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CComboBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    Configure();
    return 0;
}

void CFontComboBase::Configure() {
    if (!GetFont()) {
        SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        Invalidate();
    }
}

void CFontComboBase::NotifyParentOf(CWnd* pControl) {
    CWnd* parent = pControl && pControl->GetSafeHwnd() ? pControl->GetParent() : nullptr;
    if (!parent)
        return;
    NMHDR hdr = {};
    hdr.hwndFrom = pControl->GetSafeHwnd();
    hdr.idFrom = (UINT_PTR)pControl->GetDlgCtrlID();
    hdr.code = FCN_COMMIT;
    // SendMessage returns only after the parent has handled the notification, so the header can
    // live on the stack.
    parent->SendMessage(WM_NOTIFY, (WPARAM)hdr.idFrom, (LPARAM)&hdr);
}

void CFontComboBase::NotifyParent() { NotifyParentOf(this); }

CSize CFontComboBase::GetTextSize(LPCSTR lpszText) const {
    CClientDC dc(nullptr);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    CSize size = dc.GetTextExtent(lpszText ? lpszText : "");
    if (old)
        dc.SelectObject(old);
    return size;
}

int CFontComboBase::GetButtonWidth() const { return GetSystemMetrics(SM_CXVSCROLL) + 10; }

BOOL CFontComboBase::CanUpdate() {
    HWND focus = ::GetFocus();
    // The edit field is a child window of the combo box and holds the focus itself while the user
    // types.
    if (focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus)))
        return FALSE;
    return !GetDroppedState();
}

void CFontComboBase::OnCbnSetFocus() { GetWindowText(m_strFocusText); }

void CFontComboBase::OnCbnEditChange() { m_bEdited = TRUE; }

void CFontComboBase::OnCbnSelChange() {
    int item = GetCurSel();
    if (item >= 0) {
        CString text;
        GetLBText(item, text);
        // The edit field is updated before the parent is told, because at this notification it can
        // still hold the previous text.
        SetWindowText(text);
    }
    NotifyParent();
}

void CFontComboBase::OnCbnKillFocus() {
    // Leaving without typing sends nothing.
    if (!m_bEdited)
        return;
    m_bEdited = FALSE;
    CString text;
    GetWindowText(text);
    if (text.IsEmpty()) {
        SetWindowText(m_strFocusText);
        text = m_strFocusText;
    }
    // Text equal to an entry apart from case selects that entry; other text stays and is committed
    // as typed.
    for (int i = 0; i < GetCount(); ++i) {
        CString item;
        GetLBText(i, item);
        if (item.CompareNoCase(text) == 0) {
            SetCurSel(i);
            break;
        }
    }
    NotifyParent();
}

BOOL CFontComboBase::PreTranslateMessage(MSG* pMsg) {
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_hWnd &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        NotifyParent();
        // Returning TRUE consumes Enter, so that it does not reach a dialog's default button.
        return TRUE;
    }
    return CComboBox::PreTranslateMessage(pMsg);
}
