// Rules for key and value names: the limits the registry enforces, the
// case-insensitive comparison and the splitting of a "a\b\c" key path.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include <winreg.h>

namespace platform::registry {

// A key name component holds at most 255 characters, a value name 16383.
inline constexpr size_t kMaxKeyNameChars = 255;
inline constexpr size_t kMaxValueNameChars = 16383;
// Keys nest at most 512 levels below a root.
inline constexpr size_t kMaxKeyDepth = 512;
// The largest value data kept, the limit of the registry's standard format.
inline constexpr size_t kMaxValueDataBytes = 1024 * 1024;

// The upper-case form of a UTF-16 unit used for comparing names: ASCII and
// the letters of Windows-1252 fold; everything else compares as it is.
char16_t FoldChar(char16_t c);
// The folded form of a whole name, the key under which names are indexed.
std::u16string FoldName(std::u16string_view name);
bool NamesEqual(std::u16string_view a, std::u16string_view b);

// Splits a subkey path into its components.  Trailing backslashes are
// ignored; a leading backslash or an empty component in the middle gives
// ERROR_BAD_PATHNAME, an over-long component ERROR_INVALID_PARAMETER.
LONG SplitKeyPath(std::u16string_view path, std::vector<std::u16string>& components);

}  // namespace platform::registry
