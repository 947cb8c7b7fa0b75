// The splash window shown while the program starts: the edition's picture
// in a thin-bordered top-most window in the middle of the screen, kept up
// for at least 4.5 seconds while start-up goes on behind it.
#pragma once
#include <OwnerDrawDlg.h>
#include <uisupport/Static2.h>

class AFX_EXT_CLASS CSplashDlg : public COwnerDrawDlg {
public:
    enum STATE { constructed = 0, initialising = 1, shown = 2, timeOver = 3 };

    explicit CSplashDlg(CWnd* pParent = nullptr);
    ~CSplashDlg() override;

    // Creates the window over the desktop.
    void Show();
    // Runs the thread's messages until the minimum display time is over,
    // the window is gone or hidden, or a quit message comes (which is
    // posted again for the main loop).
    void WaitAndHide();

    STATE GetState() const { return m_state; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    DECLARE_MESSAGE_MAP()

    CStatic2 m_picture;
    UINT_PTR m_nTimer;
    STATE m_state;
};
