// The internet handles' objects and their table.
#include "InternetObject.h"

#include <unordered_map>

namespace net {

namespace {

// Maps numeric handles to shared objects for the whole process and holds the state those objects
// carry. The objects form a tree: each child holds a strong pointer to its parent, and a parent
// holds weak ones to its children, so closing can walk down to wake them while Closed() walks up
// to find a closed ancestor. The table's mutex guards the map, the next number and the default
// limits; each object's own mutex guards its changeable fields. The constructor does not link a
// child into its parent, so AddChild must follow before a wake can reach it.
struct Table {
    std::mutex mutex;
    std::unordered_map<ULONG_PTR, std::shared_ptr<InternetObject>> objects;
    ULONG_PTR next = 0xCC0004;
    Limits defaults;
};

Table& TheTable() {
    static Table* table = new Table;  // outlives every static destructor that may close a handle
    return *table;
}

}  // namespace

InternetObject::InternetObject(Kind kind, std::shared_ptr<InternetObject> parent, DWORD_PTR context)
    : m_kind(kind), m_parent(std::move(parent)), m_context(context) {
    // The limits are copied once, so a later SetLimits on the parent leaves existing children as
    // they were. Without a parent, DefaultLimits takes the table's mutex, which is not recursive,
    // so no object may be constructed while that mutex is held.
    m_limits = m_parent ? m_parent->GetLimits() : DefaultLimits();
    if (m_parent) m_callback = m_parent->GetCallback();
}

INTERNET_STATUS_CALLBACK InternetObject::GetCallback() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_callback;
}

INTERNET_STATUS_CALLBACK InternetObject::SetCallback(INTERNET_STATUS_CALLBACK callback) {
    std::lock_guard<std::mutex> lock(m_mutex);
    INTERNET_STATUS_CALLBACK previous = m_callback;
    m_callback = callback;
    return previous;
}

void InternetObject::Notify(DWORD status, LPVOID information, DWORD length) const {
    // Callback and context are copied under the lock and used after it is released, because the
    // callback may call back into this object, and the mutex would deadlock if the same thread
    // took it twice.
    INTERNET_STATUS_CALLBACK callback = nullptr;
    DWORD_PTR context = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_callback;
        context = m_context;
    }
    if (callback != nullptr && context != 0) callback(Handle(), context, status, information, length);
}

InternetObject::~InternetObject() = default;

bool InternetObject::Closed() const {
    // The walk needs no lock: m_parent is const and keeps each ancestor alive, and m_closed is
    // atomic.
    for (const InternetObject* object = this; object != nullptr; object = object->m_parent.get()) {
        if (object->m_closed.load()) return true;
    }
    return false;
}

void InternetObject::Close() {
    // The flag is set before the wake, so a woken call that checks Closed() finds it true and does
    // not go back to waiting.
    m_closed.store(true);
    WakeTree();
}

void InternetObject::WakeTree() {
    Wake();
    // The strong pointers keep the children alive during the walk, and the recursion starts only
    // after the lock is released, so no parent's mutex is held while a child's Wake runs.
    std::vector<std::shared_ptr<InternetObject>> children;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& weak : m_children) {
            if (auto child = weak.lock()) children.push_back(std::move(child));
        }
    }
    for (const auto& child : children) child->WakeTree();
}

Limits InternetObject::GetLimits() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_limits;
}

void InternetObject::SetLimits(const Limits& limits) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_limits = limits;
}

DWORD_PTR InternetObject::GetContext() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_context;
}

void InternetObject::SetContext(DWORD_PTR context) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_context = context;
}

void InternetObject::AddChild(const std::shared_ptr<InternetObject>& child) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Dropping expired entries on each add keeps the list from growing with every child ever
    // opened.
    std::erase_if(m_children, [](const std::weak_ptr<InternetObject>& weak) { return weak.expired(); });
    m_children.push_back(child);
}

Session::Session(std::string agent, DWORD accessType, std::string proxy, std::string bypass, DWORD flags)
    : InternetObject(Kind::Session, nullptr, 0),
      m_agent(std::move(agent)),
      m_accessType(accessType),
      m_proxy(std::move(proxy)),
      m_bypass(std::move(bypass)),
      m_flags(flags) {}

std::string Session::GetAgent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_agent;
}

void Session::SetAgent(std::string agent) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_agent = std::move(agent);
}

Connection::Connection(std::shared_ptr<Session> session, std::string server, INTERNET_PORT port, std::string user,
                       std::string password, DWORD flags, DWORD_PTR context)
    : InternetObject(Kind::Connection, std::move(session), context),
      m_server(std::move(server)),
      m_port(port),
      m_user(std::move(user)),
      m_password(std::move(password)),
      m_flags(flags) {}

std::string Connection::User() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_user;
}

std::string Connection::Password() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_password;
}

void Connection::SetUser(std::string user) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_user = std::move(user);
}

void Connection::SetPassword(std::string password) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_password = std::move(password);
}

HINTERNET Register(const std::shared_ptr<InternetObject>& object) {
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Numbers rise by 4 from 0xCC0004, so the second handle is 0xCC0008. Unregister does not give
    // a number back for reuse.
    const ULONG_PTR handle = table.next;
    table.next += 4;
    table.objects.emplace(handle, object);
    object->SetHandle(reinterpret_cast<HINTERNET>(handle));
    return reinterpret_cast<HINTERNET>(handle);
}

std::shared_ptr<InternetObject> Lookup(HINTERNET handle) {
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.objects.find(reinterpret_cast<ULONG_PTR>(handle));
    return found == table.objects.end() ? nullptr : found->second;
}

std::shared_ptr<InternetObject> Unregister(HINTERNET handle) {
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.objects.find(reinterpret_cast<ULONG_PTR>(handle));
    if (found == table.objects.end()) return nullptr;
    // The pointer is moved out before the erase, so if it is the last one, the destructor runs in
    // the caller, after the table's mutex is released.
    std::shared_ptr<InternetObject> object = std::move(found->second);
    table.objects.erase(found);
    return object;
}

Limits DefaultLimits() {
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.defaults;
}

void SetDefaultLimits(const Limits& limits) {
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.defaults = limits;
}

}  // namespace net
