// The test application's only window: a standard dialog on which the
// developer chooses what to try out (a property sheet or a wizard) and with
// which options, and opens it with "&Go".  The strip keeps only its
// right-hand button, as "&Close", and the dialog's buttons stay centred
// when it is resized.
#pragma once
#include "Dialog2.h"

class AFX_EXT_CLASS CTestMainDlg : public CDialog2 {
    DECLARE_DYNAMIC(CTestMainDlg)
public:
    explicit CTestMainDlg(CWnd* pParent = nullptr);
    ~CTestMainDlg() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The property sheet with the options checked, or the two-page wizard.
    void RunPropertySheetTest();
    void RunWizardTest();

    afx_msg void OnGo();
    DECLARE_MESSAGE_MAP()

    CButton2 m_btnGo;
    CButton2 m_btnResize;
    CButton2 m_btnMultiplePages;
    CButton2 m_btnImage;
    CButton2 m_btnPropertySheet;
    CButton2 m_btnWizard;
};
