// CZoomCombo: the zoom-percentage combo of the formatting toolbar.  Its
// host fills it; it reports a committed choice like the font pickers.
#pragma once
#include "FontComboBase.h"

class AFX_EXT_CLASS CZoomCombo : public CFontComboBase {
    DECLARE_DYNAMIC(CZoomCombo)
public:
    CZoomCombo();
    ~CZoomCombo() override;

    // Room for the text of the 100 % entry and the drop button.
    int GetDesiredWidth() const override;

protected:
    void Configure() override;
    DECLARE_MESSAGE_MAP()
};
