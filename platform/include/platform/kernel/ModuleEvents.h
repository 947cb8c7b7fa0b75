// Notice of modules that unload, for the platform's own libraries (internal).
//
// The resource library forgets a module's resources when it goes.  A listener
// is called once for each module that unregisters, after the module's name
// has been forgotten and before its code is unmapped, with the module's
// instance handle.  A library that adds a listener removes it before it
// unloads itself.
#pragma once
#include <windef.h>

namespace platform::kernel {

using ModuleUnloadListener = void (*)(HINSTANCE module);

PLATFORM_API void AddModuleUnloadListener(ModuleUnloadListener listener);
PLATFORM_API void RemoveModuleUnloadListener(ModuleUnloadListener listener);

}  // namespace platform::kernel
