/*
 * Turns tri-state values into display text and passes the BOOL kind to and from a check box. The
 * undefined flag is tested before the value is used, so the stored default is not shown as if it
 * had been set. ReadFromButton and ApplyToButton mirror each other, except that the value is
 * normalised: 5 is applied as checked and read back as 1.
 */
#include "TriState.h"

IMPLEMENT_DYNAMIC(CTriStateInt, CObject)
IMPLEMENT_DYNAMIC(CTriStateBOOL, CObject)
IMPLEMENT_DYNAMIC(CTriStateCOLORREF, CObject)

CString CTriStateInt::GetDisplayText(LPCSTR format, LPCSTR undefinedText) const {
    if (!defined)
        return CString(undefinedText);
    CString text;
    text.Format(format, value);
    return text;
}

CTriStateBOOL::CTriStateBOOL(CWnd* button) { ReadFromButton(button); }

CString CTriStateBOOL::GetDisplayText(LPCSTR trueText, LPCSTR falseText, LPCSTR undefinedText) const {
    if (!defined)
        return CString(undefinedText);
    return CString(value ? trueText : falseText);
}

void CTriStateBOOL::ReadFromButton(CWnd* button) {
    switch (static_cast<int>(button->SendMessage(BM_GETCHECK))) {
    case BST_CHECKED:
        SetValue(1);
        break;
    case BST_INDETERMINATE:
        SetUndefined();
        break;
    default:
        SetValue(0);
        break;
    }
}

LRESULT CTriStateBOOL::ApplyToButton(CWnd* button) const {
    WPARAM state = !defined ? BST_INDETERMINATE : (value ? BST_CHECKED : BST_UNCHECKED);
    return button->SendMessage(BM_SETCHECK, state);
}

CString CTriStateCOLORREF::GetDisplayText(LPCSTR format, LPCSTR undefinedText) const {
    if (!defined)
        return CString(undefinedText);
    CString text;
    // A COLORREF holds red in its low byte: 0x00FF8000 is passed as 0, 128, 255.
    text.Format(format, static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
    return text;
}

CString CTriStateString::GetDisplayText(LPCSTR undefinedText) const {
    return defined ? value : CString(undefinedText);
}
