// The rich-text combo box: its arrow button, the popup menu of its entries,
// the combo itself and its data exchange.
#include "RichTextComboBox.h"

#include <afxwin.h>

#include "RTFEngine.h"
#include "RTFPlus.h"

#include <cstring>

namespace {

// The styles the combo's children are made with.
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE;

// The colour of the combo's frame.
constexpr COLORREF kFrameColor = RGB(127, 127, 127);

// What the menu shows for an entry: an RTF entry by its plain text (the
// user reads the entry, not its markup, and a paragraph break shows as a
// space); every "&" doubled so that it shows as itself, not as a mnemonic.
CString MenuLabelOf(const CString& entry) {
    CString label = entry;
    if (IRichTextEditor::IsRTF(entry)) {
        label = CRTFEngine::RTFToASCII(entry);
        label.TrimRight("\r\n");
        label.Replace("\r\n", " ");
    }
    label.Replace("&", "&&");
    return label;
}

}  // namespace

// ---- the arrow button

IMPLEMENT_DYNAMIC(CComboBoxButton, CButton)

CComboBoxButton::CComboBoxButton() = default;

CComboBoxButton::~CComboBoxButton() = default;

void CComboBoxButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    ModifyStyle(0, BS_OWNERDRAW);
}

void CComboBoxButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    UINT state = DFCS_SCROLLCOMBOBOX;
    if (lpDrawItemStruct->itemState & ODS_SELECTED) state |= DFCS_PUSHED;
    CRect rect(lpDrawItemStruct->rcItem);
    ::DrawFrameControl(lpDrawItemStruct->hDC, &rect, DFC_SCROLL, state);
}

// ---- the popup of the entries

BOOL CComboBoxMenu::DoPopuUp(CPoint point, CWnd* pOwner, const CStringArray& entries, int* pIndex) {
    CMenu menu;
    if (!menu.CreatePopupMenu()) return FALSE;
    const int count = static_cast<int>(entries.GetSize());
    for (int i = 0; i < count; ++i) menu.AppendMenu(MF_STRING, kFirstItemId + i, MenuLabelOf(entries[i]));
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_RIGHTALIGN | TPM_RETURNCMD, point.x, point.y, pOwner));
    menu.DestroyMenu();
    if (chosen < kFirstItemId || chosen >= kFirstItemId + static_cast<UINT>(count)) return FALSE;
    *pIndex = static_cast<int>(chosen - kFirstItemId);
    return TRUE;
}

// ---- the combo

IMPLEMENT_DYNAMIC(CRichTextEditor_ComboBox, CStatic2)

BEGIN_MESSAGE_MAP(CRichTextEditor_ComboBox, CStatic2)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_BN_CLICKED(CRichTextEditor_ComboBox::kButtonId, &CRichTextEditor_ComboBox::OnClick)
    ON_WM_SETFOCUS()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CRichTextEditor_ComboBox::CRichTextEditor_ComboBox(CRichTextEditor_CmdRouter* pRouter, int bReadOnly)
    : m_edit(IRichTextEditor::FLAGS_SINGLELINE, pRouter), m_bReadOnly(bReadOnly), m_nCurSel(-1) {}

CRichTextEditor_ComboBox::~CRichTextEditor_ComboBox() {
    // The children go first while the combo is still whole.
    if (::IsWindow(m_hWnd)) DestroyWindow();
}

void CRichTextEditor_ComboBox::PreSubclassWindow() {
    CStatic2::PreSubclassWindow();
    CreateChildControls();
}

void CRichTextEditor_ComboBox::CreateChildControls() {
    if (!m_edit.GetSafeHwnd()) {
        m_edit.Create(nullptr, kEditStyle, GetEditRect(), this, kEditId);
        m_edit.ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        GetIEditor().SetReadOnly(m_bReadOnly);
    }
    if (!m_button.GetSafeHwnd()) m_button.Create(nullptr, kButtonStyle, GetButtonRect(), this, kButtonId);
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
}

CRect CRichTextEditor_ComboBox::GetButtonRect() const {
    CRect client;
    GetClientRect(&client);
    const int side = client.Height();
    return CRect(client.right - side, client.top, client.right, client.bottom);
}

CRect CRichTextEditor_ComboBox::GetEditRect() const {
    CRect client;
    GetClientRect(&client);
    client.right -= GetButtonRect().Width();
    return client;
}

IRichTextEditor& CRichTextEditor_ComboBox::GetIEditor() { return m_edit.GetIEditor(); }

int CRichTextEditor_ComboBox::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (CStatic2::OnCreate(lpCreateStruct) == -1) return -1;
    return 0;
}

void CRichTextEditor_ComboBox::OnSize(UINT nType, int cx, int cy) {
    CStatic2::OnSize(nType, cx, cy);
    if (::IsWindow(m_edit.GetSafeHwnd())) m_edit.MoveWindow(GetEditRect());
    if (::IsWindow(m_button.GetSafeHwnd())) m_button.MoveWindow(GetButtonRect());
}

void CRichTextEditor_ComboBox::OnSetFocus(CWnd* pOldWnd) {
    CStatic2::OnSetFocus(pOldWnd);
    if (::IsWindow(m_edit.GetSafeHwnd())) m_edit.SetFocus();
}

void CRichTextEditor_ComboBox::OnEnable(BOOL bEnable) {
    CStatic2::OnEnable(bEnable);
    GetIEditor().EnableWindow(bEnable);
    if (::IsWindow(m_button.GetSafeHwnd())) m_button.EnableWindow(bEnable);
}

void CRichTextEditor_ComboBox::OnClick() {
    if (!::IsWindow(m_edit.GetSafeHwnd())) return;
    CRect edit;
    m_edit.GetWindowRect(&edit);
    int index = -1;
    if (CComboBoxMenu::DoPopuUp(CPoint(edit.right, edit.bottom), this, m_entries, &index)) SetCurSel(index);
}

BOOL CRichTextEditor_ComboBox::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F4) {
        OnClick();
        return TRUE;
    }
    return CStatic2::PreTranslateMessage(pMsg);
}

void CRichTextEditor_ComboBox::SetEditorASCIIOrRTF(const char* text) {
    if (IRichTextEditor::IsRTF(text))
        GetIEditor().SetRTF(text, CCharRange::rangeAll);
    else
        GetIEditor().SetASCII(text, m_defaultCharFormat, CCharRange::rangeAll);
}

void CRichTextEditor_ComboBox::AddString(const char* text) { m_entries.Add(text ? text : ""); }

void CRichTextEditor_ComboBox::AddStrings(const char* text) {
    const char* piece = text ? text : "";
    for (;;) {
        const char* end = std::strchr(piece, '\n');
        if (!end) {
            AddString(piece);
            return;
        }
        m_entries.Add(CString(piece, static_cast<int>(end - piece)));
        piece = end + 1;
    }
}

void CRichTextEditor_ComboBox::ResetContent() { m_entries.RemoveAll(); }

int CRichTextEditor_ComboBox::GetCount() const { return static_cast<int>(m_entries.GetSize()); }

int CRichTextEditor_ComboBox::GetCurSel() const { return m_nCurSel; }

void CRichTextEditor_ComboBox::SetCurSel(int nIndex) {
    if (nIndex != -1 && (nIndex < 0 || nIndex >= GetCount())) AfxThrowInvalidArgException();
    m_nCurSel = nIndex;
    if (nIndex != -1) SetEditorASCIIOrRTF(m_entries[nIndex]);
}

void CRichTextEditor_ComboBox::SetDefaultCharFormat(const CKvCharFormat2& cf) { m_defaultCharFormat = cf; }

BOOL CRichTextEditor_ComboBox::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (::IsWindow(m_edit.GetSafeHwnd()) && m_edit.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CStatic2::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CRichTextEditor_ComboBox::CanvasDraw(CDC* pDC, const CRect& rect) {
    CStatic2::CanvasDraw(pDC, rect);
    CRect client;
    GetClientRect(&client);
    CPen pen(PS_SOLID, 1, kFrameColor);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(&client);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

// ---- data exchange

void DDX_CRichTextEditor_ComboBox(CDataExchange* pDX, int nIDC, CRTFPlus& value) {
    HWND hwnd = pDX->PrepareCtrl(nIDC);
    auto* pCombo = DYNAMIC_DOWNCAST(CRichTextEditor_ComboBox, CWnd::FromHandlePermanent(hwnd));
    if (!pCombo) AfxThrowNotSupportedException();
    pCombo->SetDefaultCharFormat(value.GetDefaultCharFormat());
    CDataExchange dx = *pDX;
    dx.m_pDlgWnd = pCombo;
    DDX_RichTextEditor(&dx, CRichTextEditor_ComboBox::kEditId, value);
}
