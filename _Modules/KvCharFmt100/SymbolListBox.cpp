#include "SymbolListBox.h"

#include <uisupport/ContrastColors.h>
#include <uisupport/SaveDC.h>
#include <uisupport/SetNoRedraw.h>

IMPLEMENT_DYNAMIC(CSymbolListBox, CListBox)

namespace {
constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;
}  // namespace

// Until SetFont the characters are drawn in the stock DEFAULT_GUI_FONT (null
// here: a handle wrapper of a stock object would be a temporary object).
CSymbolListBox::CSymbolListBox() : m_pFont(nullptr) {}

CSymbolListBox::~CSymbolListBox() = default;

void CSymbolListBox::PreSubclassWindow() {
    CListBox::PreSubclassWindow();
    Fill();
}

void CSymbolListBox::Fill() {
    {
        CSetNoRedraw noRedraw(this);
        ResetContent();
        for (int code = kFirstCode; code <= kLastCode; ++code) {
            int item = AddString("-");
            if (item >= 0)
                SetItemData(item, (DWORD_PTR)code);
        }
        // Two widths of a capital M give every character room in its cell.
        CClientDC dc(this);
        SetColumnWidth(2 * dc.GetTextExtent("M", 1).cx);
        SetCurSel(0);
    }
    Invalidate();
}

void CSymbolListBox::SetFont(CFont* pFont) {
    m_pFont = pFont;
    if (m_hWnd)
        Invalidate();
}

BOOL CSymbolListBox::Set(char ch) {
    const BYTE wanted = (BYTE)ch;
    for (int i = 0; i < GetCount(); ++i) {
        if ((BYTE)GetItemData(i) == wanted) {
            SetCurSel(i);
            return TRUE;
        }
    }
    SetCurSel(-1);
    return FALSE;
}

char CSymbolListBox::Get() const {
    int item = GetCurSel();
    if (item < 0)
        return 0;
    return (char)(BYTE)GetItemData(item);
}

void CSymbolListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if ((int)lpDrawItemStruct->itemID < 0)
        return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    kvuilib100::CSaveDC saved(dc);
    CRect item(lpDrawItemStruct->rcItem);

    const COLORREF window = GetContrastWindowColor();
    CBrush brush(window);
    CPen pen(PS_SOLID, 1, window);
    dc->SelectObject(&brush);
    dc->SelectObject(&pen);
    dc->Rectangle(item);

    if (m_pFont && m_pFont->GetSafeHandle())
        dc->SelectObject(m_pFont);
    else
        dc->SelectStockObject(DEFAULT_GUI_FONT);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetContrastTextColor());
    // One line, so that the character is centred vertically too; no prefix
    // processing, so that '&' draws as itself.
    const char ch = (char)(BYTE)lpDrawItemStruct->itemData;
    dc->DrawText(&ch, 1, item, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    if (lpDrawItemStruct->itemState & ODS_SELECTED)
        dc->DrawFocusRect(item);
}
