// The table of system libraries that kits provide (internal to the kernel
// library).
#pragma once
#include <platform/export.h>
#include <windef.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::kernel {

enum class SystemLibraryState { kUnknown, kInstalled, kAbsent };

// Whether `name` (a file name, any case, with or without ".dll") is a
// registered system library and whether its service is installed; the
// kit's load address when installed.
SystemLibraryState SystemLibrary(std::string_view name, HINSTANCE* base = nullptr);
// The WIN.INI value an installed system library contributes (exported for
// the profile fuzz target).
PLATFORM_API std::optional<std::string> SystemLibraryWinIniValue(std::string_view section, std::string_view key);

}  // namespace platform::kernel
