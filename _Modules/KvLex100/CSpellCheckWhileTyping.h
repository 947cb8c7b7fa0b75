// CSpellCheckWhileTyping: a thread of idle priority that hands an editor's
// lines, one at a time, to the editor's window for checking: it sends the
// window the registered message GetMsgCheckLine() with the line number in
// wParam and an event in lParam, which the window sets once the line is
// done.  It can stop at the end of the text or wrap round to the start.
#pragma once
#include <afx.h>

#include <memory>

class CRichEditCtrlProxy;

class AFX_EXT_CLASS CSpellCheckWhileTyping {
public:
    CSpellCheckWhileTyping();
    ~CSpellCheckWhileTyping();

    // Stops the thread and puts pProxy in place; answers the previous proxy.
    CRichEditCtrlProxy* Attach(CRichEditCtrlProxy* pProxy);
    CRichEditCtrlProxy* Detach() { return Attach(nullptr); }
    operator CRichEditCtrlProxy*() const;

    // Starts the thread at the current position (at 0 when bRestart).
    void Run(bool bStopAtEnd, bool bFlag, bool bRestart);
    // Starts the thread at the line holding the character position.
    void RunAtPos(int nChar);
    void Stop();
    // A paused thread checks nothing until the pause is lifted.
    void Pause(bool bPause);
    void Enable(bool bEnable);
    bool IsRunning() const;
    int GetCurrentPos() const;
    static UINT& GetMsgCheckLine();

    CSpellCheckWhileTyping(const CSpellCheckWhileTyping&) = delete;
    CSpellCheckWhileTyping& operator=(const CSpellCheckWhileTyping&) = delete;

    // What the thread shares with its owner; the thread holds it while it runs.
    struct WORKER;

protected:
    static DWORD WINAPI CheckSpellingThread(LPVOID pParam);

    // How long Stop waits for the thread, in milliseconds.
    DWORD m_dwStopTimeout;

private:
    CRichEditCtrlProxy* m_pProxy;
    std::shared_ptr<WORKER> m_pWorker;
    bool m_bFlag;
    bool m_bEnabled;
    HANDLE m_hThread;

    static UINT m_msgCheckLine;
};
