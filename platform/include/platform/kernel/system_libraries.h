// Libraries of the platform that the layer itself provides under their
// Windows file names (our extension).  A kit registers its library, e.g.
// "MAPI32.DLL", with a test of whether the service behind it is installed
// on this machine.  While it is installed, LoadLibrary of that name loads
// the kit, SearchPath finds it, and WIN.INI answers the entry that installing
// the service would have written there; while it is not, all three answer as
// on a machine without it.
#pragma once
#include <windef.h>

extern "C" {
// `anchor` is an address inside the kit.  `winIniSection`, `winIniKey` and
// `winIniValue` may be null when the service writes nothing to WIN.INI.  A
// WIN.INI entry the user wrote himself wins over the registered value.
PLATFORM_API void PlatformRegisterSystemLibrary(const void* anchor, const char* fileName, BOOL (*isInstalled)(void),
                                                const char* winIniSection, const char* winIniKey,
                                                const char* winIniValue);
PLATFORM_API void PlatformUnregisterSystemLibrary(const void* anchor);
}
