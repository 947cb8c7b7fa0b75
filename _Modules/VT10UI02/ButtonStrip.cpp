/*
 * Lays out a dialog's foot buttons from both ends of the strip inwards, giving each placed button
 * the mustard look on the way.
 */
#include "ButtonStrip.h"

#include "Button2.h"
#include "OwnerDrawDlg.h"

void ArrangeStripButtons(COwnerDrawDlg* pDialog, const CRect& strip, int nButtonWidth, CButton2* pCancel,
                         CButton2* pOK, CButton2* pHelp, CButton2* pVideo) {
    const int top = strip.top + (BUTTON_STRIP::kHeight - BUTTON_STRIP::kButtonHeight) / 2;
    auto place = [&](CButton2* button, int left) {
        pDialog->SetMustardButton(button);
        button->MoveWindow(left, top, nButtonWidth, BUTTON_STRIP::kButtonHeight, TRUE);
    };
    int right = strip.right - BUTTON_STRIP::kMargin;
    // With strip.right 400 and width 60, right starts at 380, Cancel goes to 320, right drops by
    // 69 to 311 and OK goes to 251; without Cancel, OK takes 320.
    for (CButton2* button : {pCancel, pOK}) {
        if (button == nullptr || !::IsWindow(button->GetSafeHwnd())) continue;
        place(button, right - nButtonWidth);
        right -= nButtonWidth + BUTTON_STRIP::kGap;
    }
    int left = strip.left + BUTTON_STRIP::kMargin;
    for (CButton2* button : {pHelp, pVideo}) {
        if (button == nullptr || !::IsWindow(button->GetSafeHwnd())) continue;
        place(button, left);
        left += nButtonWidth + BUTTON_STRIP::kGap;
    }
}
