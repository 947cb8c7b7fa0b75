/*
 * Fills a combo box with one entry per border style and paints each as a line sample. Subclassing
 * triggers Fill, whose entries matter by position: DrawItem passes the item index to CBorderStyle
 * as the line style and lets it draw an oversized border of which one side stays visible.
 */
#include "ComboBorderLine.h"

#include <cstdlib>

#include <uisupport/DisplayUtils.h>
#include <uisupport/PaletteHook.h>
#include <uisupport/SaveDC.h>
#include <uisupport/SetNoRedraw.h>

void CComboBorderLine::PreSubclassWindow() {
    CComboBox::PreSubclassWindow();
    Fill();
}

void CComboBorderLine::Fill() {
    {
        // The inner scope destroys the redraw guard before Invalidate is called.
        CSetNoRedraw noRedraw(this);
        ResetContent();
        for (int style = 0; style < CBorderStyle::GetStyleCnt(); ++style) {
            CString text;
            text.Format("-- %d --", style + 1);
            AddString(text);
        }
    }
    Invalidate();
}

void CComboBorderLine::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    CRect client;
    GetClientRect(&client);
    lpMeasureItemStruct->itemWidth = (UINT)abs(client.Width());
    lpMeasureItemStruct->itemHeight = (UINT)abs(client.Height());
}

void CComboBorderLine::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (GetCount() == 0)
        return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CPaletteHook::CSelectPalette palette(dc);
    const CRect item(lpDrawItemStruct->rcItem);
    const COLORREF background =
        (lpDrawItemStruct->itemState & ODS_DISABLED) ? RGB(96, 96, 96) : RGB(255, 255, 255);
    // An item id of (UINT)-1, sent when nothing is selected, becomes -1 here and draws no sample.
    const int index = (int)lpDrawItemStruct->itemID;

    if (index >= 0) {
        // The pen and brush outlive the saved state that selects them.
        CPen pen(PS_SOLID, 0, background);
        CBrush brush(background);
        kvuilib100::CSaveDC saved(dc);
        dc->SelectObject(&pen);
        dc->SelectObject(&brush);
        dc->Rectangle(item);
        {
            kvuilib100::CSaveDC sample(dc);
            // Only the top side of the sample border shows through this clip.
            CRect clip = item;
            clip.InflateRect(2, 2);
            clip.OffsetRect(1, -1);
            dc->IntersectClipRect(clip);

            CRect r = item;
            // The rectangle goes through device units so that it covers the same pixels after the
            // mapping mode changes.
            dc->LPtoDP(&r);
            SetTwipsMapMode(dc);
            dc->DPtoLP(&r);

            CBorderStyle style;
            style.SetLineStyle(index);
            // Doubling the width and shifting left by a quarter of the result centres the border
            // on the item: 0 to 1000 becomes 0 to 2000, then -500 to 1500, which puts the vertical
            // sides outside the clip.
            r.right += r.Width();
            r.OffsetRect(-(r.Width() / 4), (style.GetBorderWidth() + r.Height()) / 2);
            style.DrawBorder(dc, r, r);
        }
    }
    if (lpDrawItemStruct->itemState & ODS_FOCUS) {
        CRect focus = item;
        focus.bottom -= 1;
        dc->DrawFocusRect(focus);
    }
}
