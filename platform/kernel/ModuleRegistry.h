// The registry of modules by name and what the loader says of loaded objects
// (internal to the kernel library).
#pragma once
#include <windef.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::kernel {

// A name reduced for comparison: its last path component in lower case,
// without a ".dll", ".exe", ".ocx", ".drv" or ".so" (".so.N") ending.
std::string ModuleStem(std::string_view name);

// Whether the reduced name asked for names a module with this registered or
// file stem; "KvImg" and "libKvImg" match each other.
bool StemsMatch(const std::string& asked, const std::string& stem);

// The registered module whose name matches `asked` (a stem), if any.
std::optional<HINSTANCE> FindRegisteredModule(const std::string& asked);
// The registered modules' handles, newest first.
std::vector<HINSTANCE> RegisteredModules();

// The load address of the object that contains `address`, or null.
HINSTANCE BaseOfAddress(const void* address);
// The program's load address.
HINSTANCE ProgramBase();
// The absolute host path of the module loaded at `base`; std::nullopt when
// nothing is loaded there.
std::optional<std::string> ModulePath(HINSTANCE base);
// Every loaded object: its load address and host path.
std::vector<std::pair<HINSTANCE, std::string>> LoadedObjects();

}  // namespace platform::kernel
