// CFileLocationsDlg: the options' "File Locations" dialog, in which the
// user chooses the default folder for saving documents unless a policy
// fixes it.  GetDefaultFolder is the one place that decides that folder.
#pragma once
#include <Dialog2.h>

class AFX_EXT_CLASS CFileLocationsDlg : public CDialog2 {
    DECLARE_DYNAMIC(CFileLocationsDlg)
public:
    explicit CFileLocationsDlg(CWnd* pParent = nullptr);
    ~CFileLocationsDlg() override;

    BOOL OnInitDialog() override;

    // The "DefaultFolder" policy when present, else the option
    // "DefaultPath", else the user's documents folder; without a final "\".
    static CString GetDefaultFolder();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnBrowse();
    afx_msg void OnRadioChanged();
    void UpdateControls();
    // Reads or (save) writes the option "DefaultPath".
    static void ExchangePersistant(CString& folder, BOOL save);
    DECLARE_MESSAGE_MAP()

    CString m_strFolder;
};
