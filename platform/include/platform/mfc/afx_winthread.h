// CWinThread: a thread with the class library's message loop (idle
// processing, PreTranslateMessage, thread messages), or a worker thread
// running a function; AfxBeginThread starts either.
#pragma once
#include <afx.h>

#include <platform/mfc/afx_wnd.h>

typedef UINT(AFX_CDECL* AFX_THREADPROC)(LPVOID);

class PLATFORM_API CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    // A worker thread: pfnThreadProc(pParam) is the whole thread.
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    CWnd* m_pMainWnd;     // the window whose destruction ends the thread's loop
    CWnd* m_pActiveWnd;   // the active in-place frame, when there is one
    BOOL m_bAutoDelete;   // deleted when the thread ends
    HANDLE m_hThread;
    DWORD m_nThreadID;
    LPVOID m_pThreadParams;
    AFX_THREADPROC m_pfnThreadProc;

    operator HANDLE() const { return m_hThread; }

    // Starts the thread (suspended with CREATE_SUSPENDED).
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    int GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
    BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
    }
    virtual CWnd* GetMainWnd();

    // The life of a user-interface thread.
    virtual BOOL InitInstance();
    // The message loop: OnIdle while the queue is empty (with a growing
    // count until it answers FALSE), then the messages, until WM_QUIT;
    // answers ExitInstance().
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    // Idle work: count 0 updates the main window's command UI
    // (WM_IDLEUPDATECMDUI), count 1 frees the temporary objects.  TRUE
    // while there is more to do.
    virtual BOOL OnIdle(LONG lCount);
    // Whether a message just handled may have changed the command UI (a
    // repeated mouse move, WM_PAINT and the caret's timer do not).
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);
    virtual BOOL ProcessMessageFilter(int code, LPMSG lpMsg);
    // Deletes the object when m_bAutoDelete says so.
    virtual void Delete();
    // Messages posted to the thread (hwnd NULL) through its map's
    // ON_THREAD_MESSAGE entries; TRUE when one took it.
    BOOL DispatchThreadMessageEx(MSG* msg);

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

private:
    void CommonConstruct();
};

// Starts a worker thread running pfnThreadProc(pParam), or a
// user-interface thread of the class pThreadClass (derived from
// CWinThread, with dynamic creation).  NULL when the thread cannot start.
PLATFORM_API CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                                               int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                                               DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
PLATFORM_API CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                                               UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                               LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Ends the calling thread (deleting its object when bDelete and
// m_bAutoDelete); never returns.
[[noreturn]] PLATFORM_API void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
// The calling thread's object: the one AfxBeginThread made, or the
// application on the main thread.
PLATFORM_API CWinThread* AFXAPI AfxGetThread();
// The calling thread's main window (its thread object's GetMainWnd).
PLATFORM_API CWnd* AFXAPI AfxGetMainWnd();
// One message of the calling thread's loop: FALSE at WM_QUIT.
PLATFORM_API BOOL AFXAPI AfxPumpMessage();
// IsIdleMessage of the calling thread's object, or its default when the
// thread has none.
PLATFORM_API BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg);
// Ends the calling thread's loop (PostQuitMessage).
PLATFORM_API void AFXAPI AfxPostQuitMessage(int nExitCode);
// PreTranslateMessage of the calling thread's object, or the window walk
// when the thread has none.
PLATFORM_API BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg);
// Frees the temporary objects FromHandle made on this thread (windows,
// menus, device contexts, GDI objects, image lists).
PLATFORM_API void AFXAPI AfxDeleteTempMaps();
