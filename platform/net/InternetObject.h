// The objects behind the internet handles: a session, a connection to one
// server, a request.  Each handle names one object in a process-wide table;
// a call looks its object up and keeps it alive for the call's length, so
// that InternetCloseHandle from another thread never frees what a pending
// call still uses.  Closing marks the object and wakes its transfers.
#pragma once
#include <wininet.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace net {

// The time limits of a handle, in milliseconds (0: none).  A handle starts
// with its parent's and may change its own.
struct Limits {
    DWORD connectTimeout = 60000;
    DWORD connectRetries = 5;
    DWORD connectBackoff = 0;
    DWORD sendTimeout = 30000;
    DWORD receiveTimeout = 30000;
    DWORD dataSendTimeout = 30000;
    DWORD dataReceiveTimeout = 30000;
    DWORD readBufferSize = 4096;
    DWORD writeBufferSize = 4096;
};

enum class Kind { Session, Connection, Request };

class InternetObject : public std::enable_shared_from_this<InternetObject> {
public:
    InternetObject(Kind kind, std::shared_ptr<InternetObject> parent, DWORD_PTR context);
    virtual ~InternetObject();
    InternetObject(const InternetObject&) = delete;
    InternetObject& operator=(const InternetObject&) = delete;

    Kind GetKind() const { return m_kind; }
    const std::shared_ptr<InternetObject>& Parent() const { return m_parent; }

    // True once this handle or one above it was closed.
    bool Closed() const;
    // Marks the handle closed and wakes every pending call on it and below.
    void Close();

    Limits GetLimits() const;
    void SetLimits(const Limits& limits);
    DWORD_PTR GetContext() const;
    void SetContext(DWORD_PTR context);

    void AddChild(const std::shared_ptr<InternetObject>& child);

    HINTERNET Handle() const { return m_handle.load(); }
    void SetHandle(HINTERNET handle) { m_handle.store(handle); }
    INTERNET_STATUS_CALLBACK GetCallback() const;
    INTERNET_STATUS_CALLBACK SetCallback(INTERNET_STATUS_CALLBACK callback);
    // Calls the status callback, when there is one and the context is set.
    void Notify(DWORD status, LPVOID information, DWORD length) const;

protected:
    // Ends a wait of a pending call on this object.
    virtual void Wake() {}

    mutable std::mutex m_mutex;

private:
    void WakeTree();

    const Kind m_kind;
    const std::shared_ptr<InternetObject> m_parent;
    std::atomic<bool> m_closed{false};
    Limits m_limits;
    DWORD_PTR m_context;
    INTERNET_STATUS_CALLBACK m_callback = nullptr;
    std::atomic<HINTERNET> m_handle{nullptr};
    std::vector<std::weak_ptr<InternetObject>> m_children;
};

class Session final : public InternetObject {
public:
    Session(std::string agent, DWORD accessType, std::string proxy, std::string bypass, DWORD flags);
    std::string GetAgent() const;
    void SetAgent(std::string agent);
    std::string Proxy() const { return m_proxy; }
    // The hosts reached without the proxy, as libcurl's list.
    std::string Bypass() const { return m_bypass; }
    DWORD Flags() const { return m_flags; }
    DWORD AccessType() const { return m_accessType; }

private:
    std::string m_agent;
    const DWORD m_accessType;
    const std::string m_proxy;
    const std::string m_bypass;
    const DWORD m_flags;
};

class Connection final : public InternetObject {
public:
    Connection(std::shared_ptr<Session> session, std::string server, INTERNET_PORT port, std::string user,
               std::string password, DWORD flags, DWORD_PTR context);
    const std::string& Server() const { return m_server; }
    INTERNET_PORT Port() const { return m_port; }
    std::string User() const;
    std::string Password() const;
    void SetUser(std::string user);
    void SetPassword(std::string password);
    DWORD Flags() const { return m_flags; }
    std::shared_ptr<Session> GetSession() const { return std::static_pointer_cast<Session>(Parent()); }

private:
    const std::string m_server;
    const INTERNET_PORT m_port;
    std::string m_user;
    std::string m_password;
    const DWORD m_flags;
};

// The handle table.  Handles are small numbers, never addresses.
HINTERNET Register(const std::shared_ptr<InternetObject>& object);
std::shared_ptr<InternetObject> Lookup(HINTERNET handle);
std::shared_ptr<InternetObject> Unregister(HINTERNET handle);

// Looks a handle up and checks its kind: the object, or null with the last
// error set (ERROR_INVALID_HANDLE, ERROR_INTERNET_INCORRECT_HANDLE_TYPE, or
// ERROR_INTERNET_OPERATION_CANCELLED once it or a parent was closed).
template <typename T>
std::shared_ptr<T> LookupAs(HINTERNET handle, Kind kind) {
    std::shared_ptr<InternetObject> object = Lookup(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (object->GetKind() != kind) {
        SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
        return nullptr;
    }
    if (object->Closed()) {
        SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
        return nullptr;
    }
    return std::static_pointer_cast<T>(object);
}

// The process-wide limits that new sessions start with
// (InternetSetOption with a null handle).
Limits DefaultLimits();
void SetDefaultLimits(const Limits& limits);

}  // namespace net
