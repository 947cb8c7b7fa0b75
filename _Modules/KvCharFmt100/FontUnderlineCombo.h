// CFontUnderlineCombo: the drop-down list in which the font dialog offers
// the seven underline kinds.  Each item carries its kind as item data; no
// selection shows a mixed (undefined) underline.
#pragma once
#include <afxwin.h>

#include "TriStateUnderlineType.h"

class AFX_EXT_CLASS CFontUnderlineCombo : public CComboBox {
    DECLARE_DYNAMIC(CFontUnderlineCombo)
public:
    // Adds the seven kinds in table order and selects the first.  Called
    // once, after the control exists; it does not empty the list.
    void Populate();
    CTriStateUnderlineType Get() const;
    void Set(const CTriStateUnderlineType& value);
};
