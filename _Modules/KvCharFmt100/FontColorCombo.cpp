/*
 * Presents the palette as a drop-down list in which an item's index is its palette index.
 * PreSubclassWindow sets the item count, SetColor and GetColor translate between a tri-state
 * colour and the selection, and DrawItem takes colour and name from the palette table, not from
 * the item text. A colour outside the palette comes back from GetColor as its nearest palette
 * entry.
 */
#include "FontColorCombo.h"

#include <uisupport/StaticPalette.h>

#include <cstdlib>

#include "KvCharFormatBase.h"
#include "KvColorTable.h"

IMPLEMENT_DYNAMIC(CFontColorCombo, CComboBox)

BEGIN_MESSAGE_MAP(CFontColorCombo, CComboBox)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kDisabledColor = 0x7F7F7F;
constexpr int kClosedEmptyIndex = 8;  // silver
}  // namespace

CFontColorCombo::CFontColorCombo() = default;

CFontColorCombo::~CFontColorCombo() = default;

int CFontColorCombo::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CComboBox::OnCreate(lpCreateStruct); }

void CFontColorCombo::PreSubclassWindow() {
    ResetContent();
    for (int i = 0; i < CKvColorTable::GetColorCount(); ++i)
        AddString("-");
    CComboBox::PreSubclassWindow();
}

void CFontColorCombo::SetColor(const CTriStateCOLORREF& color) {
    // The automatic colour has no item: showing it as white would hand
    // back a defined white that the user never chose.
    if (!color.IsDefined() || color.GetValue() == (COLORREF)CKvCharFormatBase::AUTO_COLOR) {
        SetCurSel(-1);
        return;
    }
    if (GetCount() == 0)
        return;
    COLORREF nearest = CKvColorTable::GetColor(CKvColorTable::FindNearestMatchColorIndex(color.GetValue()));
    int select = 0;
    for (int i = 0; i < CKvColorTable::GetColorCount(); ++i) {
        // If two entries share a colour, the first one is selected.
        if (CKvColorTable::GetColor(i) == nearest) {
            select = i;
            break;
        }
    }
    SetCurSel(select);
}

CTriStateCOLORREF CFontColorCombo::GetColor() const {
    int item = GetCurSel();
    if (item < 0 || item >= CKvColorTable::GetColorCount())
        return CTriStateCOLORREF();
    return CTriStateCOLORREF(CKvColorTable::GetColor(item));
}

COLORREF CFontColorCombo::GetLabelColor(COLORREF color) {
    int sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
    // RGB(255, 255, 0) sums to 510 and gets black text, RGB(0, 0, 128) sums to 128 and gets white;
    // 381 itself still gives white.
    return sum > 3 * 127 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

void CFontColorCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    CRect client;
    // Before the window exists the rectangle stays empty and both sizes are 0.
    if (m_hWnd)
        GetClientRect(&client);
    lpMeasureItemStruct->itemWidth = (UINT)std::abs(client.Width());
    lpMeasureItemStruct->itemHeight = (UINT)std::abs(client.Height());
}

void CFontColorCombo::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    int saved = dc->SaveDC();
    if (CPalette* palette = GetSharedPalette()) {
        dc->SelectPalette(palette, FALSE);
        dc->RealizePalette();
    }
    CRect item(lpDrawItemStruct->rcItem);
    int index = (int)lpDrawItemStruct->itemID;

    COLORREF color;
    CString text;
    // The disabled test comes first, so a disabled item is grey and nameless whatever its index; a
    // negative index means that the closed box has no selection.
    if (lpDrawItemStruct->itemState & ODS_DISABLED) {
        color = kDisabledColor;
    } else if (index < 0) {
        color = CKvColorTable::GetColor(kClosedEmptyIndex);
    } else {
        color = CKvColorTable::GetColor(index);
        text = CKvColorTable::ColorName(index);
    }

    CBrush brush(color);
    CPen pen(PS_SOLID, 1, color);
    dc->SelectObject(&brush);
    dc->SelectObject(&pen);
    dc->Rectangle(item);

    if (lpDrawItemStruct->itemState & ODS_FOCUS) {
        CRect focus = item;
        focus.DeflateRect(1, 1, 1, 2);
        dc->DrawFocusRect(focus);
    }
    // Items in the open list get a dividing line at the bottom; the closed box does not.
    if ((lpDrawItemStruct->itemState & ODS_COMBOBOXEDIT) == 0) {
        dc->SelectStockObject(BLACK_PEN);
        dc->MoveTo(item.left, item.bottom - 1);
        dc->LineTo(item.right, item.bottom - 1);
    }

    dc->SetTextColor(GetLabelColor(color));
    LOGFONTA lf = {};
    // A negative height sets the character height without internal leading: an item 16 pixels high
    // gives -12.
    lf.lfHeight = -(item.Height() * 3 / 4);
    CFont font;
    if (font.CreateFontIndirect(&lf)) {
        CFont* old = dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->DrawText(text, item, DT_CENTER);
        dc->SelectObject(old);
    }
    // Restoring also deselects the brush and pen, which have to be out of the context before their
    // destructors run.
    dc->RestoreDC(saved);
}
