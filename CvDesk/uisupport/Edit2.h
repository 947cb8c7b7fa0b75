// An edit control with its own text colour, background colour and
// read-only background colour, painted through the reflected WM_CTLCOLOR.
#pragma once
#include <afxwin.h>

class CEdit2 : public CEdit {
    DECLARE_DYNAMIC(CEdit2)
public:
    // Colour slots.
    enum { colorText = 0, colorBackground = 1, colorReadOnlyBackground = 2, colorCount = 3 };

    // The window-text colour on the window colour, also when read-only.
    // An auto-deleting object deletes itself when its window is destroyed.
    explicit CEdit2(BOOL autoDelete = FALSE);
    ~CEdit2() override;

    // Stores one colour and returns the old one; repaints the window when
    // there is one.  CLR_INVALID, changing nothing, for an unknown slot.
    COLORREF SetColor(int index, COLORREF color);

    // The text and background colours of the control's current style and a
    // solid brush of the background, which the control keeps.
    virtual HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

protected:
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    COLORREF m_colors[colorCount];
    CBrush m_brush;
    BOOL m_bAutoDelete;
};

// Turns a plain edit control into a CEdit2: null when the window is not of
// the class "EDIT" (any case) or already is a CEdit2, or cannot be
// subclassed.
CEdit2* SubclassEdit(CWnd* wnd, BOOL autoDelete);
