// CHttpThread: one HTTP request at a time on a worker thread of its own,
// reported to a window of the user-interface thread by the posted
// registered message "060616_CHttpThread_Notify" (wParam the state, lParam
// the CHttpThread).  With it: the request (CHttpParamTx), the answer
// (CHttpParamRx), the progress record (CHttpThreadState) and a URL split
// into its parts (CHttpURLParser).
#pragma once
#include <afxwin.h>
#include <afxcoll.h>
#include <afxinet.h>
#include <afxmt.h>

class CHttpThread;

// The request: verb (the class library's numbers, 0 POST and 1 GET),
// extra headers, absolute URL and body.
class CHttpParamTx : public CObject {
public:
    CHttpParamTx();
    CHttpParamTx(const CHttpParamTx& other);
    ~CHttpParamTx() override;
    // Copies URL, verb, body and headers; time-out, agent and referer stay.
    CHttpParamTx& operator=(const CHttpParamTx& other);

    void SetURL(LPCSTR lpszURL) { m_strURL = lpszURL; }
    CString GetURL() const { return m_strURL; }
    void SetVerb(int nVerb) { m_nVerb = nVerb; }
    int GetVerb() const { return m_nVerb; }
    void SetHeaders(LPCSTR lpszHeaders) { m_strHeaders = lpszHeaders; }
    CString GetHeaders() const { return m_strHeaders; }
    void SetBody(const CByteArray& body) { m_arrBody.Copy(body); }
    const CByteArray& GetBody() const { return m_arrBody; }

protected:
    friend class CHttpThread;

    DWORD m_dwTimeOut;     // 30000; the worker's limits are its own
    CString m_strAgent;    // the session's user agent; stays empty
    int m_nVerb;
    CString m_strHeaders;  // sent unchanged
    CString m_strReferer;  // stays empty
    CString m_strURL;      // may hold user name, password and port
    CByteArray m_arrBody;  // sent with POST only
};

// The answer of the last request.  Read it after the notification of
// state 5 (done) or 6 (failed).
class CHttpParamRx : public CObject {
public:
    CHttpParamRx();
    ~CHttpParamRx() override;

    // Empties body and headers; status 0.
    void Reset();

    CString m_strRawHeaders;       // all answer headers, CR LF separated
    CByteArray m_arrBody;          // the bytes received, in order
    ULONGLONG m_nExpectedLength;   // the announced Content-Length; 0 when none
    DWORD m_dwStatus;              // the HTTP status; 0 before an answer
};

// The worker's progress record, guarded by its critical section.
class CHttpThreadState {
public:
    enum {
        NOTIFY_PROGRESS = 0x01,  // every progress change
        NOTIFY_STATE = 0x02,     // every state change
        NOTIFY_DONE = 0x04,      // state 5; state 6 is always posted
    };
    enum {
        STATE_IDLE = 0,
        STATE_CONNECTING = 1,  // opening the session and connecting
        STATE_SENDING = 2,     // request opened, being sent
        STATE_RECEIVING = 3,
        STATE_CLOSED = 4,      // closed by CHttpThread::Stop
        STATE_DONE = 5,
        STATE_FAILED = 6,
    };

    explicit CHttpThreadState(CHttpThread* pOwner);
    CHttpThreadState(const CHttpThreadState&) = delete;
    CHttpThreadState& operator=(const CHttpThreadState&) = delete;

    // The receiver of the notifications (NULL: none) and their flags.
    void SetNotify(CWnd* pWnd, DWORD dwFlags);
    // Stores state and message (NULL is empty) and posts as the flags say.
    void SetState(int nState, const char* lpszMessage = NULL);
    void SetProgress(int nProgress);
    int GetState();
    int GetProgress();
    CString GetStateMessage();

private:
    friend class CHttpThread;
    // Stores the state without telling anyone.
    void StoreState(int nState, const char* lpszMessage);
    void Post(int nState);

    DWORD m_dwNotifyFlags;
    CCriticalSection m_lock;
    CWnd* m_pNotifyWnd;
    CHttpThread* m_pOwner;
    int m_nState;
    int m_nProgress;
    CString m_strMessage;
};

class CHttpThread : public CObject {
public:
    // Starts the worker; it waits for requests.
    CHttpThread();
    // Closes what is open, stops the worker and waits for it.
    ~CHttpThread() override;
    CHttpThread(const CHttpThread&) = delete;
    CHttpThread& operator=(const CHttpThread&) = delete;

    // The message posted to the notify window, registered once per module.
    static UINT GetNotifyMessage();

    void SetNotify(CWnd* pWnd, DWORD dwFlags) { m_state.SetNotify(pWnd, dwFlags); }
    // Ends a request in progress (closing its session, connection and
    // request), takes a copy of the new one and wakes the worker; FALSE
    // when the worker could not be started.
    BOOL Start(const CHttpParamTx& request);
    // State 4, then closes what is open.  The last call after an answer was
    // read.
    BOOL Stop();
    // Closes and deletes the request file, the connection and the session.
    // Called while the worker is inside a call on them, it closes the
    // session's handle, which ends that call at once; the worker then
    // deletes them.
    void CloseConnection();

    int GetState() { return m_state.GetState(); }
    int GetProgress() { return m_state.GetProgress(); }
    CString GetStateMessage() { return m_state.GetStateMessage(); }
    CHttpThreadState& GetThreadState() { return m_state; }
    CHttpParamRx& GetResponse() { return m_response; }

private:
    friend class CHttpThreadTestAccess;

    static UINT AFX_CDECL WorkerProc(LPVOID pParam);
    static void CALLBACK OnStatus(HINTERNET hInternet, DWORD_PTR dwContext, DWORD dwStatus, LPVOID lpvInfo,
                                  DWORD dwInfoLength);
    UINT Run();
    void Process(const CHttpParamTx& request, UINT nGeneration);
    // The request's steps; each answers FALSE with the failure text set.
    BOOL OpenSession(const CHttpParamTx& request, UINT nGeneration, CString& strFailure);
    BOOL Connect(const CHttpParamTx& request, UINT nGeneration, CString& strFailure);
    BOOL OpenFile(const CHttpParamTx& request, UINT nGeneration, CString& strFailure);
    BOOL Send(const CHttpParamTx& request, CString& strFailure);
    BOOL Receive(CString& strFailure);
    // Reports for the request of nGeneration only: a request that Start or
    // Stop has ended says nothing more.
    void Report(UINT nGeneration, int nState, const char* lpszMessage = NULL);
    void ReportProgress(UINT nGeneration, int nProgress);
    BOOL IsCurrent(UINT nGeneration);
    // Hands a new object to the record (or deletes it when its request
    // was ended meanwhile).
    template <typename T>
    BOOL Adopt(T* pObject, T*& pSlot, UINT nGeneration);
    BOOL OnWorker() const;
    static CString InternetErrorText(DWORD dwError);

    CHttpThreadState m_state;
    CEvent m_evRequest;
    CEvent m_evStop;
    CHttpParamTx m_request;
    CHttpParamRx m_response;
    CWinThread* m_pThread;
    CInternetSession* m_pSession;
    CHttpConnection* m_pConnection;
    CHttpFile* m_pFile;

    // Guards the request copy, the three objects and the generation, which
    // counts the requests that Start and Stop began or ended.
    CCriticalSection m_handleLock;
    UINT m_nGeneration;
    BOOL m_bBusy;            // the worker is inside a request
    BOOL m_bPending;         // Start handed over a request not taken yet
    UINT m_nRunning;         // the generation the worker runs (worker only)
    BOOL m_bConnected;       // the running request reached its server

    static DWORD ms_dwConnectLimit;   // ms to reach the server
    static DWORD ms_dwTransferLimit;  // ms of silence while sending and receiving
};

// A URL split by InternetCrackUrl.
class CHttpURLParser : public CObject {
public:
    CHttpURLParser();
    ~CHttpURLParser() override;

    BOOL Parse(const char* lpszURL);
    CString GetHostName() const { return m_strHostName; }
    INTERNET_PORT GetPort() const { return m_nPort; }
    CString GetUser() const { return m_strUser; }
    CString GetPassword() const { return m_strPassword; }
    INTERNET_SCHEME GetScheme() const { return m_nScheme; }
    // The path, followed by the query and fragment when bWithExtra.
    CString GetObjectPath(BOOL bWithExtra) const;

private:
    CString m_strScheme;
    INTERNET_SCHEME m_nScheme;
    CString m_strHostName;
    INTERNET_PORT m_nPort;
    CString m_strUser;
    CString m_strPassword;
    CString m_strURLPath;
    CString m_strExtraInfo;
};
