// The HTTP worker: one request at a time over the class library's internet
// classes, its states and progress posted to a window.
//
// Time limits: the server must be reached within 5,000 ms, and a transfer
// may fall silent for 30,000 ms.  Both are the transfers' own time-outs, so
// the worker never waits on a call that cannot end: Start, Stop and the
// destructor close the session's handle, which ends the call under way at
// once.  The objects of a request belong to the worker while it runs it;
// another thread only closes the session's handle and leaves deleting them
// to the worker.
#include "HttpThread.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Upper bound in bytes of one Read in Receive, and so also the step at which progress is reported.
constexpr UINT kReadBlock = 5120;
// Milliseconds the destructor waits before it traces a message; after that it goes on waiting
// without limit.
constexpr DWORD kStopWait = 30000;

}  // namespace

// Both limits are plain statics read anew for each request: OpenFile applies this one, OpenSession
// the other.
DWORD CHttpThread::ms_dwConnectLimit = 5000;
DWORD CHttpThread::ms_dwTransferLimit = 30000;

// CHttpParamTx

CHttpParamTx::CHttpParamTx() : m_dwTimeOut(30000), m_nVerb(CHttpConnection::HTTP_VERB_GET) {}

// Delegates to the default constructor first, because the assignment leaves out m_dwTimeOut, which
// would otherwise hold no defined value.
CHttpParamTx::CHttpParamTx(const CHttpParamTx& other) : CHttpParamTx() { *this = other; }

CHttpParamTx::~CHttpParamTx() = default;

// The body goes through Copy because the class library's arrays, being CObjects, have no usable
// assignment operator.
CHttpParamTx& CHttpParamTx::operator=(const CHttpParamTx& other) {
    if (this != &other) {
        m_strURL = other.m_strURL;
        m_nVerb = other.m_nVerb;
        m_arrBody.Copy(other.m_arrBody);
        m_strHeaders = other.m_strHeaders;
    }
    return *this;
}

// CHttpParamRx

CHttpParamRx::CHttpParamRx() : m_nExpectedLength(0), m_dwStatus(0) {}

CHttpParamRx::~CHttpParamRx() = default;

// m_nExpectedLength is left alone here; Receive clears it before it looks for a new length.
void CHttpParamRx::Reset() {
    m_arrBody.RemoveAll();
    m_strRawHeaders.Empty();
    m_dwStatus = 0;
}

// CHttpThreadState

CHttpThreadState::CHttpThreadState(CHttpThread* pOwner)
    : m_dwNotifyFlags(0), m_pNotifyWnd(NULL), m_pOwner(pOwner), m_nState(STATE_IDLE), m_nProgress(0) {}

// Window and flags change under one lock, so a post from the worker never pairs the new window
// with the old flags.
void CHttpThreadState::SetNotify(CWnd* pWnd, DWORD dwFlags) {
    CSingleLock lock(&m_lock, TRUE);
    m_pNotifyWnd = pWnd;
    m_dwNotifyFlags = dwFlags;
}

// The caller must hold m_lock. The destructor of CHttpThread uses this directly to change the
// state without a post.
void CHttpThreadState::StoreState(int nState, const char* lpszMessage) {
    m_strMessage = lpszMessage != NULL ? lpszMessage : "";
    m_nState = nState;
}

// With flags 0 only state 6 is posted; with NOTIFY_DONE alone, states 5 and 6; with NOTIFY_STATE,
// every state.
void CHttpThreadState::SetState(int nState, const char* lpszMessage) {
    CSingleLock lock(&m_lock, TRUE);
    StoreState(nState, lpszMessage);
    if ((m_dwNotifyFlags & NOTIFY_STATE) || ((m_dwNotifyFlags & NOTIFY_DONE) && nState == STATE_DONE) ||
        nState == STATE_FAILED)
        Post(nState);
}

// The message carries the current state, not the percentage: the receiver fetches that with
// GetProgress.
void CHttpThreadState::SetProgress(int nProgress) {
    CSingleLock lock(&m_lock, TRUE);
    m_nProgress = nProgress;
    if (m_dwNotifyFlags & NOTIFY_PROGRESS) Post(m_nState);
}

// Runs with m_lock held. That cannot block on the receiver, because a posted message is only
// queued. The window pointer is not owned, so the CWnd object must stay alive until SetNotify
// replaces it.
void CHttpThreadState::Post(int nState) {
    // A window that has gone gets nothing.
    if (m_pNotifyWnd != NULL && ::IsWindow(m_pNotifyWnd->GetSafeHwnd()))
        ::PostMessageA(m_pNotifyWnd->GetSafeHwnd(), CHttpThread::GetNotifyMessage(), static_cast<WPARAM>(nState),
                       reinterpret_cast<LPARAM>(m_pOwner));
}

int CHttpThreadState::GetState() {
    CSingleLock lock(&m_lock, TRUE);
    return m_nState;
}

int CHttpThreadState::GetProgress() {
    CSingleLock lock(&m_lock, TRUE);
    return m_nProgress;
}

// The copy is made while the lock is held, so the worker cannot change the text halfway through.
CString CHttpThreadState::GetStateMessage() {
    CSingleLock lock(&m_lock, TRUE);
    return m_strMessage;
}

// CHttpThread

UINT CHttpThread::GetNotifyMessage() {
    static const UINT message = ::RegisterWindowMessageA("060616_CHttpThread_Notify");
    return message;
}

CHttpThread::CHttpThread()
    : m_state(this),
      m_evRequest(FALSE, FALSE),
      m_evStop(FALSE, FALSE),
      m_pThread(NULL),
      m_pSession(NULL),
      m_pConnection(NULL),
      m_pFile(NULL),
      m_nGeneration(0),
      m_bBusy(FALSE),
      m_bPending(FALSE),
      m_nRunning(0),
      m_bConnected(FALSE) {
    // The worker is created suspended so that m_bAutoDelete is cleared before it can run.
    // Otherwise the thread object might delete itself while the destructor still needs its handle.
    // The members are all initialised by now, so the worker may use them as soon as it resumes.
    m_pThread = AfxBeginThread(&CHttpThread::WorkerProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (m_pThread != NULL) {
        m_pThread->m_bAutoDelete = FALSE;
        m_pThread->ResumeThread();
    }
}

CHttpThread::~CHttpThread() {
    if (m_pThread != NULL) {
        {
            CSingleLock lock(&m_handleLock, TRUE);
            // From here on the reports of the running request are dropped, as its generation no
            // longer matches.
            ++m_nGeneration;
        }
        CloseConnection();
        m_evStop.SetEvent();
        if (::WaitForSingleObject(m_pThread->m_hThread, kStopWait) != WAIT_OBJECT_0) {
            // Threads cannot be terminated safely here, and the worker still
            // uses this object: it must be waited for.  Its calls end at the
            // closing of their handles, so this wait is short.
            TRACE("CHttpThread: the worker did not stop within %u ms; waiting for it\n", kStopWait);
            ::WaitForSingleObject(m_pThread->m_hThread, INFINITE);
        }
        // Ours to delete, since automatic deletion was switched off in the constructor.
        delete m_pThread;
        m_pThread = NULL;
        // Nobody is told: the owner named in a message would be gone.
        CSingleLock lock(&m_state.m_lock, TRUE);
        m_state.StoreState(CHttpThreadState::STATE_IDLE, NULL);
    }
    // The worker has ended or never existed, so m_bBusy is FALSE and whatever is still held is
    // deleted on this thread.
    CloseConnection();
}

// Lets CloseConnection tell the worker, which may delete the objects in mid-request, from other
// threads, which may not.
BOOL CHttpThread::OnWorker() const { return m_pThread != NULL && ::GetCurrentThreadId() == m_pThread->m_nThreadID; }

// Whoever swaps the pointers out under the lock owns them, so two threads closing at once cannot
// delete the same object twice. The closing itself happens after the lock is released.
void CHttpThread::CloseConnection() {
    CHttpFile* file = NULL;
    CHttpConnection* connection = NULL;
    CInternetSession* session = NULL;
    {
        CSingleLock lock(&m_handleLock, TRUE);
        if (m_bBusy && !OnWorker()) {
            // The worker may be inside a call on these objects: closing the
            // session's handle ends that call, and the worker cleans up.
            if (m_pSession != NULL) ::InternetCloseHandle(static_cast<HINTERNET>(*m_pSession));
            // The pointers stay in place: the worker finds them in its own CloseConnection and
            // deletes them there.
            return;
        }
        std::swap(file, m_pFile);
        std::swap(connection, m_pConnection);
        std::swap(session, m_pSession);
    }
    // Children go before their parents: the file was opened from the connection, and the
    // connection from the session.
    if (file != NULL) {
        file->Close();
        delete file;
    }
    if (connection != NULL) {
        connection->Close();
        delete connection;
    }
    if (session != NULL) {
        session->Close();
        delete session;
    }
}

// The generation moves first, so that an object the old request is just creating is refused by
// Adopt even if there was no session handle to close yet. For example, with request 4 running,
// Start makes the generation 5, and every report for 4 is then dropped.
BOOL CHttpThread::Start(const CHttpParamTx& request) {
    {
        CSingleLock lock(&m_handleLock, TRUE);
        ++m_nGeneration;
    }
    CloseConnection();
    {
        CSingleLock lock(&m_handleLock, TRUE);
        m_request = request;
        m_bPending = TRUE;
    }
    // Set only after m_bPending: a worker woken earlier would find nothing to do, use up the event
    // and sleep on with the request waiting.
    m_evRequest.SetEvent();
    // Without a worker nobody will run it.
    return m_pThread != NULL;
}

// Also withdraws a request that was handed over but not yet taken.
BOOL CHttpThread::Stop() {
    {
        CSingleLock lock(&m_handleLock, TRUE);
        ++m_nGeneration;
        m_bPending = FALSE;
    }
    // Goes to the record directly, since Report serves only the current generation. The generation
    // has already moved, so the ended request cannot overwrite state 4 afterwards.
    m_state.SetState(CHttpThreadState::STATE_CLOSED);
    CloseConnection();
    return TRUE;
}

UINT AFX_CDECL CHttpThread::WorkerProc(LPVOID pParam) { return static_cast<CHttpThread*>(pParam)->Run(); }

// Waits for either event, takes over the pending request, runs it and cleans up, until the stop
// event comes. Lock answers with the index of the event, 0 for a request and 1 for stop.
UINT CHttpThread::Run() {
    CSyncObject* events[] = {&m_evRequest, &m_evStop};
    CMultiLock wait(events, 2);
    for (;;) {
        // The stop event, or a wait that failed, ends the worker.
        if (wait.Lock(INFINITE, FALSE) != WAIT_OBJECT_0) return 0;
        CHttpParamTx request;
        UINT generation = 0;
        {
            // Two Starts in quick succession may leave the event set for a
            // request already taken: each request runs once.
            CSingleLock lock(&m_handleLock, TRUE);
            // Both events reset themselves when a wait is released, so going round again simply
            // waits for the next signal.
            if (!m_bPending) continue;
            m_bPending = FALSE;
            // A private copy: a Start during the run may replace m_request without disturbing the
            // headers and body being sent. The assignment skips agent and referer, hence the two
            // lines that follow.
            request = m_request;
            request.m_strAgent = m_request.m_strAgent;
            request.m_strReferer = m_request.m_strReferer;
            // Read in the same locked section as the request, so that a later Start or Stop shows
            // as a mismatch.
            generation = m_nGeneration;
            // While this is set, CloseConnection on other threads closes only the session's
            // handle.
            m_bBusy = TRUE;
        }
        Process(request, generation);
        {
            CSingleLock lock(&m_handleLock, TRUE);
            m_bBusy = FALSE;
        }
        // A request ended by Start or Stop leaves its objects to the worker.
        CloseConnection();
    }
}

// The answer may be out of date once the lock is released, so it serves only to give up early.
// Report and Adopt compare and act under one lock.
BOOL CHttpThread::IsCurrent(UINT nGeneration) {
    CSingleLock lock(&m_handleLock, TRUE);
    return nGeneration == m_nGeneration;
}

// Holding m_handleLock across SetState keeps Stop from slipping in between the check and the
// change. The order is m_handleLock, then the record's m_lock; taking them the other way round
// anywhere could deadlock.
void CHttpThread::Report(UINT nGeneration, int nState, const char* lpszMessage) {
    CSingleLock lock(&m_handleLock, TRUE);
    if (nGeneration == m_nGeneration) m_state.SetState(nState, lpszMessage);
}

void CHttpThread::ReportProgress(UINT nGeneration, int nProgress) {
    CSingleLock lock(&m_handleLock, TRUE);
    if (nGeneration == m_nGeneration) m_state.SetProgress(nProgress);
}

// Once stored in its slot, the object can be reached by CloseConnection from any thread. After
// FALSE it is deleted, and the caller must not touch it.
template <typename T>
BOOL CHttpThread::Adopt(T* pObject, T*& pSlot, UINT nGeneration) {
    {
        CSingleLock lock(&m_handleLock, TRUE);
        if (nGeneration == m_nGeneration) {
            pSlot = pObject;
            return TRUE;
        }
    }
    delete pObject;
    return FALSE;
}

// The texts of internet errors are in WinINet's own message table, not the system's. If none is
// found, 12029 for instance becomes "Error 12029".
CString CHttpThread::InternetErrorText(DWORD dwError) {
    CString text;
    HMODULE module = ::GetModuleHandleA("WinINet.dll");
    LPSTR buffer = NULL;
    if (module != NULL &&
        ::FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                         module, dwError, 0, reinterpret_cast<LPSTR>(&buffer), 0, NULL) != 0 &&
        buffer != NULL) {
        // FormatMessage allocated this buffer, so it is copied into the string and then given back
        // with LocalFree.
        text = buffer;
        ::LocalFree(buffer);
        text.Replace("\r\n", "");
    } else {
        text.Format("Error %d", static_cast<int>(dwError));
    }
    return text;
}

// The context is the CHttpThread passed to the session and to OpenRequest. Reaching a server can
// be signalled again, for example after a redirect; m_bConnected lets only the first signal change
// the state.
void CALLBACK CHttpThread::OnStatus(HINTERNET, DWORD_PTR dwContext, DWORD dwStatus, LPVOID, DWORD) {
    // Reaching the server ends the connection step: the request is now
    // being sent.
    auto* self = reinterpret_cast<CHttpThread*>(dwContext);
    if (dwStatus == INTERNET_STATUS_CONNECTED_TO_SERVER && !self->m_bConnected) {
        self->m_bConnected = TRUE;
        self->Report(self->m_nRunning, CHttpThreadState::STATE_SENDING);
    }
}

// Runs the steps in order, stops at the first that fails and ends in exactly one final report,
// state 5 or 6. That report is dropped if Start or Stop ended the request meanwhile.
void CHttpThread::Process(const CHttpParamTx& request, UINT nGeneration) {
    // The status callback and Receive are given no generation, so they take it from here.
    m_nRunning = nGeneration;
    m_bConnected = FALSE;
    Report(nGeneration, CHttpThreadState::STATE_CONNECTING);
    CString failure;
    BOOL ok = FALSE;
    try {
        ok = OpenSession(request, nGeneration, failure) && Connect(request, nGeneration, failure) &&
             OpenFile(request, nGeneration, failure);
        if (ok) {
            // Receive appends to the body, so the bytes of the previous answer must go first.
            m_response.Reset();
            // A request ended during the sending does not go on to announce state 3 or read.
            ok = Send(request, failure) && IsCurrent(nGeneration);
            if (ok) {
                Report(nGeneration, CHttpThreadState::STATE_RECEIVING);
                ok = Receive(failure);
            }
        }
    } catch (CInternetException* e) {
        // The class library throws its exceptions as pointers, which the catcher must release with
        // Delete.
        failure = InternetErrorText(e->m_dwError);
        e->Delete();
        ok = FALSE;
    } catch (CException* e) {
        e->Delete();
        failure = "Data reception failed";
        ok = FALSE;
    }
    // Closed before the final report, so a receiver that calls Start at once on state 5 or 6 finds
    // no objects of this request left.
    CloseConnection();
    if (ok) {
        Report(nGeneration, CHttpThreadState::STATE_DONE);
    } else {
        Report(nGeneration, CHttpThreadState::STATE_FAILED, failure);
    }
}

BOOL CHttpThread::OpenSession(const CHttpParamTx& request, UINT nGeneration, CString& strFailure) {
    auto* session = new CInternetSession(request.m_strAgent.IsEmpty() ? NULL : (LPCSTR)request.m_strAgent,
                                         reinterpret_cast<DWORD_PTR>(this), PRE_CONFIG_INTERNET_ACCESS, NULL, NULL,
                                         INTERNET_FLAG_DONT_CACHE);
    // Adopted before the handle is checked, so on every later failure CloseConnection does the
    // deleting.
    if (!Adopt(session, m_pSession, nGeneration)) return FALSE;
    if (static_cast<HINTERNET>(*session) == NULL) {
        strFailure = "Failed to create session";
        return FALSE;
    }
    const DWORD options[] = {INTERNET_OPTION_CONNECT_TIMEOUT,      INTERNET_OPTION_CONNECT_BACKOFF,
                             INTERNET_OPTION_RECEIVE_TIMEOUT,      INTERNET_OPTION_SEND_TIMEOUT,
                             INTERNET_OPTION_DATA_RECEIVE_TIMEOUT, INTERNET_OPTION_DATA_SEND_TIMEOUT,
                             INTERNET_OPTION_RECEIVE_TIMEOUT,      INTERNET_OPTION_SEND_TIMEOUT};
    // Set on the session, these values pass to the handles opened from it. OpenFile then replaces
    // the connect limit on the request, by default 5000 ms instead of 30000.
    for (DWORD option : options) session->SetOption(option, ms_dwTransferLimit);
    return TRUE;
}

BOOL CHttpThread::Connect(const CHttpParamTx& request, UINT nGeneration, CString& strFailure) {
    // Set in advance for every failure below. It stays set on success too, but Process uses the
    // text only if the request fails.
    strFailure = "Failed to create connection";
    CHttpURLParser url;
    if (!url.Parse(request.m_strURL)) return FALSE;
    const CString user = url.GetUser();
    const CString password = url.GetPassword();
    CHttpConnection* connection = NULL;
    try {
        // For HTTP this only prepares a handle; the server is first contacted in Send. An empty
        // user or password is passed as NULL, meaning none.
        connection = m_pSession->GetHttpConnection(url.GetHostName(), url.GetPort(),
                                                   user.IsEmpty() ? NULL : (LPCSTR)user,
                                                   password.IsEmpty() ? NULL : (LPCSTR)password);
    } catch (CInternetException* e) {
        e->Delete();
        return FALSE;
    }
    if (!Adopt(connection, m_pConnection, nGeneration)) return FALSE;
    return static_cast<HINTERNET>(*connection) != NULL;
}

BOOL CHttpThread::OpenFile(const CHttpParamTx& request, UINT nGeneration, CString& strFailure) {
    CHttpURLParser url;
    // The class library turns the verb number into a verb name, so a number outside its range must
    // not reach OpenRequest.
    if (!url.Parse(request.m_strURL) || request.m_nVerb < CHttpConnection::_HTTP_VERB_MIN ||
        request.m_nVerb > CHttpConnection::_HTTP_VERB_MAX) {
        strFailure = "Failed to create CHttpFile";
        return FALSE;
    }
    LPCSTR accept[] = {"*/*", NULL};
    // Fetch from the server even if a cached copy exists, and keep the answer out of the cache.
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;
    if (url.GetScheme() == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
    CHttpFile* file = m_pConnection->OpenRequest(request.m_nVerb, url.GetObjectPath(TRUE),
                                                 request.m_strReferer.IsEmpty() ? NULL : (LPCSTR)request.m_strReferer,
                                                 reinterpret_cast<DWORD_PTR>(this), accept, "HTTP/1.1", flags);
    if (!Adopt(file, m_pFile, nGeneration)) return FALSE;
    if (static_cast<HINTERNET>(*file) == NULL) {
        strFailure = "Failed to create CHttpFile";
        return FALSE;
    }
    // The connection step ends when the server is reached: its own limit,
    // and the status callback that moves the state on.
    file->SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, ms_dwConnectLimit);
    ::InternetSetStatusCallbackA(static_cast<HINTERNET>(*file), &CHttpThread::OnStatus);
    return TRUE;
}

// Blocks while the server is contacted, and OnStatus moves the state to 2 during the call. Only
// status 200 succeeds: a 404 gives "Send request failed, status='404'" and stays readable in
// m_dwStatus.
BOOL CHttpThread::Send(const CHttpParamTx& request, CString& strFailure) {
    const BOOL post = request.m_nVerb == CHttpConnection::HTTP_VERB_POST;
    // SendRequest takes a non-const pointer, hence the cast; an empty body is sent as NULL with
    // length 0.
    LPVOID body = post && request.m_arrBody.GetSize() > 0 ? const_cast<BYTE*>(request.m_arrBody.GetData()) : NULL;
    const DWORD length = post ? static_cast<DWORD>(request.m_arrBody.GetSize()) : 0;
    // A copy, because SendRequest wants a modifiable string and the request is const.
    CString headers = request.m_strHeaders;
    BOOL sent = FALSE;
    try {
        sent = m_pFile->SendRequest(headers, body, length);
    } catch (CInternetException* e) {
        // Not reaching the server is the connection step failing.
        strFailure = m_bConnected ? InternetErrorText(e->m_dwError) : CString("Failed to create connection");
        e->Delete();
        return FALSE;
    }
    DWORD status = 0;
    if (sent && m_pFile->QueryInfoStatusCode(status)) m_response.m_dwStatus = status;
    if (!sent || m_response.m_dwStatus != HTTP_STATUS_OK) {
        strFailure.Format("Send request failed, status='%d'", static_cast<int>(m_response.m_dwStatus));
        return FALSE;
    }
    m_pFile->QueryInfo(HTTP_QUERY_RAW_HEADERS_CRLF, m_response.m_strRawHeaders);
    return TRUE;
}

// Returns only TRUE: a read that fails throws, and Process turns the exception into the failure
// text.
BOOL CHttpThread::Receive(CString&) {
    m_response.m_nExpectedLength = 0;
    CString announced;
    if (m_pFile->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, announced)) {
        char* end = NULL;
        const ULONGLONG length = _strtoui64(announced, &end, 10);
        // If no digit was read, end still points at the start and the length stays 0, meaning
        // unknown.
        if (end != NULL && end != (LPCSTR)announced) m_response.m_nExpectedLength = length;
    }
    const ULONGLONG expected = m_response.m_nExpectedLength;
    std::vector<BYTE> block(kReadBlock);
    ULONGLONG received = 0;
    for (;;) {
        const UINT read = m_pFile->Read(block.data(), kReadBlock);
        if (read == 0) break;
        // The old size is where the new bytes go: after 5120 bytes, a read of 1000 lands at 5120
        // and the body grows to 6120.
        const INT_PTR at = m_response.m_arrBody.GetSize();
        m_response.m_arrBody.SetSize(at + static_cast<INT_PTR>(read));
        std::copy(block.begin(), block.begin() + read, m_response.m_arrBody.GetData() + at);
        received += read;
        // Without an announced length the bar climbs towards half way.
        const ULONGLONG whole = expected != 0 ? expected : std::max<ULONGLONG>(2 * received, 100000);
        // With 20480 bytes announced, the first 5120 give 25. With no length they give 5120 * 100
        // / 100000 = 5, and from 50,000 bytes on the value stays at 50. The cap of 100 covers more
        // bytes than announced.
        ReportProgress(m_nRunning, static_cast<int>(std::min<ULONGLONG>(received * 100 / whole, 100)));
    }
    return TRUE;
}

// CHttpURLParser

CHttpURLParser::CHttpURLParser() : m_nScheme(INTERNET_SCHEME_UNKNOWN), m_nPort(INTERNET_INVALID_PORT_NUMBER) {}

CHttpURLParser::~CHttpURLParser() = default;

// On FALSE the members keep their earlier values.
BOOL CHttpURLParser::Parse(const char* lpszURL) {
    if (lpszURL == NULL) return FALSE;
    // Each part comes back as a place in the URL and a length.
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof(parts);
    // A null pointer with a nonzero length asks InternetCrackUrl to point into the URL instead of
    // filling a buffer.
    parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUserNameLength = parts.dwPasswordLength =
        parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
    if (!::InternetCrackUrlA(lpszURL, 0, 0, &parts)) return FALSE;
    // The parts are not null-terminated, so the length decides where each ends; an absent part
    // becomes an empty string.
    auto text = [](LPCSTR start, DWORD length) {
        return start != NULL ? CString(start, static_cast<int>(length)) : CString();
    };
    m_strScheme = text(parts.lpszScheme, parts.dwSchemeLength);
    m_nScheme = parts.nScheme;
    m_strHostName = text(parts.lpszHostName, parts.dwHostNameLength);
    // The scheme's default, 80 or 443, when the URL names no port.
    m_nPort = parts.nPort;
    m_strUser = text(parts.lpszUserName, parts.dwUserNameLength);
    m_strPassword = text(parts.lpszPassword, parts.dwPasswordLength);
    m_strURLPath = text(parts.lpszUrlPath, parts.dwUrlPathLength);
    m_strExtraInfo = text(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    return TRUE;
}

// For a path "/a" and extra "?b=1" this gives "/a?b=1" or just "/a".
CString CHttpURLParser::GetObjectPath(BOOL bWithExtra) const {
    return bWithExtra ? m_strURLPath + m_strExtraInfo : m_strURLPath;
}
