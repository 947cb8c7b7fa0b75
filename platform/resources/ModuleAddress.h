// Instance handles of loaded modules, found from addresses: a module's handle
// is its load address.  Internal to the resources library.
#pragma once
#include <string>
#include <windef.h>

namespace platform::resources {

// The handle of the loaded module containing `address`, or NULL.
HMODULE ModuleContaining(const void* address);
// The handle of the program's own module (what a NULL HMODULE means).
HMODULE ProgramModule();
// `module`, or the program's module when it is NULL.
inline HMODULE ResolveModule(HMODULE module) { return module ? module : ProgramModule(); }
// True when `module` is the load address of a loaded module.
bool IsLoadedModule(HMODULE module);
// The file the module was loaded from, as the loader knows it; for the
// program, the executable's real path.
std::string ModuleFileName(HMODULE module);

}  // namespace platform::resources
