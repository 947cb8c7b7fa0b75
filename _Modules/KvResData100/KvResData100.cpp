// The shared-services library's module: its instance handle and its entry
// point as an extension module of the class library.
#include "KvResData100.h"

#include <uisupport/ExtensionModuleEntry.h>

namespace {

// When the library is loaded it becomes an extension module of the class
// library and joins the resource and class chain, so that its dialogs,
// strings and images are found by the program's look-ups.  It ends the
// extension module when it is unloaded.
const CExtensionModuleEntry entry(CExtensionModuleEntry::joinResourceChain);

}  // namespace

HINSTANCE CKvResData100::GetInstanceHandle() { return entry.GetInstanceHandle(); }
