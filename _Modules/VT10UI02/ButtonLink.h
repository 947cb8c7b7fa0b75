// A button that looks like a hyperlink: underlined blue text, no face and a
// hand cursor.  The look can also be given to any other CButton2.
#pragma once
#include "Button2.h"

class AFX_EXT_CLASS CButtonLink : public CButton2 {
public:
    CButtonLink();
    ~CButtonLink() override;

    // Gives pButton the link look, its font taken from `fonts`.
    static void ConfigureLinkAppearnce(CSharedFontMgr& fonts, CButton2* pButton);

protected:
    void PreSubclassWindow() override;
    // A link made at run time gets the push-button defaults from its
    // creation; the link look is put back over them.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    CSharedFontMgr m_linkFontMgr;
};
