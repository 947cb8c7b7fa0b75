/*
 * Turns the option bits into a sheet in two stages: the picture column and the pages are settled
 * in the constructor, before a window exists, while the sizing border waits for OnInitDialog.
 */
#include "TestPropertySheet.h"

#include "TestPropertyPage.h"
#include "VT10UI02.h"

IMPLEMENT_DYNAMIC(CTestPropertySheet, CPropertySheet2)

BEGIN_MESSAGE_MAP(CTestPropertySheet, CPropertySheet2)
END_MESSAGE_MAP()

CTestPropertySheet::CTestPropertySheet(CWnd* pParent, int nOptions)
    : CPropertySheet2(pParent, FLAGS(0)), m_nOptions(nOptions) {
    if ((m_nOptions & OPTION_IMAGE) == 0) SetLeftColumnImage(CWindowsResource());
    AddPage(new CTestPropertyPage(CVT10UI02::GetResource(CVT10UI02::DIALOG_TEST_PAGE1, RT_DIALOG).GetID(), this));
    if ((m_nOptions & OPTION_TWO_PAGES) != 0)
        AddPage(new CTestPropertyPage(CVT10UI02::GetResource(CVT10UI02::DIALOG_TEST_PAGE2, RT_DIALOG).GetID(), this));
}

CTestPropertySheet::~CTestPropertySheet() = default;

BOOL CTestPropertySheet::OnInitDialog() {
    const BOOL result = CPropertySheet2::OnInitDialog();
    // The border is only ever taken away here; with OPTION_RESIZE set, the base class's choice
    // stands.
    if ((m_nOptions & OPTION_RESIZE) == 0 && IsResizableBorder()) EnableResizeBorder(FALSE);
    return result;
}
