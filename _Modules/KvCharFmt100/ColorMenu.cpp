/*
 * Lists the palette colours in a popup whose items the menu draws itself. Create appends one item
 * per palette entry with consecutive ids, and measuring and drawing turn an id back into a palette
 * index to find name and colour, so the first id must be set before Create and stay unchanged
 * while the menu exists.
 */
#include "ColorMenu.h"

#include "KvColorTable.h"

namespace {
// The swatch occupies the item's left 50 pixels; the name starts after it.
constexpr int kNameLeft = 50;
constexpr int kSwatchLeft = 5;
constexpr int kSwatchRight = 45;
constexpr int kSwatchInset = 2;
}  // namespace

CColorMenu::CColorMenu() : m_nFirstID(0) {}

CColorMenu::~CColorMenu() { DestroyMenu(); }

BOOL CColorMenu::Create() {
    DestroyMenu();
    if (!CreatePopupMenu())
        return FALSE;
    for (int i = 0; i < CKvColorTable::GetColorCount(); ++i)
        AppendMenu(MF_OWNERDRAW, (UINT_PTR)(m_nFirstID + i), (LPCSTR)nullptr);
    return TRUE;
}

// With a first id of 100, command 103 gives palette index 3.
COLORREF CColorMenu::GetColor(UINT nCommandID) const { return CKvColorTable::GetColor((int)nCommandID - m_nFirstID); }

CString CColorMenu::GetColorName(UINT nCommandID) const {
    return CKvColorTable::ColorName((int)nCommandID - m_nFirstID);
}

void CColorMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    CWnd* desktop = CWnd::GetDesktopWindow();
    CClientDC dc(desktop);
    CSize text = dc.GetTextExtent(GetColorName(lpMeasureItemStruct->itemID));
    // A name 40 pixels wide makes the item 90 wide, leaving room for the swatch.
    lpMeasureItemStruct->itemWidth = (UINT)(text.cx + kNameLeft);
    lpMeasureItemStruct->itemHeight = (UINT)text.cy;
}

void CColorMenu::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect item(lpDrawItemStruct->rcItem);
    UINT id = lpDrawItemStruct->itemID;

    COLORREF oldText = dc->GetTextColor();
    COLORREF oldBack = dc->GetBkColor();  // FillSolidRect changes it
    int oldMode = dc->SetBkMode(TRANSPARENT);
    if (lpDrawItemStruct->itemState & ODS_SELECTED) {
        dc->FillSolidRect(item, GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        dc->FillSolidRect(item, oldBack);
    }

    CString name = GetColorName(id);
    CFont bold;
    CFont* oldFont = nullptr;
    // The checked item is marked by a bold, upper-case name instead of a check mark.
    if (GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) {
        LOGFONT lf = {};
        if (CFont* current = dc->GetCurrentFont())
            current->GetLogFont(&lf);
        lf.lfWeight = FW_BOLD;
        if (bold.CreateFontIndirect(&lf))
            oldFont = dc->SelectObject(&bold);
        name.MakeUpper();
    }
    dc->TextOut(item.left + kNameLeft, item.top, name);

    CBrush swatch(GetColor(id));
    CBrush* oldBrush = dc->SelectObject(&swatch);
    // An item from y 20 to 36 gets a swatch from 22 to 34, 40 pixels wide.
    dc->Rectangle(item.left + kSwatchLeft, item.top + kSwatchInset, item.left + kSwatchRight,
                  item.bottom - kSwatchInset);

    // The swatch brush and the bold font are locals, so they must be deselected before their
    // destructors delete them.
    dc->SelectObject(oldBrush);
    if (oldFont)
        dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
}
