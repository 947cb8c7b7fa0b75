// The front end's module: its instance handle and its entry point as an
// extension module of the class library.
#include "KvRichEdit100Module.h"

#include <uisupport/ExtensionModuleEntry.h>

namespace {

// The library becomes an extension module of the class library when it is
// loaded and joins the resource chain, so that its resources and run-time
// classes are found from the program.  It leaves again when it is unloaded.
const CExtensionModuleEntry entry(CExtensionModuleEntry::joinResourceChain);

}  // namespace

HINSTANCE CKvRichEdit100Module::GetInstanceHandle() { return entry.GetInstanceHandle(); }
