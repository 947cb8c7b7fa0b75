// The "Options" dialog, and the process-wide holder of the two options
// every module may read at any time: the measurement unit and whether the
// main window opens maximized.
#pragma once
#include <Dialog2.h>

class AFX_EXT_CLASS COptionsDlg : public CDialog2 {
public:
    enum iMeasure { metric = 0, inches = 1 };
    // The program's video-player test.
    typedef void(CALLBACK* TESTVIDEOPLAYER)();

    // The options, read from the profile the first time.
    static COptionsDlg& GetOptions();
    ~COptionsDlg() override;

    iMeasure GetMeasurements() const { return m_iMeasure; }
    int GetMaximize() const { return m_bMaximize; }
    void SetTestVideoPlayer(TESTVIDEOPLAYER pfnTest) { m_pfnTestVideoPlayer = pfnTest; }

    BOOL OnInitDialog() override;

protected:
    COptionsDlg();

    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnVideoPlayerTest();
    afx_msg void OnFileLocations();
    afx_msg void OnLanguageCheck();
    DECLARE_MESSAGE_MAP()

    // The check boxes are bound before their values, so that the
    // owner-drawn button takes the value shown.
    CButton2 m_chkMaximized;
    CButton2 m_chkSkipWelcome;
    CButton2 m_btnVideoTest;
    CButton2 m_btnFileLocations;
    CButton2 m_btnLanguage;
    TESTVIDEOPLAYER m_pfnTestVideoPlayer;
    iMeasure m_iMeasure;
    int m_bMaximize;
};
