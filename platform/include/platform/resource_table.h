// The table of compiled resources that the resource compiler generates for a
// module and that the module registers under its instance handle when it is
// loaded (our extension).
#pragma once
#include <cstddef>
#include <windef.h>

// A type or name is either a number (`name` null, `id` set) or a string
// (`name` set, stored in upper case since resource names compare without
// case).
struct PlatformResource {
    const char* typeName;
    WORD typeId;
    const char* name;
    WORD nameId;
    WORD language;
    const unsigned char* data;
    DWORD size;
};

extern "C" {
// Registers `count` resources for the module that contains `anchor`.  The
// table and its data stay valid while the module is loaded.
PLATFORM_API void PlatformRegisterResources(const void* anchor, const PlatformResource* table, size_t count);
// Forgets the resources of the module that contains `anchor`.
PLATFORM_API void PlatformUnregisterResources(const void* anchor);
}
