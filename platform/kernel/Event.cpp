// Events: manual-reset (stay set until reset, release every waiter) and
// auto-reset (release one waiter, then reset themselves).
#include "NamedObjects.h"

#include <winbase.h>

namespace platform::kernel {
namespace {

class EventObject final : public WaitableObject {
public:
    EventObject(bool manualReset, bool initialState) : manualReset_(manualReset), set_(initialState) {}

    bool IsSignalledFor(const ThreadObject&) const override { return set_; }
    bool Acquire(ThreadObject&) override {
        if (!manualReset_) set_ = false;
        return false;
    }

    void Set() {
        set_ = true;
        SignalWaiters();
    }
    void Reset() { set_ = false; }
    // Releases the threads waiting now (one of them for an auto-reset event)
    // and leaves the event reset.
    void Pulse() {
        Set();
        set_ = false;
    }

private:
    const bool manualReset_;
    bool set_;
};

HANDLE CreateEventNamed(BOOL bManualReset, BOOL bInitialState, const ObjectName& name) {
    return CreateNamedHandle<EventObject>(
        name, [&] { return std::make_shared<EventObject>(bManualReset != FALSE, bInitialState != FALSE); });
}

template <class Change>
BOOL ChangeEvent(HANDLE hEvent, Change change) {
    auto event = LookupHandleAs<EventObject>(hEvent);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto lock = LockWaits();
    change(*event);
    return TRUE;
}

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;

extern "C" HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName) {
    return CreateEventNamed(bManualReset, bInitialState, NameFromAnsi(lpName));
}

extern "C" HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName) {
    return CreateEventNamed(bManualReset, bInitialState, NameFromWide(lpName));
}

extern "C" HANDLE WINAPI OpenEventA(DWORD, BOOL, LPCSTR lpName) {
    return OpenNamedHandle<EventObject>(NameFromAnsi(lpName));
}

extern "C" HANDLE WINAPI OpenEventW(DWORD, BOOL, LPCWSTR lpName) {
    return OpenNamedHandle<EventObject>(NameFromWide(lpName));
}

extern "C" BOOL WINAPI SetEvent(HANDLE hEvent) {
    return ChangeEvent(hEvent, [](EventObject& e) { e.Set(); });
}

extern "C" BOOL WINAPI ResetEvent(HANDLE hEvent) {
    return ChangeEvent(hEvent, [](EventObject& e) { e.Reset(); });
}

extern "C" BOOL WINAPI PulseEvent(HANDLE hEvent) {
    return ChangeEvent(hEvent, [](EventObject& e) { e.Pulse(); });
}
