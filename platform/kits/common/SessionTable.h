// The sessions of a kit by their 16-bit ids, shared by the kit's calls on
// any thread.  A session is held by shared pointer, so that a call that
// found it finishes safely while another thread closes it.  Header only: the
// spelling and the thesaurus kits each keep one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace platform::kits {

template <typename Session>
class SessionTable {
public:
    // Ids run from `firstId` up and start again there after the largest.
    SessionTable(int16_t firstId, size_t maxSessions) : first_(firstId), next_(firstId), max_(maxSessions) {}

    // A new session's id, or -1 when the table is full.
    int16_t Open() {
        std::lock_guard lock(mutex_);
        if (sessions_.size() >= max_) return -1;
        while (sessions_.count(next_)) next_ = After(next_);
        int16_t id = next_;
        sessions_.emplace(id, std::make_shared<Session>());
        next_ = After(id);
        return id;
    }

    std::shared_ptr<Session> Find(int16_t id) {
        std::lock_guard lock(mutex_);
        auto it = sessions_.find(id);
        return it == sessions_.end() ? nullptr : it->second;
    }

    // Takes a session out of the table and runs `release` (Session&) under
    // the session's own mutex, once a call still running on another thread
    // has finished; false for an unknown id.
    template <typename Release>
    bool Close(int16_t id, Release release) {
        std::shared_ptr<Session> session;
        {
            std::lock_guard lock(mutex_);
            auto it = sessions_.find(id);
            if (it == sessions_.end()) return false;
            session = std::move(it->second);
            sessions_.erase(it);
        }
        std::lock_guard lock(session->mutex);
        release(*session);
        return true;
    }

private:
    int16_t After(int16_t id) const { return id == INT16_MAX ? first_ : static_cast<int16_t>(id + 1); }

    std::mutex mutex_;
    std::map<int16_t, std::shared_ptr<Session>> sessions_;
    int16_t first_;
    int16_t next_;
    size_t max_;
};

}  // namespace platform::kits
