// The transfer of a request handle over libcurl.
#include "HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <optional>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace net {

namespace {

// Body bytes held for the reader before the transfer pauses, so that a
// slow reader never makes the layer hold a whole large download.
constexpr size_t kReceiveBufferLimit = 1 << 20;
// The longest a poll waits before the limits are looked at again; closing
// the handle wakes it at once.
constexpr int kPollSliceMs = 500;

bool IsRedirect(DWORD status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// 0 and 0xFFFFFFFF mean no limit.
bool HasLimit(DWORD ms) { return ms != 0 && ms != 0xFFFFFFFF; }

// Escapes what a URL may not carry as it is: spaces, controls and bytes
// outside ASCII.
std::string EscapeObject(std::string_view object) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : object) {
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

DWORD ErrorFromCurl(int curlCode, long verifyResult, const char* message) {
    switch (static_cast<CURLcode>(curlCode)) {
        case CURLE_OK: return 0;
        case CURLE_UNSUPPORTED_PROTOCOL: return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
        case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST: return ERROR_INTERNET_NAME_NOT_RESOLVED;
        case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
        case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
        case CURLE_ABORTED_BY_CALLBACK: return ERROR_INTERNET_OPERATION_CANCELLED;
        case CURLE_TOO_MANY_REDIRECTS: return ERROR_HTTP_REDIRECT_FAILED;
        case CURLE_OUT_OF_MEMORY: return ERROR_NOT_ENOUGH_MEMORY;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_BAD_CONTENT_ENCODING: return ERROR_HTTP_INVALID_SERVER_RESPONSE;
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE: return ERROR_INTERNET_CONNECTION_ABORTED;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR: return ERROR_INTERNET_CONNECTION_RESET;
        case CURLE_SSL_CONNECT_ERROR: return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
        case CURLE_SSL_CERTPROBLEM: return ERROR_INTERNET_SEC_INVALID_CERT;
        case CURLE_SSL_CACERT_BADFILE: return ERROR_INTERNET_SEC_CERT_ERRORS;
        case CURLE_PEER_FAILED_VERIFICATION: {
            // The library's own check of the chain answers with OpenSSL's
            // verification result; a host name that does not match the
            // certificate is found by libcurl after a chain that verified.
            constexpr long kNotYetValid = 9, kExpired = 10, kHostMismatch = 62;
            if (verifyResult == kNotYetValid || verifyResult == kExpired) return ERROR_INTERNET_SEC_CERT_DATE_INVALID;
            if (verifyResult == kHostMismatch || verifyResult == 0 ||
                (message != nullptr && std::strstr(message, "subject name") != nullptr))
                return ERROR_INTERNET_SEC_CERT_CN_INVALID;
            return ERROR_INTERNET_INVALID_CA;
        }
        default: return ERROR_INTERNET_CONNECTION_ABORTED;
    }
}

Request::Request(std::shared_ptr<Connection> connection, std::string verb, std::string object, std::string version,
                 std::string referrer, std::vector<std::string> acceptTypes, DWORD flags, DWORD_PTR context)
    : InternetObject(Kind::Request, std::move(connection), context),
      m_verb(std::move(verb)),
      m_object(std::move(object)),
      m_version(std::move(version)),
      m_referrer(std::move(referrer)),
      m_accept(std::move(acceptTypes)),
      m_flags(flags) {
    m_easy = curl_easy_init();
    m_multi = curl_multi_init();
}

Request::~Request() {
    if (m_multi && m_easy && m_attached) curl_multi_remove_handle(m_multi, m_easy);
    if (m_easy) curl_easy_cleanup(m_easy);
    if (m_multi) curl_multi_cleanup(m_multi);
    if (m_curlHeaders) curl_slist_free_all(m_curlHeaders);
}

void Request::Wake() {
    if (m_multi) curl_multi_wakeup(m_multi);
}

std::string Request::Url() const {
    std::shared_ptr<Connection> connection = GetConnection();
    const bool secure = (m_flags & INTERNET_FLAG_SECURE) != 0;
    std::string host = connection->Server();
    if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
    INTERNET_PORT port = connection->Port();
    if (port == INTERNET_INVALID_PORT_NUMBER) port = secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
    std::string url = secure ? "https://" : "http://";
    url += host;
    if (port != (secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT)) url += ":" + std::to_string(port);
    if (m_object.empty() || m_object.front() != '/') url += '/';
    url += EscapeObject(m_object);
    return url;
}

DWORD Request::AddHeaders(std::string_view text, DWORD modifiers) {
    std::lock_guard<std::mutex> call(m_callMutex);
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_headers.Apply(text, modifiers);
}

HttpHeaders Request::RequestHeaders() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_headers;
}

std::string Request::RequestLine() const {
    std::string object = m_object.empty() || m_object.front() != '/' ? "/" + m_object : m_object;
    return m_verb + " " + EscapeObject(object) + " " + m_version;
}

DWORD Request::Head(ResponseHead& head) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_headComplete || m_phase == Phase::Opened || m_phase == Phase::Writing || m_phase == Phase::Sending)
        return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    head = m_head;
    return 0;
}

DWORD Request::Configure() {
    if (!m_easy || !m_multi) return ERROR_NOT_ENOUGH_MEMORY;
    std::shared_ptr<Connection> connection = GetConnection();
    std::shared_ptr<Session> session = connection->GetSession();
    const Limits limits = GetLimits();
    curl_easy_reset(m_easy);
    const std::string url = Url();
    curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_curlError);
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, (m_flags & INTERNET_FLAG_NO_AUTO_REDIRECT) ? 0L : 1L);
    curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, 20L);
    if (HasLimit(limits.connectTimeout))
        curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout));
    curl_easy_setopt(m_easy, CURLOPT_HTTP_VERSION,
                     m_version == "HTTP/1.0" ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);

    // The server's certificate: chain, validity and host name.
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, (m_flags & INTERNET_FLAG_IGNORE_CERT_CN_INVALID) ? 0L : 2L);
    if (const char* bundle = std::getenv("SSL_CERT_FILE"); bundle != nullptr && *bundle != '\0')
        curl_easy_setopt(m_easy, CURLOPT_CAINFO, bundle);

    const std::string agent = session->GetAgent();
    if (!agent.empty()) curl_easy_setopt(m_easy, CURLOPT_USERAGENT, agent.c_str());
    if (!m_referrer.empty()) curl_easy_setopt(m_easy, CURLOPT_REFERER, m_referrer.c_str());
    const std::string proxy = session->Proxy();
    if (!proxy.empty()) {
        curl_easy_setopt(m_easy, CURLOPT_PROXY, proxy.c_str());
    } else if (session->AccessType() == INTERNET_OPEN_TYPE_DIRECT) {
        curl_easy_setopt(m_easy, CURLOPT_PROXY, "");
    }
    const std::string bypass = session->Bypass();
    curl_easy_setopt(m_easy, CURLOPT_NOPROXY, bypass.c_str());
    const std::string user = connection->User();
    const std::string password = connection->Password();
    if (!user.empty() && !(m_flags & INTERNET_FLAG_NO_AUTH)) {
        curl_easy_setopt(m_easy, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(m_easy, CURLOPT_PASSWORD, password.c_str());
        curl_easy_setopt(m_easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    }

    // The headers go as the caller wrote them; libcurl's own defaults that
    // the caller did not ask for are taken out.
    if (m_curlHeaders) {
        curl_slist_free_all(m_curlHeaders);
        m_curlHeaders = nullptr;
    }
    HttpHeaders headers = RequestHeaders();
    auto append = [this](const std::string& line) {
        curl_slist* list = curl_slist_append(m_curlHeaders, line.c_str());
        if (list) m_curlHeaders = list;
        return list != nullptr;
    };
    for (const HeaderLine& line : headers.Lines()) {
        if (!append(line.name + ": " + line.value)) return ERROR_NOT_ENOUGH_MEMORY;
    }
    if (!headers.Has("Accept")) {
        std::string accept;
        for (const std::string& type : m_accept) accept += (accept.empty() ? "" : ", ") + type;
        append(accept.empty() ? std::string("Accept:") : "Accept: " + accept);
    }
    if (!headers.Has("Expect")) append("Expect:");
    if (!headers.Has("Content-Type")) append("Content-Type:");
    if ((m_flags & INTERNET_FLAG_PRAGMA_NOCACHE) && !headers.Has("Pragma")) append("Pragma: no-cache");
    curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_curlHeaders);

    if (m_verb == "GET" && m_body.empty()) {
        curl_easy_setopt(m_easy, CURLOPT_HTTPGET, 1L);
    } else if (m_verb == "HEAD") {
        curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    } else if (m_verb == "POST" || !m_body.empty()) {
        curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_body.size()));
        curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, m_body.data());
        if (m_verb != "POST") curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, m_verb.c_str());
    } else {
        curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, m_verb.c_str());
    }

    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &Request::OnHeader);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &Request::OnBody);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_easy, CURLOPT_XFERINFOFUNCTION, &Request::OnProgress);
    curl_easy_setopt(m_easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_easy, CURLOPT_SOCKOPTFUNCTION, &Request::OnSocketOpened);
    curl_easy_setopt(m_easy, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_CLOSESOCKETFUNCTION, &Request::OnSocketClosing);
    curl_easy_setopt(m_easy, CURLOPT_CLOSESOCKETDATA, this);
    return 0;
}

size_t Request::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<Request*>(self);
    const size_t bytes = size * count;
    request->m_lastActivity = std::chrono::steady_clock::now();
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (request->m_headComplete) return bytes;  // trailers of a chunked body
    if (line.substr(0, 5) == "HTTP/") {
        request->m_pending.SetStatusLine(line);
    } else if (line.empty()) {
        // The end of a header block: it is the answer unless libcurl goes
        // on past it (an interim answer, or a redirect it follows).
        const DWORD status = request->m_pending.status;
        const bool follows = !(request->m_flags & INTERNET_FLAG_NO_AUTO_REDIRECT) && IsRedirect(status) &&
                             request->m_pending.headers.Has("Location");
        if (status >= 200 && !follows) {
            std::lock_guard<std::mutex> lock(request->m_mutex);
            request->m_head = request->m_pending;
            request->m_headComplete = true;
        } else if (follows) {
            std::string location = *request->m_pending.headers.Find("Location");
            request->Notify(INTERNET_STATUS_REDIRECT, location.data(), static_cast<DWORD>(location.size() + 1));
        }
    } else if (std::optional<HeaderLine> header = ParseHeaderLine(line)) {
        request->m_pending.headers.Add(std::move(header->name), std::move(header->value));
    }
    return bytes;
}

size_t Request::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<Request*>(self);
    const size_t bytes = size * count;
    request->m_lastActivity = std::chrono::steady_clock::now();
    if (request->m_received.size() - request->m_receivedStart >= kReceiveBufferLimit) {
        request->m_paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (!request->m_headComplete) {
        std::lock_guard<std::mutex> lock(request->m_mutex);
        request->m_head = request->m_pending;
        request->m_headComplete = true;
    }
    request->m_received.append(data, bytes);
    return bytes;
}

DWORD Request::Finish(int curlCode) {
    long verify = 0;
    curl_easy_getinfo(m_easy, CURLINFO_SSL_VERIFYRESULT, &verify);
    m_finished = true;
    m_error = ErrorFromCurl(curlCode, verify, m_curlError);
    if (m_error == 0 && !m_headComplete) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_head = m_pending;
        m_headComplete = m_head.status != 0;
        if (!m_headComplete) m_error = ERROR_HTTP_INVALID_SERVER_RESPONSE;
    }
    return m_error;
}

template <typename Done>
DWORD Request::Drive(Done done) {
    // The receive limit counts the silence within one call.
    m_lastActivity = std::max(m_lastActivity, std::chrono::steady_clock::now());
    while (true) {
        if (Closed()) return ERROR_INTERNET_OPERATION_CANCELLED;
        if (done()) return 0;
        if (m_finished) return m_error;
        int running = 0;
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) return ERROR_INTERNET_INTERNAL_ERROR;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg == CURLMSG_DONE) Finish(message->data.result);
        }
        NoteConnected();
        if (done() || m_finished) continue;

        // Until the server is reached the connect limit applies (libcurl
        // enforces it too); after that, the send limit while the body goes
        // out and the receive limit while the answer is awaited, each on
        // silence.
        const Limits limits = GetLimits();
        NoteConnected();
        const bool sending = m_uploaded < static_cast<curl_off_t>(m_body.size());
        const DWORD limit =
            !m_connected ? limits.connectTimeout : sending ? limits.sendTimeout : limits.receiveTimeout;
        int wait = kPollSliceMs;
        if (HasLimit(limit)) {
            const auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - m_lastActivity)
                                    .count();
            if (silent >= static_cast<long long>(limit)) return ERROR_INTERNET_TIMEOUT;
            wait = static_cast<int>(std::min<long long>(wait, static_cast<long long>(limit) - silent));
        }
        if (m_paused) wait = 0;
        curl_multi_poll(m_multi, nullptr, 0, wait, nullptr);
    }
}

namespace {

bool PeerConnected(int socket) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    return getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

}  // namespace

// Any bytes moving either way count as activity for the silence limits.
int Request::OnProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* request = static_cast<Request*>(self);
    if (uploaded != request->m_uploaded || downloaded != request->m_downloaded) {
        request->m_uploaded = uploaded;
        request->m_downloaded = downloaded;
        request->m_lastActivity = std::chrono::steady_clock::now();
    }
    return 0;
}

// The sockets of the transfer are watched so that reaching the server is
// known even when the transfer fails right after (a certificate refused
// in the handshake, say).
int Request::OnSocketOpened(void* self, curl_socket_t socket, curlsocktype) {
    static_cast<Request*>(self)->m_sockets.push_back(socket);
    return CURL_SOCKOPT_OK;
}

int Request::OnSocketClosing(void* self, curl_socket_t socket) {
    auto* request = static_cast<Request*>(self);
    if (PeerConnected(socket)) request->m_reached = true;
    std::erase(request->m_sockets, socket);
    return close(socket);
}

void Request::NoteConnected() {
    if (m_connected) return;
    for (int socket : m_sockets) {
        if (PeerConnected(socket)) m_reached = true;
    }
    if (!m_reached) return;
    m_connected = true;
    char* address = nullptr;
    curl_easy_getinfo(m_easy, CURLINFO_PRIMARY_IP, &address);
    std::string text = address ? address : "";
    Notify(INTERNET_STATUS_CONNECTED_TO_SERVER, text.data(), static_cast<DWORD>(text.size() + 1));
}

void Request::Resume() {
    if (m_paused && m_received.size() - m_receivedStart < kReceiveBufferLimit) {
        m_paused = false;
        curl_easy_pause(m_easy, CURLPAUSE_CONT);
    }
}

DWORD Request::Send(std::string_view headers, std::string body) {
    std::lock_guard<std::mutex> call(m_callMutex);
    if (!headers.empty()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (DWORD error = m_headers.Apply(headers, HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE)) return error;
    }
    m_body = std::move(body);
    if (m_attached) {
        curl_multi_remove_handle(m_multi, m_easy);
        m_attached = false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_head = ResponseHead();
        m_headComplete = false;
        m_phase = Phase::Sending;
    }
    m_pending = ResponseHead();
    m_received.clear();
    m_receivedStart = 0;
    m_finished = false;
    m_paused = false;
    m_error = 0;
    m_curlError[0] = '\0';
    if (DWORD error = Configure()) return error;
    if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK) return ERROR_INTERNET_INTERNAL_ERROR;
    m_attached = true;
    m_connected = false;
    m_reached = false;
    m_uploaded = 0;
    m_downloaded = 0;
    m_lastActivity = std::chrono::steady_clock::now();
    Notify(INTERNET_STATUS_CONNECTING_TO_SERVER, nullptr, 0);
    const DWORD error = Drive([this] { return m_headComplete; });
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (error != 0) {
            m_phase = Phase::Failed;
            m_finished = true;
            m_error = error;
            return error;
        }
        m_phase = Phase::Receiving;
    }
    DWORD headerBytes = static_cast<DWORD>(m_head.statusLine.size() + 4);
    for (const HeaderLine& line : m_head.headers.Lines())
        headerBytes += static_cast<DWORD>(line.name.size() + line.value.size() + 4);
    Notify(INTERNET_STATUS_RESPONSE_RECEIVED, &headerBytes, sizeof headerBytes);
    return 0;
}

DWORD Request::BeginSend(std::string_view headers) {
    {
        std::lock_guard<std::mutex> call(m_callMutex);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!headers.empty()) {
            if (DWORD error = m_headers.Apply(headers, HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE)) return error;
        }
        m_phase = Phase::Writing;
    }
    m_pendingBody.clear();
    return 0;
}

DWORD Request::Write(const void* data, DWORD size, DWORD& written) {
    std::lock_guard<std::mutex> call(m_callMutex);
    written = 0;
    if (m_phase != Phase::Writing) return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    m_pendingBody.append(static_cast<const char*>(data), size);
    written = size;
    return 0;
}

DWORD Request::EndSend() {
    std::string body;
    {
        std::lock_guard<std::mutex> call(m_callMutex);
        if (m_phase != Phase::Writing) return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
        body.swap(m_pendingBody);
    }
    return Send({}, std::move(body));
}

DWORD Request::Read(void* buffer, DWORD size, DWORD& read) {
    std::lock_guard<std::mutex> call(m_callMutex);
    read = 0;
    if (m_phase != Phase::Receiving && m_phase != Phase::Done) {
        return m_phase == Phase::Failed ? m_error : ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    }
    if (size == 0) return 0;
    const DWORD error = Drive([this] { return m_received.size() > m_receivedStart; });
    const size_t buffered = m_received.size() - m_receivedStart;
    if (buffered > 0) {
        // Bytes that arrived before a failure are handed over first.
        const size_t count = std::min<size_t>(buffered, size);
        std::memcpy(buffer, m_received.data() + m_receivedStart, count);
        m_receivedStart += count;
        if (m_receivedStart == m_received.size()) {
            m_received.clear();
            m_receivedStart = 0;
        } else if (m_receivedStart > kReceiveBufferLimit) {
            m_received.erase(0, m_receivedStart);
            m_receivedStart = 0;
        }
        read = static_cast<DWORD>(count);
        Resume();
        return 0;
    }
    if (error == 0 && m_finished && m_error == 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_phase = Phase::Done;
        return 0;
    }
    return error != 0 ? error : m_error;
}

DWORD Request::Available(DWORD& available) {
    std::lock_guard<std::mutex> call(m_callMutex);
    available = 0;
    if (m_phase != Phase::Receiving && m_phase != Phase::Done) {
        return m_phase == Phase::Failed ? m_error : ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    }
    const DWORD error = Drive([this] { return m_received.size() > m_receivedStart; });
    const size_t buffered = m_received.size() - m_receivedStart;
    if (buffered > 0) {
        available = static_cast<DWORD>(std::min<size_t>(buffered, 0xFFFFFFFFu));
        return 0;
    }
    return error != 0 ? error : m_error;
}

}  // namespace net
