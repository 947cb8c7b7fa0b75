// The button class of every dialog of the library and the program: the
// owner-drawn button engine with the system's look applied by button type
// when its window is created or subclassed (red push buttons with white
// text, the library's check-box and radio glyphs, blue group captions).
#pragma once
#include <uisupport/Button1.h>

class AFX_EXT_CLASS CButton2 : public CButton1 {
    DECLARE_DYNAMIC(CButton2)
public:
    // The standard images of SetStandardImage; of int, so that any number
    // a caller passes is a value of the type, which the call then refuses.
    enum STD_IMAGE : int { STD_IMAGE_MOVE_UP = 0, STD_IMAGE_MOVE_DOWN = 1 };

    CButton2();
    explicit CButton2(BOOL bAutoDelete);
    ~CButton2() override;

    // Converts a plain "BUTTON" window into a CButton2; null for any other
    // class, an owner-drawn button or a window that already is a CButton2.
    static CButton2* SubclassIfYouCan(CWnd* pWnd, BOOL bAutoDelete);

    // One of the two arrow images in place of the button's face and text;
    // FALSE, changing nothing, for a value that names no standard image.
    BOOL SetStandardImage(STD_IMAGE image);

protected:
    void PreSubclassWindow() override;
    void SetDefaultProperties();
    void SetDefaultPushButtonProperties();
    void SetDefaultGroupProperties();
    void SetDefaultRadioAndCheckboxProperties(BOOL bRadio);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
