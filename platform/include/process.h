// The C runtime's thread functions.
#pragma once
#include <winbase.h>

extern "C" {
// Starts a thread as CreateThread does; returns its handle, which the caller
// closes, or 0 with errno set.
PLATFORM_API uintptr_t _beginthreadex(void* security, unsigned stack_size,
                                      unsigned(__stdcall* start_address)(void*), void* arglist,
                                      unsigned initflag, unsigned* thrdaddr);
PLATFORM_API __attribute__((noreturn)) void _endthreadex(unsigned retval);
// Starts a thread whose handle closes itself when the thread ends; returns
// the handle, or (uintptr_t)-1 with errno set.
PLATFORM_API uintptr_t _beginthread(void(__cdecl* start_address)(void*), unsigned stack_size, void* arglist);
PLATFORM_API __attribute__((noreturn)) void _endthread();
}
