// CLanguageOptionsDlg: the "Language Options" dialog, in which the user
// picks the spelling language.  OK hands the choice to the spell checker,
// which stores it in the profile and switches to it at once.
#pragma once
#include <Dialog2.h>

#include "ComboSpellLang.h"

class AFX_EXT_CLASS CLanguageOptionsDlg : public CDialog2 {
    DECLARE_DYNAMIC(CLanguageOptionsDlg)
public:
    explicit CLanguageOptionsDlg(CWnd* pParent = nullptr);
    ~CLanguageOptionsDlg() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CComboSpellLang m_cbxLanguage;
};
