// The DDX_ routines of buttons, list and combo boxes, scroll bars,
// trackbars, and DDX_Control.
#include "DataExchangePrompt.h"

#include <commctrl.h>

#include <vector>

namespace {

// Carries values between a dialog's controls and the program's variables. m_bSaveAndValidate gives
// the direction: when set, the control's state is stored through the reference; when clear, the
// variable is shown in the control. The window comes from PrepareCtrl before it is touched, and
// the helpers read texts and tell radio buttons and combo styles apart. DDX_Control ignores the
// direction and binds a CWnd object to the control once.
CString ItemText(HWND hWnd, UINT lenMessage, UINT textMessage, int index) {
    CString text;
    const LRESULT nLen = ::SendMessageA(hWnd, lenMessage, static_cast<WPARAM>(index), 0);
    if (nLen < 0) return text;  // LB_ERR/CB_ERR: no such item
    const LRESULT n = ::SendMessageA(hWnd, textMessage, static_cast<WPARAM>(index),
                                     reinterpret_cast<LPARAM>(text.GetBuffer(static_cast<int>(nLen) + 1)));
    // A failed read counts as 0 characters, because ReleaseBuffer(-1) would look for a terminator
    // that may not have been written.
    text.ReleaseBuffer(n < 0 ? 0 : static_cast<int>(n));
    return text;
}

CString WindowText(HWND hWnd) {
    CString text;
    const int nLen = ::GetWindowTextLengthA(hWnd);
    const int n = ::GetWindowTextA(hWnd, text.GetBuffer(nLen + 1), nLen + 1);
    // The copied count sets the length, since GetWindowTextLength may report more than the text
    // really has.
    text.ReleaseBuffer(n);
    return text;
}

bool IsRadioButton(HWND hWnd) {
    return (::SendMessageA(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

// The radio buttons of the group that starts at hWndFirst: the controls
// that follow it up to the next one with WS_GROUP.
std::vector<HWND> RadioGroup(HWND hWndFirst) {
    std::vector<HWND> group;
    HWND hWnd = hWndFirst;
    // The first control is taken before the style test, because it normally carries WS_GROUP
    // itself and would end the group at once. Other controls in between are skipped and take no
    // index: radio, static, radio gives 0 and 1.
    do {
        if (IsRadioButton(hWnd)) group.push_back(hWnd);
        hWnd = ::GetWindow(hWnd, GW_HWNDNEXT);
    } while (hWnd != nullptr && !(::GetWindowLongA(hWnd, GWL_STYLE) & WS_GROUP));
    return group;
}

bool HasEditField(HWND hCombo) {
    // The style is a two-bit value, not flags: CBS_DROPDOWNLIST is 3 and shares bits with simple
    // (1) and drop-down (2), so both bits are compared.
    return (::GetWindowLongA(hCombo, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST;
}

}  // namespace

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageA(hWnd, BM_GETCHECK, 0, 0));
    } else {
        // Only the three states a check box has.
        const int state = (value >= BST_UNCHECKED && value <= BST_INDETERMINATE) ? value : BST_UNCHECKED;
        ::SendMessageA(hWnd, BM_SETCHECK, static_cast<WPARAM>(state), 0);
    }
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndFirst = pDX->PrepareCtrl(nIDC);
    const std::vector<HWND> group = RadioGroup(hWndFirst);
    // -1 means that no button is checked. The loop writes only while value is still -1, so the
    // first checked button wins. On loading, an index outside the group unchecks them all.
    if (pDX->m_bSaveAndValidate) value = -1;
    for (size_t i = 0; i < group.size(); ++i) {
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageA(group[i], BM_GETCHECK, 0, 0) == BST_CHECKED && value == -1)
                value = static_cast<int>(i);
        } else {
            ::SendMessageA(group[i], BM_SETCHECK, static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        const int nIndex = static_cast<int>(::SendMessageA(hWnd, LB_GETCURSEL, 0, 0));
        // Loading matches by prefix, so "Red" may select "Redwood", and the next save then stores
        // "Redwood".
        value = nIndex != LB_ERR ? ItemText(hWnd, LB_GETTEXTLEN, LB_GETTEXT, nIndex) : CString();
    } else if (::SendMessageA(hWnd, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value))) == LB_ERR) {
        // No item starts with it: nothing stays selected.
        ::SendMessageA(hWnd, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_LBString(pDX, nIDC, value);
        return;
    }
    // Matches the whole text, ignoring case. The search only finds the item, so the selection is
    // set separately, and -1 clears it.
    const LRESULT nIndex = ::SendMessageA(hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value)));
    ::SendMessageA(hWnd, LB_SETCURSEL, nIndex == LB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(nIndex), 0);
}

// LB_ERR is -1, so "nothing selected" is saved as -1, and loading -1 clears the selection again.
void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(hWnd, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // Text typed into the edit field need not be in the list, so the window text is saved
        // there and not the selected item.
        if (HasEditField(hWnd)) {
            value = WindowText(hWnd);
        } else {
            const int nIndex = static_cast<int>(::SendMessageA(hWnd, CB_GETCURSEL, 0, 0));
            value = nIndex != CB_ERR ? ItemText(hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex) : CString();
        }
        return;
    }
    // The first item that starts with the text; a combo with an edit field
    // shows the text itself (the whole of it) either way.
    const LRESULT nIndex = ::SendMessageA(hWnd, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value)));
    if (HasEditField(hWnd)) {
        // Selecting an item puts its text in the edit field: "Ap" may select "Apple" and show
        // that, so "Ap" is written back. Compare minds case, so "apple" is restored too.
        if (nIndex == CB_ERR || WindowText(hWnd).Compare(value) != 0) ::SetWindowTextA(hWnd, value);
    } else if (nIndex == CB_ERR) {
        ::SendMessageA(hWnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_CBString(pDX, nIDC, value);
        return;
    }
    const LRESULT nIndex = ::SendMessageA(hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value)));
    // A match shows the item's own spelling, which may differ from value in case. Without one, the
    // selection is cleared before the text is set, because CB_SETCURSEL with -1 also empties the
    // edit field.
    if (nIndex != CB_ERR) {
        ::SendMessageA(hWnd, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
    } else if (HasEditField(hWnd)) {
        ::SendMessageA(hWnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::SetWindowTextA(hWnd, value);
    } else {
        ::SendMessageA(hWnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(hWnd, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void AFXAPI DDX_Scroll(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ::GetScrollPos(hWnd, SB_CTL);
    else
        ::SetScrollPos(hWnd, SB_CTL, value, TRUE);
}

// The trackbar holds the position to its range, so it must be set before loading: 150 in a range
// of 0 to 100 becomes 100, which the next save stores.
void AFXAPI DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(hWnd, TBM_GETPOS, 0, 0));
    else
        ::SendMessageA(hWnd, TBM_SETPOS, TRUE, value);
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd != nullptr) return;  // attached on an earlier exchange
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Success sets m_hWnd, which makes later exchanges return at the test above.
    if (!rControl.SubclassWindow(hWndCtrl)) AfxThrowNotSupportedException();
}
