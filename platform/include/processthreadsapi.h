// Processes: ending the calling process.
#pragma once
#include <windef.h>

extern "C" {
// Ends the process with the code: the modules' static objects are destroyed
// and the C runtime's exit handlers run, as when the modules are detached at
// the end of a process; the parent sees the code's low byte.
PLATFORM_API __attribute__((noreturn)) void WINAPI ExitProcess(UINT uExitCode);
}
