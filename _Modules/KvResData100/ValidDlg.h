// Lengths kept in twips, shown in dialogs as decimal numbers with a unit
// ("8.50\"" or "21.59cm") and read back with validation.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CValidDlg {
public:
    // Loading: the control shows value / twips-per-unit in the format.
    // Saving: the control's text must be a decimal number, optionally
    // followed by the format's unit, within [dMin, dMax] units; it is
    // stored as whole twips.  Otherwise the user is told and the exchange
    // fails.  dMax is held to what whole twips can count.
    static void DDX_TextFloatFormat(CDataExchange* pDX, int nIDC, int nTwipsPerUnit, int& value, double dMin,
                                    double dMax, LPCSTR lpszFormat);
    static void DDX_TextFloatFormat(CDataExchange* pDX, CWnd* pWnd, int nTwipsPerUnit, int& value, double dMin,
                                    double dMax, LPCSTR lpszFormat);
    // Nonzero when the whole text, blanks and tabs around it aside, is one
    // decimal number (an optional sign, digits with at most one point);
    // the number is then in `value`.
    static int SimpleFloatParse(LPCSTR lpszText, double& value);
    // Sets the window's text only when it differs (texts longer than 64
    // characters are always set), so that an unchanged field keeps its
    // selection and does not flicker.
    static void SmartSetWindowText(CWnd* pWnd, LPCSTR lpszText);

    // The format's text after its number: the unit.
    static CString UnitOfFormat(LPCSTR lpszFormat);
};
