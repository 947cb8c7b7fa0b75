// Ending the process.
#include <processthreadsapi.h>

#include <cstdlib>

// std::exit destroys the static objects of every loaded module and runs the
// exit handlers, which is what detaching the modules does at the end of a
// process on the platform; standard streams are flushed on the way.
extern "C" void WINAPI ExitProcess(UINT uExitCode) { std::exit(static_cast<int>(uExitCode)); }
