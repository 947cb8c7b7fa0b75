// A request handle: what HttpOpenRequest set up, the headers the caller
// added, and the transfer that carries it out over libcurl's multi
// interface.  The transfer runs only inside the calls that wait for it
// (sending, reading), in short polls that look at the handle's closing and
// at the time limits between them; closing the handle wakes the poll.
#pragma once
#include "HttpHeaders.h"
#include "InternetObject.h"

#include <chrono>
#include <string>

#include <curl/curl.h>

namespace net {

class Request final : public InternetObject {
public:
    Request(std::shared_ptr<Connection> connection, std::string verb, std::string object, std::string version,
            std::string referrer, std::vector<std::string> acceptTypes, DWORD flags, DWORD_PTR context);
    ~Request() override;

    std::shared_ptr<Connection> GetConnection() const { return std::static_pointer_cast<Connection>(Parent()); }
    std::string Url() const;

    // Each returns 0 or the error code for SetLastError.
    DWORD AddHeaders(std::string_view text, DWORD modifiers);
    // Sends the request with the body and waits for the final answer's
    // headers (after redirects).
    DWORD Send(std::string_view headers, std::string body);
    // HttpSendRequestEx: the body follows through Write; EndSend sends it.
    DWORD BeginSend(std::string_view headers);
    DWORD Write(const void* data, DWORD size, DWORD& written);
    DWORD EndSend();
    DWORD Read(void* buffer, DWORD size, DWORD& read);
    DWORD Available(DWORD& available);

    // The answer once Send succeeded (ERROR_INTERNET_INCORRECT_HANDLE_STATE
    // before).
    DWORD Head(ResponseHead& head) const;
    HttpHeaders RequestHeaders() const;
    std::string RequestLine() const;

protected:
    void Wake() override;

private:
    enum class Phase { Opened, Writing, Sending, Receiving, Done, Failed };

    DWORD Configure();
    // Runs the transfer until done() holds, the transfer ends, a limit
    // passes or the handle is closed.
    template <typename Done>
    DWORD Drive(Done done);
    DWORD Finish(int curlCode);
    void Resume();
    // Tells the callback once the server is reached.
    void NoteConnected();

    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                          curl_off_t uploaded);
    static int OnSocketOpened(void* self, curl_socket_t socket, curlsocktype purpose);
    static int OnSocketClosing(void* self, curl_socket_t socket);

    const std::string m_verb;
    const std::string m_object;
    const std::string m_version;
    const std::string m_referrer;
    const std::vector<std::string> m_accept;
    const DWORD m_flags;

    std::mutex m_callMutex;  // one call at a time on the transfer
    HttpHeaders m_headers;
    std::string m_body;         // the body of the transfer under way
    std::string m_pendingBody;  // what InternetWriteFile gathered

    CURL* m_easy = nullptr;
    CURLM* m_multi = nullptr;
    curl_slist* m_curlHeaders = nullptr;
    bool m_attached = false;
    Phase m_phase = Phase::Opened;
    bool m_headComplete = false;
    bool m_finished = false;
    bool m_paused = false;
    bool m_connected = false;  // the server was reached, and the callback told
    bool m_reached = false;    // a socket of the transfer was connected
    curl_off_t m_uploaded = 0;
    curl_off_t m_downloaded = 0;
    std::vector<int> m_sockets;
    DWORD m_error = 0;
    ResponseHead m_pending;  // the header block being received
    ResponseHead m_head;     // the final answer's
    std::string m_received;  // body bytes not read yet
    size_t m_receivedStart = 0;
    std::chrono::steady_clock::time_point m_lastActivity;
    char m_curlError[256] = {};
};

// The error code for a failed transfer's libcurl result.
DWORD ErrorFromCurl(int curlCode, long verifyResult, const char* message);

}  // namespace net
