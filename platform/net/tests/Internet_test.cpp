// The internet functions and classes against loopback servers.
#include <afxinet.h>
#include <gtest/gtest.h>

#include <platform/net_testing.h>
#include <platform/test_paths.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>


namespace {

using platform::testing::LoopbackServer;

// Drives the internet functions and classes end to end against a local server, following the usual
// order of open, send, query or read, and close. One server is shared by the whole suite, while
// each test gets its own session and connection and opens its requests on them. The tests that
// don't use this fixture cover error texts, certificate checks with a server of their own, and URL
// parsing, which needs no server.
class InternetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_server = new LoopbackServer(platform::testing::BuildPath("NET_TEST_PYTHON"),
                                      platform::testing::BuildPath("NET_TEST_SERVER"));
    }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override {
        // Port 0 means the server did not start. A failed ASSERT in SetUp makes gtest skip the
        // test body, so the tests need not check the port again.
        ASSERT_NE(s_server->Port(), 0);
        m_session = InternetOpenA("net-test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
        ASSERT_NE(m_session, nullptr);
        m_connection = InternetConnectA(m_session, "127.0.0.1", static_cast<INTERNET_PORT>(s_server->Port()), nullptr,
                                        nullptr, INTERNET_SERVICE_HTTP, 0, 0);
        ASSERT_NE(m_connection, nullptr);
    }

    void TearDown() override {
        // TearDown runs even when SetUp stopped early, so either handle may still be null.
        if (m_connection) InternetCloseHandle(m_connection);
        if (m_session) InternetCloseHandle(m_session);
    }

    // Opens the request with context 0, so no status callback is called for it. It uses EXPECT
    // because gtest's ASSERT macros work only in functions that return void.
    HINTERNET Open(const char* verb, const char* object, DWORD flags = 0) {
        HINTERNET request = HttpOpenRequestA(m_connection, verb, object, nullptr, nullptr, nullptr, flags, 0);
        EXPECT_NE(request, nullptr);
        return request;
    }

    // Reads until a call succeeds with zero bytes, which marks the end of the body. A failing read
    // also ends the loop, so an error shows up as a short body when the caller compares the text.
    static std::string ReadAll(HINTERNET request, DWORD chunk = 4096) {
        std::string body;
        std::string buffer(chunk, '\0');
        DWORD read = 0;
        while (InternetReadFile(request, buffer.data(), chunk, &read) && read > 0) body.append(buffer.data(), read);
        return body;
    }

    static DWORD Status(HINTERNET request) {
        DWORD status = 0;
        DWORD length = sizeof status;
        // The number flag makes the query write a DWORD instead of the digits as text, so the
        // length passed in is that of a DWORD.
        EXPECT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
        return status;
    }

    static LoopbackServer* s_server;
    HINTERNET m_session = nullptr;
    HINTERNET m_connection = nullptr;
};

// The server is created in SetUpTestSuite and not here, so its process starts only when a test of
// this suite runs.
LoopbackServer* InternetTest::s_server = nullptr;

TEST_F(InternetTest, GetReadsStatusHeadersAndBody) {
    HINTERNET request = Open("GET", "/hello");
    ASSERT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(Status(request), 200u);

    char text[256];
    // The length goes in as the buffer's size and comes out as the size of the result, so it has
    // to be set again before every query.
    DWORD length = sizeof text;
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE, text, &length, nullptr));
    EXPECT_STREQ(text, "200");
    // On success the length leaves out the terminating null: "200" counts 3. The failing query
    // further down counts it: "text/plain" needs 11.
    EXPECT_EQ(length, 3u);

    DWORD contentLength = 0;
    length = sizeof contentLength;
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &contentLength, &length,
                               nullptr));
    // The body "Hello, world" has 12 characters, which the full read at the end of this test
    // confirms.
    EXPECT_EQ(contentLength, 12u);

    // Too small a buffer tells the size needed, with the terminating null.
    char small[4];
    length = sizeof small;
    EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_TYPE, small, &length, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(length, sizeof("text/plain"));

    length = sizeof text;
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, text, &length, nullptr));
    const std::string raw(text, length);
    // Only the start of the version is compared, so an HTTP/1.0 and an HTTP/1.1 status line both
    // pass.
    EXPECT_EQ(raw.rfind("HTTP/1.", 0), 0u) << raw;
    EXPECT_NE(raw.find("\r\nContent-Type: text/plain\r\n"), std::string::npos) << raw;
    // The raw block keeps its closing empty line: the last header's line end followed by one more.
    EXPECT_EQ(raw.substr(raw.size() - 4), "\r\n\r\n");

    length = sizeof text;
    EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_LOCATION, text, &length, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_NOT_FOUND));

    DWORD available = 0;
    ASSERT_TRUE(InternetQueryDataAvailable(request, &available, 0, 0));
    // How much has arrived by now depends on timing, so only a count above zero can be expected.
    // Asking does not consume anything: the read that follows still gets the whole body.
    EXPECT_GT(available, 0u);
    EXPECT_EQ(ReadAll(request), "Hello, world");
    EXPECT_TRUE(InternetCloseHandle(request));
}

TEST_F(InternetTest, QueryInfoAnswersDatesNumbersAndRequestHeaders) {
    HINTERNET request = Open("GET", "/hello");
    // A length of -1 tells the function to measure the null-terminated text itself. One call may
    // carry several headers separated by line ends.
    ASSERT_TRUE(HttpAddRequestHeadersA(request, "X-One: 1\r\nX-Two: 2", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD));
    ASSERT_TRUE(HttpAddRequestHeadersA(request, "X-One: first", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_REPLACE));
    char text[64];
    DWORD length = sizeof text;
    // For a custom query the buffer carries the header's name in and its value out, so "X-One" is
    // overwritten by "first".
    std::strcpy(text, "X-One");
    // The request-headers flag reads what will be sent instead of the answer, so this query works
    // before the send.
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_CUSTOM | HTTP_QUERY_FLAG_REQUEST_HEADERS, text, &length, nullptr));
    EXPECT_STREQ(text, "first");
    ASSERT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));

    SYSTEMTIME date{};
    length = sizeof date;
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_DATE | HTTP_QUERY_FLAG_SYSTEMTIME, &date, &length, nullptr));
    // The date changes with every run, so the year is only checked against a lower bound.
    EXPECT_GE(date.wYear, 2024);
    ULONGLONG size = 0;
    // The 64-bit number flag needs an eight-byte buffer, unlike the DWORD used for the plain
    // number flag.
    length = sizeof size;
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER64, &size, &length, nullptr));
    EXPECT_EQ(size, 12u);
    // A text header read as a number is refused.
    DWORD number = 0;
    length = sizeof number;
    EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_TYPE | HTTP_QUERY_FLAG_NUMBER, &number, &length, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_INVALID_HEADER));
    // The index walks repeated headers and stops after the last.
    DWORD index = 0;
    length = sizeof text;
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_TYPE, text, &length, &index));
    // The index goes in as 0 and comes back as 1, the place to continue from. The answer has one
    // Content-Type, so the next query, starting at 1, finds nothing.
    EXPECT_EQ(index, 1u);
    length = sizeof text;
    EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_CONTENT_TYPE, text, &length, &index));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_NOT_FOUND));
    InternetCloseHandle(request);
}

TEST_F(InternetTest, PostSendsBodyAndHeadersAsGiven) {
    // The session is declared first, so it is destroyed last, after the file and the connection
    // opened through it.
    CInternetSession session("net-test", 1, INTERNET_OPEN_TYPE_DIRECT);
    std::unique_ptr<CHttpConnection> connection(
        session.GetHttpConnection("127.0.0.1", static_cast<INTERNET_PORT>(s_server->Port())));
    std::unique_ptr<CHttpFile> file(connection->OpenRequest(CHttpConnection::HTTP_VERB_POST, "/echo"));
    char body[] = "name=value&x=1";
    // The header length is 0 although text is given, and the echoed X-Test value below shows that
    // the headers were still sent. The body length leaves out the array's terminating null: 14
    // bytes of 15.
    ASSERT_TRUE(file->SendRequest("Content-Type: application/x-www-form-urlencoded\r\nX-Test: abc\r\n",
                                  0, body, sizeof body - 1));
    DWORD status = 0;
    ASSERT_TRUE(file->QueryInfoStatusCode(status));
    EXPECT_EQ(status, 200u);
    CString method, type, test;
    // The assignment yields the string itself, so one variable carries the header's name into the
    // call and its value out. The server echoes what it received in X-Echo headers.
    file->QueryInfo(HTTP_QUERY_CUSTOM, method = "X-Echo-Method");
    EXPECT_STREQ(method, "POST");
    file->QueryInfo(HTTP_QUERY_CUSTOM, type = "X-Echo-Content-Type");
    EXPECT_STREQ(type, "application/x-www-form-urlencoded");
    file->QueryInfo(HTTP_QUERY_CUSTOM, test = "X-Echo-Test");
    EXPECT_STREQ(test, "abc");
    char buffer[64] = {};
    const UINT read = file->Read(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, read), "name=value&x=1");
    // A second read returning 0 shows that the first one took the whole body.
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 0u);

    // No content type of the transport's own when the caller sets none.
    std::unique_ptr<CHttpFile> bare(connection->OpenRequest(CHttpConnection::HTTP_VERB_POST, "/echo"));
    // The four bytes sent are "name"; only the missing content type matters in this part.
    ASSERT_TRUE(bare->SendRequest(nullptr, 0, body, 4));
    CString none = "X-Echo-Content-Type";
    bare->QueryInfo(HTTP_QUERY_CUSTOM, none);
    // The string held the header's name before the query, so an empty result shows that it was
    // replaced and not merely left alone.
    EXPECT_STREQ(none, "");
}

TEST_F(InternetTest, SendRequestExWritesTheBodyInParts) {
    HINTERNET request = Open("PUT", "/echo");
    INTERNET_BUFFERSA buffers{};
    buffers.dwStructSize = sizeof buffers;
    // The total announces the full body before any of it is written, and must match the two writes
    // of 3 bytes each.
    buffers.dwBufferTotal = 6;
    ASSERT_TRUE(HttpSendRequestExA(request, &buffers, nullptr, 0, 0));
    DWORD written = 0;
    ASSERT_TRUE(InternetWriteFile(request, "abc", 3, &written));
    ASSERT_TRUE(InternetWriteFile(request, "def", 3, &written));
    // The request must be ended before the answer can be read, since this call tells the transport
    // that the body is complete.
    ASSERT_TRUE(HttpEndRequestA(request, nullptr, 0, 0));
    EXPECT_EQ(ReadAll(request), "abcdef");
    InternetCloseHandle(request);
}

TEST_F(InternetTest, StatusCodesAreAnsweredNotFailed) {
    struct Row {
        const char* object;
        DWORD status;
        const char* body;
    };
    // An error status is still a complete answer: the send succeeds, and the caller learns of the
    // 404 or 500 only by asking for the status.
    const Row rows[] = {
        {"/status/404", 404, "status 404"},
        {"/status/500", 500, "status 500"},
        {"/nowhere", 404, "not found"},
        {"/redirect", 200, "Hello, world"},  // followed by the transport
    };
    for (const Row& row : rows) {
        HINTERNET request = Open("GET", row.object);
        ASSERT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0)) << row.object;
        EXPECT_EQ(Status(request), row.status) << row.object;
        EXPECT_EQ(ReadAll(request), row.body) << row.object;
        InternetCloseHandle(request);
    }
    // Without automatic redirects the 302 itself is the answer.
    HINTERNET request = Open("GET", "/redirect", INTERNET_FLAG_NO_AUTO_REDIRECT);
    // The send succeeds for the redirect as well; the flag changes only which answer the caller
    // gets to see.
    ASSERT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(Status(request), 302u);
    InternetCloseHandle(request);
}

// Covers a body with a known size and one whose end is not announced, both read only after a
// pause.
TEST_F(InternetTest, LargeAndUnsizedBodiesArriveWhole) {
    for (const char* object : {"/bytes/3000000", "/unsized/30000"}) {
        HINTERNET request = Open("GET", object);
        ASSERT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
        // A slow reader: the transport holds only part of the body at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::string body = ReadAll(request, 5120);
        // The size is taken from the path: the text after the second slash of "/bytes/3000000"
        // gives 3000000.
        const size_t expected = std::strtoul(std::strchr(object + 1, '/') + 1, nullptr, 10);
        ASSERT_EQ(body.size(), expected) << object;
        // The expected tail is the digits 0 to 9 in order. This works because both sizes are
        // multiples of ten, so the body ends on a whole run.
        EXPECT_EQ(body.substr(expected - 10), std::string("0123456789").substr(0, 10)) << object;
        InternetCloseHandle(request);
    }
}

TEST_F(InternetTest, ReceiveTimeoutEndsASilentServer) {
    DWORD timeout = 300;
    // The option must be set before the connection is opened, because an object copies its
    // parent's limits when it is constructed. The fixture's own connection already exists and
    // keeps its earlier value, hence the second connection here.
    ASSERT_TRUE(InternetSetOptionA(m_session, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout));
    // Handles opened afterwards start with the session's limits.
    HINTERNET connection = InternetConnectA(m_session, "127.0.0.1", static_cast<INTERNET_PORT>(s_server->Port()),
                                            nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    DWORD inherited = 0;
    DWORD length = sizeof inherited;
    ASSERT_TRUE(InternetQueryOptionA(connection, INTERNET_OPTION_RECEIVE_TIMEOUT, &inherited, &length));
    EXPECT_EQ(inherited, 300u);

    HINTERNET stalled = HttpOpenRequestA(connection, "GET", "/stall", nullptr, nullptr, nullptr, 0, 0);
    // Here the server sends no answer at all, so the time limit already ends the send.
    EXPECT_FALSE(HttpSendRequestA(stalled, nullptr, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));

    HINTERNET body = HttpOpenRequestA(connection, "GET", "/stall-body", nullptr, nullptr, nullptr, 0, 0);
    // Here the headers do arrive and only the body stalls, so the send succeeds and the time limit
    // has to show in the read.
    ASSERT_TRUE(HttpSendRequestA(body, nullptr, 0, nullptr, 0));
    char buffer[16];
    DWORD read = 0;
    EXPECT_FALSE(InternetReadFile(body, buffer, sizeof buffer, &read));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
    InternetCloseHandle(body);
    InternetCloseHandle(stalled);
    InternetCloseHandle(connection);
}

TEST_F(InternetTest, ClosingAHandleEndsAPendingCallAtOnce) {
    // Closing the request itself, and closing the session above a request.
    for (bool closeSession : {false, true}) {
        HINTERNET session = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
        HINTERNET connection = InternetConnectA(session, "127.0.0.1", static_cast<INTERNET_PORT>(s_server->Port()),
                                                nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
        HINTERNET request = HttpOpenRequestA(connection, "GET", "/stall", nullptr, nullptr, nullptr, 0, 0);
        // Both results start with values that the checks below reject, so the test can't pass
        // unless the thread has written them.
        BOOL sent = TRUE;
        DWORD error = 0;
        std::thread sender([&] {
            sent = HttpSendRequestA(request, nullptr, 0, nullptr, 0);
            // The last error belongs to the thread that made the call, so it must be fetched here
            // and not after the join.
            error = GetLastError();
        });
        // The pause gives the sender time to be waiting inside the call, so that the close meets a
        // pending request.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto closed = std::chrono::steady_clock::now();
        // Closing the session has to reach the request two levels down: the wake passes through
        // the connection, and the request then finds its closed ancestor.
        EXPECT_TRUE(InternetCloseHandle(closeSession ? session : request));
        sender.join();
        // The default receive limit is 30 seconds, so ending in under 2 shows that the close ended
        // the wait and not the timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::seconds(2));
        EXPECT_FALSE(sent);
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_INTERNET_OPERATION_CANCELLED));
        if (closeSession) {
            // The handles below stay until closed, and refuse work.
            DWORD read = 0;
            char c;
            // Only the session's handle left the table. The request is still found there, but
            // counts as closed through its parents, so the error is the cancelled one.
            EXPECT_FALSE(InternetReadFile(request, &c, 1, &read));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_OPERATION_CANCELLED));
            InternetCloseHandle(request);
            InternetCloseHandle(connection);
        } else {
            // Here the request's own handle was removed by the close, so it is not found at all,
            // and the error is the invalid-handle one.
            EXPECT_FALSE(InternetCloseHandle(request));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
            InternetCloseHandle(connection);
            InternetCloseHandle(session);
        }
    }
}

// A global, because the status callback is a plain function pointer and can't capture a test's
// local variables.
std::vector<DWORD> g_statuses;

void CALLBACK RecordStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID, DWORD) {
    // 7 is the context the test gives its reported request, so a notification for any other
    // context fails here.
    EXPECT_EQ(context, 7u);
    g_statuses.push_back(status);
}

TEST_F(InternetTest, StatusCallbackFollowsTheRequest) {
    g_statuses.clear();
    // The callback must be set before the request is opened, since the request copies it from its
    // connection on construction. The null result means that none was set before.
    EXPECT_EQ(InternetSetStatusCallbackA(m_connection, RecordStatus), nullptr);
    HINTERNET request = HttpOpenRequestA(m_connection, "GET", "/redirect", nullptr, nullptr, nullptr, 0, 7);
    ASSERT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
    // The request is closed before the comparison because the last expected status, the closing
    // one, comes from this call.
    InternetCloseHandle(request);
    // The whole list is compared, so order and count matter: although a redirect is followed, the
    // connecting pair and the response are each reported once.
    const std::vector<DWORD> expected = {INTERNET_STATUS_CONNECTING_TO_SERVER, INTERNET_STATUS_CONNECTED_TO_SERVER,
                                         INTERNET_STATUS_REDIRECT, INTERNET_STATUS_RESPONSE_RECEIVED,
                                         INTERNET_STATUS_HANDLE_CLOSING};
    EXPECT_EQ(g_statuses, expected);
    // A request with context 0 is not reported.
    g_statuses.clear();
    // This request inherits the callback too; Notify holds it back because the context is 0.
    HINTERNET quiet = HttpOpenRequestA(m_connection, "GET", "/hello", nullptr, nullptr, nullptr, 0, 0);
    ASSERT_TRUE(HttpSendRequestA(quiet, nullptr, 0, nullptr, 0));
    InternetCloseHandle(quiet);
    EXPECT_TRUE(g_statuses.empty());
    // Handle numbers start at 0xCC0004, so 1 names nothing. The failure needs a value of its own,
    // because null already means that there was no earlier callback.
    EXPECT_EQ(InternetSetStatusCallbackA(reinterpret_cast<HINTERNET>(1), nullptr), INTERNET_INVALID_STATUS_CALLBACK);
}

TEST_F(InternetTest, HandlesRefuseCallsOfTheWrongKindOrState) {
    DWORD read = 0;
    char c = 0;
    // The session is open and valid, so the refusal is about its kind and not about the handle.
    EXPECT_FALSE(InternetReadFile(m_session, &c, 1, &read));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));
    HINTERNET request = Open("GET", "/hello");
    DWORD length = sizeof c;
    // The request has not been sent, so there is no status yet. The state error is expected even
    // though the one-byte buffer would be too small as well.
    EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE, &c, &length, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_STATE));
    EXPECT_FALSE(HttpAddRequestHeadersA(request, "no colon here", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_INVALID_HEADER));
    EXPECT_TRUE(HttpAddRequestHeadersA(request, "X-Test: 1", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD_IF_NEW));
    // The header was added by the line before, so adding it only if new must fail, although the
    // value differs.
    EXPECT_FALSE(HttpAddRequestHeadersA(request, "X-Test: 2", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD_IF_NEW));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_ALREADY_EXISTS));
    // A WORD has 2 bytes where the timeout option takes a 4-byte DWORD, so the length check
    // refuses it.
    WORD tiny = 0;
    EXPECT_FALSE(InternetSetOptionA(request, INTERNET_OPTION_CONNECT_TIMEOUT, &tiny, sizeof tiny));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_BAD_OPTION_LENGTH));
    InternetCloseHandle(request);
    // After the close the same number is simply unknown, so the error differs from the wrong-kind
    // one above.
    EXPECT_FALSE(InternetReadFile(request, &c, 1, &read));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(InternetTest, NoListenerMeansCannotConnect) {
    // The helper returns a port that nothing listens on, or 0 when it finds none.
    const int port = platform::testing::UnusedLoopbackPort();
    ASSERT_NE(port, 0);
    HINTERNET connection = InternetConnectA(m_session, "127.0.0.1", static_cast<INTERNET_PORT>(port), nullptr, nullptr,
                                            INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request = HttpOpenRequestA(connection, "GET", "/hello", nullptr, nullptr, nullptr, 0, 0);
    // The failure is expected from the send. Opening the connection and the request only prepares
    // it.
    EXPECT_FALSE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));
    InternetCloseHandle(request);
    InternetCloseHandle(connection);
}

TEST(InternetErrorText, ComesFromTheInternetModule) {
    // This call finds only a module that is already loaded; it does not load one.
    HMODULE module = GetModuleHandleA("WinINet.dll");
    ASSERT_NE(module, nullptr);
    LPSTR text = nullptr;
    // With the allocate flag the function wants the address of a pointer, passed under a cast, and
    // stores there a buffer that must be released with LocalFree.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER, module,
                                        ERROR_INTERNET_TIMEOUT, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    ASSERT_GT(length, 0u);
    EXPECT_STREQ(text, "The operation timed out.\r\n");
    LocalFree(text);
    char buffer[8];
    // A number without a message gives length 0 and its own error, with no substitute text.
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE, module, 99999, 0, buffer, sizeof buffer, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));

    CInternetException exception(ERROR_INTERNET_INVALID_CA);
    char message[256];
    ASSERT_TRUE(exception.GetErrorMessage(message, sizeof message));
    EXPECT_STREQ(message, "The certificate authority is invalid or incorrect.\r\n");
    // The module has no text for code 4, so the exception reports failure instead of giving a
    // message.
    CInternetException unknown(4);
    EXPECT_FALSE(unknown.GetErrorMessage(message, sizeof message));
}

TEST(InternetHttps, VerifiesChainValidityAndHostName) {
    platform::testing::SelfSignedServer server(platform::testing::BuildPath("NET_TEST_PYTHON"),
                                               platform::testing::BuildPath("NET_TEST_SERVER"));
    ASSERT_NE(server.Port(), 0);
    const std::string cert = server.CertificateFile();

    // Does one complete request in a fresh session and returns 0 or the error of the send. The
    // status is written only after a successful send, so a failing fetch leaves the caller's value
    // as it was.
    auto fetch = [&](const char* host, DWORD flags, DWORD& status) {
        HINTERNET session = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
        HINTERNET connection = InternetConnectA(session, host, static_cast<INTERNET_PORT>(server.Port()), nullptr,
                                                nullptr, INTERNET_SERVICE_HTTP, 0, 0);
        HINTERNET request = HttpOpenRequestA(connection, "GET", "/hello", nullptr, nullptr, nullptr,
                                             INTERNET_FLAG_SECURE | flags, 0);
        DWORD error = 0;
        if (HttpSendRequestA(request, nullptr, 0, nullptr, 0)) {
            DWORD length = sizeof status;
            HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr);
        } else {
            // The error is taken before the handles are closed, since those calls may change it.
            error = GetLastError();
        }
        // The session is closed first, yet the two handles below it stay in the table and still
        // need closing themselves.
        InternetCloseHandle(session);
        InternetCloseHandle(connection);
        InternetCloseHandle(request);
        return error;
    };

    DWORD status = 0;
    // Not signed by a trusted authority.
    unsetenv("SSL_CERT_FILE");
    EXPECT_EQ(fetch("localhost", 0, status), static_cast<DWORD>(ERROR_INTERNET_INVALID_CA));
    // Trusted, for the host it names, and not for another.
    setenv("SSL_CERT_FILE", cert.c_str(), 1);
    EXPECT_EQ(fetch("localhost", 0, status), 0u);
    EXPECT_EQ(status, 200u);
    // It is the same server and the same trusted certificate, reached by address, so only the name
    // check can fail here.
    EXPECT_EQ(fetch("127.0.0.1", 0, status), static_cast<DWORD>(ERROR_INTERNET_SEC_CERT_CN_INVALID));
    // The flag lifts the name check alone; the chain is still covered by the certificate file set
    // above.
    EXPECT_EQ(fetch("127.0.0.1", INTERNET_FLAG_IGNORE_CERT_CN_INVALID, status), 0u);
    unsetenv("SSL_CERT_FILE");
}

TEST(CrackUrl, SplitsEachPart) {
    struct Row {
        const char* url;
        INTERNET_SCHEME scheme;
        const char* host;
        INTERNET_PORT port;
        const char* user;
        const char* password;
        const char* path;
        const char* extra;
    };
    // The rows show the rules: a missing port becomes the scheme's default (80 or 21), the
    // scheme's case doesn't matter, an IPv6 host keeps its brackets, query and fragment stay
    // together as the extra part, and escapes stay as written when no flag asks for decoding.
    const Row rows[] = {
        {"http://example.com/a/b.htm?x=1#top", INTERNET_SCHEME_HTTP, "example.com", 80, "", "", "/a/b.htm", "?x=1#top"},
        {"https://user:pw@host:8443/p", INTERNET_SCHEME_HTTPS, "host", 8443, "user", "pw", "/p", ""},
        {"HTTP://host", INTERNET_SCHEME_HTTP, "host", 80, "", "", "", ""},
        {"http://[::1]:81/x", INTERNET_SCHEME_HTTP, "[::1]", 81, "", "", "/x", ""},
        {"ftp://files.example.com/pub", INTERNET_SCHEME_FTP, "files.example.com", 21, "", "", "/pub", ""},
        {"http://h/%41b", INTERNET_SCHEME_HTTP, "h", 80, "", "", "/%41b", ""},
    };
    for (const Row& row : rows) {
        char host[64], user[64], password[64], path[64], extra[64];
        URL_COMPONENTSA parts{};
        parts.dwStructSize = sizeof parts;
        parts.lpszHostName = host;
        // Each length goes in as the buffer's size and comes out as the text's length without the
        // null: for "/a/b.htm" the path length goes from 64 to 8.
        parts.dwHostNameLength = sizeof host;
        parts.lpszUserName = user;
        parts.dwUserNameLength = sizeof user;
        parts.lpszPassword = password;
        parts.dwPasswordLength = sizeof password;
        parts.lpszUrlPath = path;
        parts.dwUrlPathLength = sizeof path;
        parts.lpszExtraInfo = extra;
        parts.dwExtraInfoLength = sizeof extra;
        ASSERT_TRUE(InternetCrackUrlA(row.url, 0, 0, &parts)) << row.url;
        EXPECT_EQ(parts.nScheme, row.scheme) << row.url;
        EXPECT_STREQ(host, row.host) << row.url;
        EXPECT_EQ(parts.nPort, row.port) << row.url;
        EXPECT_STREQ(user, row.user) << row.url;
        EXPECT_STREQ(password, row.password) << row.url;
        EXPECT_STREQ(path, row.path) << row.url;
        EXPECT_STREQ(extra, row.extra) << row.url;
        EXPECT_EQ(parts.dwUrlPathLength, std::strlen(row.path)) << row.url;
    }

    // Pointers into the URL when no buffer is given; escapes decoded when asked.
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof parts;
    // A null pointer with a nonzero length asks for a pointer into the URL; the 1 is only a marker
    // and not a size. Parts whose length stays 0 are not asked for.
    parts.dwHostNameLength = 1;
    parts.dwUrlPathLength = 1;
    const char* url = "http://host:99/path?q";
    ASSERT_TRUE(InternetCrackUrlA(url, 0, 0, &parts));
    EXPECT_EQ(parts.lpszHostName, url + 7);
    EXPECT_EQ(parts.dwHostNameLength, 4u);
    // A part returned as a pointer does not end in a null, because the rest of the URL follows it,
    // so it must be used with its length.
    EXPECT_EQ(std::string(parts.lpszUrlPath, parts.dwUrlPathLength), "/path");
    char decoded[16];
    URL_COMPONENTSA escaped{};
    escaped.dwStructSize = sizeof escaped;
    escaped.lpszUrlPath = decoded;
    escaped.dwUrlPathLength = sizeof decoded;
    ASSERT_TRUE(InternetCrackUrlA("http://h/a%20b", 0, ICU_DECODE, &escaped));
    EXPECT_STREQ(decoded, "/a b");
}

TEST(CrackUrl, RefusesWhatIsNotAUrl) {
    struct Row {
        const char* url;
        DWORD error;
    };
    // In turn: no scheme, a port above 65535, a port with a letter in it, and no host. Only the
    // first counts as an unknown scheme.
    const Row rows[] = {
        {"www.example.com", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
        {"http://host:99999/", ERROR_INTERNET_INVALID_URL},
        {"http://host:8x/", ERROR_INTERNET_INVALID_URL},
        {"http:///path", ERROR_INTERNET_INVALID_URL},
    };
    for (const Row& row : rows) {
        URL_COMPONENTSA parts{};
        parts.dwStructSize = sizeof parts;
        // No part is asked for, so a refusal can only come from the URL itself and not from a
        // small buffer.
        EXPECT_FALSE(InternetCrackUrlA(row.url, 0, 0, &parts)) << row.url;
        EXPECT_EQ(GetLastError(), row.error) << row.url;
    }
    // A buffer too small for its part says the size it needs.
    char host[4];
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof host;
    EXPECT_FALSE(InternetCrackUrlA("http://longhost/", 0, 0, &parts));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // "longhost" has 8 characters and the terminating null makes 9, against the 4 offered.
    EXPECT_EQ(parts.dwHostNameLength, 9u);
}

TEST(AfxParseURL, GivesServiceServerObjectAndPort) {
    DWORD service = 0;
    CString server, object;
    INTERNET_PORT port = 0;
    // The port in the URL replaces the https default, and the object keeps the query after the
    // path.
    ASSERT_TRUE(AfxParseURL("https://www.example.com:444/jobs?id=3", service, server, object, port));
    EXPECT_EQ(service, static_cast<DWORD>(AFX_INET_SERVICE_HTTPS));
    EXPECT_STREQ(server, "www.example.com");
    EXPECT_STREQ(object, "/jobs?id=3");
    EXPECT_EQ(port, 444);
    // The same variables are used again, so this also checks that the results of the first URL are
    // replaced.
    ASSERT_TRUE(AfxParseURL("http://host", service, server, object, port));
    EXPECT_EQ(service, static_cast<DWORD>(AFX_INET_SERVICE_HTTP));
    // The URL has no path, and a request needs one, so the object becomes a single slash.
    EXPECT_STREQ(object, "/");
    EXPECT_FALSE(AfxParseURL("not a url", service, server, object, port));
}

}  // namespace
