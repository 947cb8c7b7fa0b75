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

    CSharedFontMgr m_linkFontMgr;
};
