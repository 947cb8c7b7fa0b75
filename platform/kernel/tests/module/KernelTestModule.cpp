// A module for the module tests: one exported function.  The module
// registers itself as "KernelTestModule" when it loads (cvdesk_module), so the
// tests see its name come and go with LoadLibrary and FreeLibrary.
#include <platform/export.h>

extern "C" PLATFORM_EXPORT int KernelTestModuleAnswer() { return 42; }
