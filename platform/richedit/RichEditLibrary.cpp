// The library is the platform's "RICHED20.DLL": loading it by that name
// (as the class library's AfxInitRichEdit2 does) loads this library, whose
// static registrars register the "RichEdit20A" class.
#include <platform/kernel/system_libraries.h>

namespace platform::richedit {
namespace {

BOOL AlwaysInstalled() { return TRUE; }

struct Registration {
    Registration() { PlatformRegisterSystemLibrary(this, "RICHED20.DLL", AlwaysInstalled, nullptr, nullptr, nullptr); }
    ~Registration() { PlatformUnregisterSystemLibrary(this); }
} g_registration;

}  // namespace
}  // namespace platform::richedit
