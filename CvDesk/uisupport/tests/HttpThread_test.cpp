// The HTTP worker against loopback servers: its states, messages, progress
// and answer, and how Start, Stop and the destructor end a request.
#include <uisupport/HttpThread.h>

#include <gtest/gtest.h>

#include <platform/net_testing.h>
#include <platform/test_paths.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

// Shortens the worker's fixed time limits for a test, and puts them back.
class CHttpThreadTestAccess {
public:
    CHttpThreadTestAccess(DWORD connectLimit, DWORD transferLimit)
        : m_connect(CHttpThread::ms_dwConnectLimit), m_transfer(CHttpThread::ms_dwTransferLimit) {
        CHttpThread::ms_dwConnectLimit = connectLimit;
        CHttpThread::ms_dwTransferLimit = transferLimit;
    }
    ~CHttpThreadTestAccess() {
        CHttpThread::ms_dwConnectLimit = m_connect;
        CHttpThread::ms_dwTransferLimit = m_transfer;
    }

private:
    DWORD m_connect;
    DWORD m_transfer;
};

namespace {

using platform::testing::LoopbackServer;

struct Notification {
    int state;
    CHttpThread* owner;
};

std::vector<Notification> g_notes;

LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CHttpThread::GetNotifyMessage()) {
        g_notes.push_back({static_cast<int>(wParam), reinterpret_cast<CHttpThread*>(lParam)});
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A window of the test's thread that records the worker's notifications.
class Receiver {
public:
    Receiver() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ReceiverProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "HttpThreadTestReceiver";
        RegisterClassA(&wc);
        m_wnd.Attach(CreateWindowExA(0, "HttpThreadTestReceiver", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                     wc.hInstance, nullptr));
        g_notes.clear();
    }
    ~Receiver() { ::DestroyWindow(m_wnd.Detach()); }
    CWnd* Wnd() { return &m_wnd; }

    // Pumps until a notification of state 4, 5 or 6 arrives after `from`
    // (or 10 s pass); the states seen, repeats of one state folded.
    std::vector<int> WaitForEnd(size_t from = 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            for (size_t i = from; i < g_notes.size(); ++i) {
                if (g_notes[i].state >= 4) return States(from);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return States(from);
    }

    // Pumps for a while, taking whatever comes.
    void PumpFor(std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    static std::vector<int> States(size_t from = 0) {
        std::vector<int> states;
        for (size_t i = from; i < g_notes.size(); ++i) {
            if (states.empty() || states.back() != g_notes[i].state) states.push_back(g_notes[i].state);
        }
        return states;
    }

private:
    CWnd m_wnd;
};

class HttpThreadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_server = new LoopbackServer(platform::testing::BuildPath("NET_TEST_PYTHON"),
                                      platform::testing::BuildPath("NET_TEST_SERVER"));
    }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override { ASSERT_NE(s_server->Port(), 0); }

    static CString Url(const char* path) {
        CString url;
        url.Format("http://127.0.0.1:%d%s", s_server->Port(), path);
        return url;
    }

    static CHttpParamTx Request(const char* path, int verb = CHttpConnection::HTTP_VERB_GET) {
        CHttpParamTx request;
        request.SetURL(Url(path));
        request.SetVerb(verb);
        return request;
    }

    static std::string Body(CHttpThread& thread) {
        const CByteArray& body = thread.GetResponse().m_arrBody;
        return std::string(reinterpret_cast<const char*>(body.GetData()), static_cast<size_t>(body.GetSize()));
    }

    static LoopbackServer* s_server;
    Receiver m_receiver;
};

LoopbackServer* HttpThreadTest::s_server = nullptr;

TEST_F(HttpThreadTest, GetRunsThroughEveryStateToDone) {
    CHttpThread thread;
    thread.SetNotify(m_receiver.Wnd(), 255);
    ASSERT_TRUE(thread.Start(Request("/hello")));
    EXPECT_EQ(m_receiver.WaitForEnd(), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(g_notes.back().owner, &thread);
    EXPECT_EQ(thread.GetResponse().m_dwStatus, 200u);
    EXPECT_EQ(Body(thread), "Hello, world");
    EXPECT_EQ(thread.GetResponse().m_nExpectedLength, 12u);
    EXPECT_NE(thread.GetResponse().m_strRawHeaders.Find("Content-Type: text/plain\r\n"), -1);
    EXPECT_EQ(thread.GetProgress(), 100);
    EXPECT_STREQ(thread.GetStateMessage(), "");
}

TEST_F(HttpThreadTest, PostSendsBodyAndHeadersButGetSendsNoBody) {
    CByteArray body;
    for (char c : std::string("a=1&b=2")) body.Add(static_cast<BYTE>(c));
    struct Row {
        int verb;
        const char* method;
        const char* echoed;
    };
    for (const Row& row : {Row{CHttpConnection::HTTP_VERB_POST, "POST", "a=1&b=2"},
                           Row{CHttpConnection::HTTP_VERB_GET, "GET", ""}}) {
        CHttpThread thread;
        thread.SetNotify(m_receiver.Wnd(), 0x04);
        CHttpParamTx request = Request("/echo", row.verb);
        request.SetHeaders("Content-Type: application/x-www-form-urlencoded\r\nX-Test: 42");
        request.SetBody(body);
        ASSERT_TRUE(thread.Start(request));
        EXPECT_EQ(m_receiver.WaitForEnd(g_notes.size()), std::vector<int>{5}) << row.method;
        EXPECT_EQ(Body(thread), row.echoed) << row.method;
        const CString headers = thread.GetResponse().m_strRawHeaders;
        EXPECT_NE(headers.Find(CString("X-Echo-Method: ") + row.method), -1) << headers;
        EXPECT_NE(headers.Find("X-Echo-Test: 42"), -1) << headers;
    }
}

TEST_F(HttpThreadTest, ProgressWithAndWithoutAnAnnouncedLength) {
    struct Row {
        const char* path;
        int progress;
        ULONGLONG expected;
    };
    const Row rows[] = {
        {"/bytes/30000", 100, 30000},
        {"/unsized/30000", 30, 0},   // 30000 × 100 / 100000
        {"/unsized/400000", 50, 0},  // climbs to half way
        {"/slow/20000", 20, 0},
    };
    for (const Row& row : rows) {
        CHttpThread thread;
        thread.SetNotify(m_receiver.Wnd(), 0x01 | 0x04);
        const size_t from = g_notes.size();
        ASSERT_TRUE(thread.Start(Request(row.path)));
        m_receiver.WaitForEnd(from);
        EXPECT_EQ(thread.GetState(), 5) << row.path;
        EXPECT_EQ(thread.GetProgress(), row.progress) << row.path;
        EXPECT_EQ(thread.GetResponse().m_nExpectedLength, row.expected) << row.path;
        EXPECT_EQ(thread.GetResponse().m_arrBody.GetSize(),
                  static_cast<INT_PTR>(std::strtoul(std::strrchr(row.path, '/') + 1, nullptr, 10)));
        // Progress was posted in state 3 as it grew.
        size_t progressNotes = 0;
        for (size_t i = from; i < g_notes.size(); ++i) progressNotes += g_notes[i].state == 3;
        EXPECT_GE(progressNotes, 1u) << row.path;
    }
}

TEST_F(HttpThreadTest, FailuresEndInStateSixWithTheirText) {
    CString refused;
    refused.Format("http://127.0.0.1:%d/hello", platform::testing::UnusedLoopbackPort());

    struct Row {
        CString url;
        std::vector<int> states;
        const char* message;
        DWORD status;
        int verb = CHttpConnection::HTTP_VERB_GET;
    };
    const Row rows[] = {
        {Url("/status/404"), {1, 2, 6}, "Send request failed, status='404'", 404},
        {Url("/status/500"), {1, 2, 6}, "Send request failed, status='500'", 500},
        {refused, {1, 6}, "Failed to create connection", 0},
        {"not a url", {1, 6}, "Failed to create connection", 0},
        {Url("/hello"), {1, 6}, "Failed to create CHttpFile", 0, 9},  // no such verb
    };
    for (const Row& row : rows) {
        CHttpThread thread;
        thread.SetNotify(m_receiver.Wnd(), 0x02);
        CHttpParamTx request;
        request.SetURL(row.url);
        request.SetVerb(row.verb);
        const size_t from = g_notes.size();
        ASSERT_TRUE(thread.Start(request));
        EXPECT_EQ(m_receiver.WaitForEnd(from), row.states) << row.url;
        EXPECT_STREQ(thread.GetStateMessage(), row.message) << row.url;
        EXPECT_EQ(thread.GetResponse().m_dwStatus, row.status) << row.url;
    }
}

TEST_F(HttpThreadTest, DoneOnlyFlagPostsOneMessagePerRequest) {
    CHttpThread thread;
    thread.SetNotify(m_receiver.Wnd(), 0x04);
    ASSERT_TRUE(thread.Start(Request("/bytes/50000")));
    m_receiver.WaitForEnd();
    m_receiver.PumpFor(std::chrono::milliseconds(100));
    ASSERT_EQ(g_notes.size(), 1u);
    EXPECT_EQ(g_notes[0].state, 5);
    ASSERT_TRUE(thread.Start(Request("/status/404")));
    m_receiver.WaitForEnd(1);
    m_receiver.PumpFor(std::chrono::milliseconds(100));
    ASSERT_EQ(g_notes.size(), 2u);
    EXPECT_EQ(g_notes[1].state, 6);

    // Two Starts at once: the second request replaces the first, and runs once.
    ASSERT_TRUE(thread.Start(Request("/bytes/10")));
    ASSERT_TRUE(thread.Start(Request("/hello")));
    m_receiver.WaitForEnd(2);
    m_receiver.PumpFor(std::chrono::milliseconds(200));
    ASSERT_EQ(g_notes.size(), 3u);
    EXPECT_EQ(g_notes[2].state, 5);
    EXPECT_EQ(Body(thread), "Hello, world");
}

TEST_F(HttpThreadTest, ASilentServerTimesOut) {
    CHttpThreadTestAccess limits(5000, 300);
    CHttpThread thread;
    thread.SetNotify(m_receiver.Wnd(), 0x02);
    ASSERT_TRUE(thread.Start(Request("/stall")));
    EXPECT_EQ(m_receiver.WaitForEnd(), (std::vector<int>{1, 2, 6}));
    EXPECT_STREQ(thread.GetStateMessage(), "The operation timed out.");
}

TEST_F(HttpThreadTest, StopAndStartEndARequestInProgress) {
    auto thread = std::make_unique<CHttpThread>();
    thread->SetNotify(m_receiver.Wnd(), 0x02);
    ASSERT_TRUE(thread->Start(Request("/stall")));
    // Sent and waiting for an answer that never comes.
    const auto sent = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Receiver::States() != std::vector<int>{1, 2} && std::chrono::steady_clock::now() < sent)
        m_receiver.PumpFor(std::chrono::milliseconds(10));
    ASSERT_EQ(Receiver::States(), (std::vector<int>{1, 2}));

    // A new request takes over: the old one reports nothing more.
    ASSERT_TRUE(thread->Start(Request("/hello")));
    EXPECT_EQ(m_receiver.WaitForEnd(2), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(Body(*thread), "Hello, world");

    // Stop: state 4, and the stalled request ends without a failure.
    ASSERT_TRUE(thread->Start(Request("/stall")));
    m_receiver.PumpFor(std::chrono::milliseconds(300));
    ASSERT_TRUE(thread->Stop());
    const size_t stopped = g_notes.size();
    m_receiver.PumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(thread->GetState(), 4);
    EXPECT_EQ(g_notes.back().state, 4);
    for (size_t i = stopped; i < g_notes.size(); ++i) EXPECT_NE(g_notes[i].state, 6);

    // The destructor ends a stalled request at once.
    ASSERT_TRUE(thread->Start(Request("/stall")));
    m_receiver.PumpFor(std::chrono::milliseconds(300));
    const auto before = std::chrono::steady_clock::now();
    thread.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
}

TEST_F(HttpThreadTest, HttpsToAnUntrustedServerFails) {
    platform::testing::SelfSignedServer server(platform::testing::BuildPath("NET_TEST_PYTHON"),
                                               platform::testing::BuildPath("NET_TEST_SERVER"));
    ASSERT_NE(server.Port(), 0);
    CHttpThread thread;
    thread.SetNotify(m_receiver.Wnd(), 0x02);
    CHttpParamTx request;
    CString url;
    url.Format("https://localhost:%d/hello", server.Port());
    request.SetURL(url);
    ASSERT_TRUE(thread.Start(request));
    EXPECT_EQ(m_receiver.WaitForEnd(), (std::vector<int>{1, 2, 6}));
    EXPECT_STREQ(thread.GetStateMessage(), "The certificate authority is invalid or incorrect.");
    EXPECT_EQ(thread.GetResponse().m_arrBody.GetSize(), 0);
}

TEST(HttpParamTx, AssignmentCopiesUrlVerbBodyAndHeaders) {
    CHttpParamTx source;
    source.SetURL("http://host/x");
    source.SetVerb(CHttpConnection::HTTP_VERB_POST);
    source.SetHeaders("X-A: 1");
    CByteArray body;
    body.Add(7);
    source.SetBody(body);
    CHttpParamTx copy;
    copy = source;
    EXPECT_STREQ(copy.GetURL(), "http://host/x");
    EXPECT_EQ(copy.GetVerb(), CHttpConnection::HTTP_VERB_POST);
    EXPECT_STREQ(copy.GetHeaders(), "X-A: 1");
    ASSERT_EQ(copy.GetBody().GetSize(), 1);
    EXPECT_EQ(copy.GetBody()[0], 7);
    EXPECT_EQ(CHttpParamTx().GetVerb(), CHttpConnection::HTTP_VERB_GET);
}

TEST(HttpURLParser, SplitsTheUrl) {
    CHttpURLParser url;
    ASSERT_TRUE(url.Parse("https://me:secret@upload.example.com:8443/cv/send.php?id=5#end"));
    EXPECT_EQ(url.GetScheme(), INTERNET_SCHEME_HTTPS);
    EXPECT_STREQ(url.GetHostName(), "upload.example.com");
    EXPECT_EQ(url.GetPort(), 8443);
    EXPECT_STREQ(url.GetUser(), "me");
    EXPECT_STREQ(url.GetPassword(), "secret");
    EXPECT_STREQ(url.GetObjectPath(FALSE), "/cv/send.php");
    EXPECT_STREQ(url.GetObjectPath(TRUE), "/cv/send.php?id=5#end");
    ASSERT_TRUE(url.Parse("http://h"));
    EXPECT_EQ(url.GetPort(), 80);
    EXPECT_STREQ(url.GetUser(), "");
    EXPECT_FALSE(url.Parse("nowhere"));
}

}  // namespace
