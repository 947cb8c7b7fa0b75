// The welcome screen shown after start-up: a picture-backed page of links
// to the program's main tasks.  It only reports which link was clicked;
// the program acts on it.
#pragma once
#include <Button2.h>
#include <OwnerDrawDlg.h>

class AFX_EXT_CLASS CWelcomeDlg : public COwnerDrawDlg {
    DECLARE_DYNAMIC(CWelcomeDlg)

public:
    // The links, by control id - 1024.
    enum BUTTON_INDEX {
        NewResume = 0,
        OpenResume = 1,
        NewLetter = 2,
        OpenLetter = 3,
        Interview = 4,
        Salary = 5,
        Jobs = 6,
        JobApp = 7,
        Contacts = 8,
        Resources = 9,
        Video = 10,
        Envelope = 11,
        ButtonCount = 12,
    };

    explicit CWelcomeDlg(CWnd* pParent = nullptr);
    ~CWelcomeDlg() override;

    BUTTON_INDEX GetClickedButton() const { return m_clickedButton; }

    // The remembered "Do not show this again" choice.
    static int GetPersistantDisable();
    static void SetPersistantDisable(int bDisable);

    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    virtual void OnHelp();

protected:
    static void ExchangePersistantDisable(int& bDisable, BOOL bSave);
    void DoDataExchange(CDataExchange* pDX) override;

    // The client area takes the background picture's size.
    void ConfigureDlgSize();
    void ConfigureLinkAppearance();
    void ConfigureLinkAppearnce(CButton2* pButton);
    // Exchanges the places of two links.
    void SwapButtonPosition(int nFirst, int nSecond);

    afx_msg void OnCommandRange(UINT nID);
    afx_msg void OnDownloadUpdate();
    afx_msg void OnHelpButton() { OnHelp(); }
    DECLARE_MESSAGE_MAP()

    CButton2 m_links[ButtonCount];
    CButton2 m_chkDisable;
    CButton2 m_btnHelp;
    CButton2 m_btnClose;
    CButton2 m_btnDownload;
    BUTTON_INDEX m_clickedButton;
    int m_bDisable;
};
