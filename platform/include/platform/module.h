// How modules make themselves known to the platform layer (our extension).
//
// A module's instance handle is its load address, as on Windows.  Every
// shared library and program built with cvdesk_module() registers itself
// while it is loaded, under the name the program uses for it ("KvImg" and
// "KvImg.dll" both find it).
#pragma once
#include <windef.h>

extern "C" {
// Registers the module that contains `anchor` under `name`.
PLATFORM_API void PlatformRegisterModule(const void* anchor, const char* name);
// Forgets the module that contains `anchor`; its resources go with it.
PLATFORM_API void PlatformUnregisterModule(const void* anchor);
// The instance handle of the loaded module that contains `address`, or NULL.
PLATFORM_API HINSTANCE PlatformModuleFromAddress(const void* address);
}
