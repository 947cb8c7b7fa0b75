// The C runtime's thread functions, over CreateThread.
#include "ThreadObject.h"

#include <process.h>

#include <cerrno>

using namespace platform::kernel;

namespace {

int ErrnoFromLastError() {
    switch (GetLastError()) {
    case ERROR_INVALID_PARAMETER: return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY: return EAGAIN;
    default: return EAGAIN;
    }
}

// Adapts a _beginthread function, which returns nothing, to a thread routine.
struct PlainStart {
    void (*start)(void*);
    void* argument;
};

DWORD WINAPI RunPlainStart(LPVOID parameter) {
    PlainStart plain = *static_cast<PlainStart*>(parameter);
    delete static_cast<PlainStart*>(parameter);
    plain.start(plain.argument);
    return 0;
}

}  // namespace

extern "C" uintptr_t _beginthreadex(void*, unsigned stack_size, unsigned(__stdcall* start_address)(void*),
                                    void* arglist, unsigned initflag, unsigned* thrdaddr) {
    // unsigned and DWORD are the same 32-bit type, so the routine is one.
    LPTHREAD_START_ROUTINE start = start_address;
    auto thread = StartThread(stack_size, start, arglist, (initflag & CREATE_SUSPENDED) != 0);
    if (!thread) {
        errno = ErrnoFromLastError();
        return 0;
    }
    if (thrdaddr) *thrdaddr = thread->Id();
    return reinterpret_cast<uintptr_t>(InsertHandle(thread));
}

extern "C" void _endthreadex(unsigned retval) { ExitThread(retval); }

extern "C" uintptr_t _beginthread(void(__cdecl* start_address)(void*), unsigned stack_size, void* arglist) {
    if (!start_address) {
        errno = EINVAL;
        return static_cast<uintptr_t>(-1);
    }
    // Started suspended so that its self-closing handle is in place before it
    // can end.
    auto* plain = new PlainStart{start_address, arglist};
    auto thread = StartThread(stack_size, RunPlainStart, plain, true);
    if (!thread) {
        delete plain;
        errno = ErrnoFromLastError();
        return static_cast<uintptr_t>(-1);
    }
    HANDLE handle = InsertHandle(thread);
    thread->selfClosingHandle = handle;
    ResumeThread(handle);
    return reinterpret_cast<uintptr_t>(handle);
}

extern "C" void _endthread() { ExitThread(0); }
