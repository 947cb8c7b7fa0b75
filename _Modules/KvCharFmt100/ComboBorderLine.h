// CComboBorderLine: an owner-drawn drop-down list of the nine border line
// styles, each item a horizontal sample of its style.  The item index is
// the line style.
#pragma once
#include <afxwin.h>

#include "BorderStyle.h"

class AFX_EXT_CLASS CComboBorderLine : public CComboBox {
public:
    CComboBorderLine() = default;

    void SetBorderLineStyle(CBorderStyle::LINE_STYLE style) { SetCurSel(style); }
    // The selected style; -1 when none is selected.
    CBorderStyle::LINE_STYLE GetBorderLineStyle() const { return GetCurSel(); }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    void PreSubclassWindow() override;
    void Fill();
};
