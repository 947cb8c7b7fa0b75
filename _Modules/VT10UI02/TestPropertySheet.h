// The test application's property sheet: the standard sheet with one or
// two test pages, with or without its picture column, resizable or not, as
// the test dialog's options ask.
#pragma once
#include "PropertySheet2.h"

class AFX_EXT_CLASS CTestPropertySheet : public CPropertySheet2 {
    DECLARE_DYNAMIC(CTestPropertySheet)
public:
    // The option flags, combined.
    enum OPTION : int {
        OPTION_IMAGE = 1,      // the picture column
        OPTION_RESIZE = 2,     // keep the sizing border
        OPTION_TWO_PAGES = 4,  // the second page as well
    };

    CTestPropertySheet(CWnd* pParent, int nOptions);
    ~CTestPropertySheet() override;

    int GetOptions() const { return m_nOptions; }

    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()

    int m_nOptions;
};
