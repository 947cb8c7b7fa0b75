// The table of 32-bit numbers for live objects.
#include <platform/handle32.h>

#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace platform {
namespace {

constexpr uint32_t kNumberMask = 0x7FFFFFFFu;  // numbers stay positive as signed values

// A one-to-one scramble of the 31-bit counter values: each step (a multiply
// by an odd constant, a shift-xor within 31 bits) can be undone, so distinct
// counters give distinct numbers, and neighbouring counters give numbers far
// apart.
uint32_t Scramble(uint32_t x) {
    x = (x * 0x2C1B3C6Du) & kNumberMask;
    x ^= x >> 12;
    x = (x * 0x297A2D39u) & kNumberMask;
    x ^= x >> 15;
    x = (x * 0x3B9AC9E5u) & kNumberMask;
    x ^= x >> 13;
    return x;
}

struct Entry {
    const Handle32Kind* kind;
    void* object;
};

class Handle32Table {
public:
    uint32_t Register(const Handle32Kind& kind, const void* object) {
        if (!object) return 0;
        std::lock_guard lock(mutex_);
        return RegisterLocked(kind, object);
    }

    uint32_t Find(const Handle32Kind& kind, const void* object) {
        std::lock_guard lock(mutex_);
        auto it = numbers_.find(std::make_pair(&kind, object));
        return it == numbers_.end() ? 0 : it->second;
    }

    void* Lookup(const Handle32Kind& kind, uint32_t number) {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(number);
        if (it == entries_.end() || it->second.kind != &kind) return nullptr;
        return it->second.object;
    }

    bool Forget(const Handle32Kind& kind, const void* object) {
        std::lock_guard lock(mutex_);
        leases_.erase(std::make_pair(&kind, object));
        return ForgetLocked(kind, object);
    }

    // A lease registers the record and counts; the last lease to end
    // forgets it.
    uint32_t Lend(const Handle32Kind& kind, const void* object) {
        if (!object) return 0;
        std::lock_guard lock(mutex_);
        const uint32_t number = RegisterLocked(kind, object);
        ++leases_[std::make_pair(&kind, object)];
        return number;
    }

    // A lease whose number was forgotten meanwhile (and perhaps given out
    // anew) leaves the table alone.
    void EndLease(const Handle32Kind& kind, const void* object, uint32_t number) {
        std::lock_guard lock(mutex_);
        const auto key = std::make_pair(&kind, object);
        auto own = numbers_.find(key);
        if (own == numbers_.end() || own->second != number) return;
        auto it = leases_.find(key);
        if (it == leases_.end()) return;
        if (--it->second > 0) return;
        leases_.erase(it);
        ForgetLocked(kind, object);
    }

private:
    uint32_t RegisterLocked(const Handle32Kind& kind, const void* object) {
        auto key = std::make_pair(&kind, object);
        if (auto it = numbers_.find(key); it != numbers_.end()) return it->second;
        uint32_t number = NextFreeNumber();
        entries_.emplace(number, Entry{&kind, const_cast<void*>(object)});
        numbers_.emplace(key, number);
        return number;
    }

    bool ForgetLocked(const Handle32Kind& kind, const void* object) {
        auto it = numbers_.find(std::make_pair(&kind, object));
        if (it == numbers_.end()) return false;
        entries_.erase(it->second);
        numbers_.erase(it);
        return true;
    }

    // The counter runs through 1 .. 2^31 - 1; a scrambled value of 0 or one
    // still in use (only possible after the counter wrapped) is passed over.
    uint32_t NextFreeNumber() {
        for (;;) {
            counter_ = (counter_ + 1) & kNumberMask;
            uint32_t number = Scramble(counter_);
            if (number != 0 && !entries_.count(number)) return number;
        }
    }

    std::mutex mutex_;
    std::unordered_map<uint32_t, Entry> entries_;
    std::map<std::pair<const Handle32Kind*, const void*>, uint32_t> numbers_;
    std::map<std::pair<const Handle32Kind*, const void*>, int> leases_;
    uint32_t counter_ = 0;
};

Handle32Table& TheTable() {
    static Handle32Table* table = new Handle32Table;  // outlives every static destructor
    return *table;
}

}  // namespace

uint32_t Handle32Register(const Handle32Kind& kind, const void* object) { return TheTable().Register(kind, object); }

uint32_t Handle32Find(const Handle32Kind& kind, const void* object) { return TheTable().Find(kind, object); }

void* Handle32Lookup(const Handle32Kind& kind, uint32_t number) { return TheTable().Lookup(kind, number); }

bool Handle32Forget(const Handle32Kind& kind, const void* object) { return TheTable().Forget(kind, object); }

const Handle32Kind& Handle32LentRecords() {
    static const Handle32Kind kind{"lent record"};
    return kind;
}

Handle32Lease::Handle32Lease(const void* record)
    : record_(record), number_(TheTable().Lend(Handle32LentRecords(), record)) {}

Handle32Lease::~Handle32Lease() {
    if (number_) TheTable().EndLease(Handle32LentRecords(), record_, number_);
}

}  // namespace platform
