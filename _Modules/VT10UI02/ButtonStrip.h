// The button strip along the foot of the standard dialog and the standard
// sheet: Cancel and OK on the right, Help and Video on the left, each with
// the highlighted look, centred in the strip's height.
#pragma once
#include <afxwin.h>

class CButton2;
class COwnerDrawDlg;

struct BUTTON_STRIP {
    static constexpr int kHeight = 40;
    static constexpr int kButtonHeight = 22;
    // From the strip's ends to the outer buttons, and between two buttons.
    static constexpr int kMargin = 20;
    static constexpr int kGap = 9;
};

// Places the buttons that have a window in `strip` (client coordinates of
// pDialog), right group laid right to left, left group left to right; a
// button without a window takes no place.
void ArrangeStripButtons(COwnerDrawDlg* pDialog, const CRect& strip, int nButtonWidth, CButton2* pCancel,
                         CButton2* pOK, CButton2* pHelp, CButton2* pVideo);
