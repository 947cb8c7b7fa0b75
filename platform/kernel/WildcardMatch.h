// File-name patterns as FindFirstFile reads them.  Internal to the kernel
// library.
#pragma once
#include <string_view>

namespace platform::kernel {

// Whether `name` matches `pattern`, both already folded for comparison
// without regard to case (FoldName).  '*' matches any run of characters and
// '?' one character; the platform's older rules hold as well: "*." and a
// trailing "." match names without an extension, "*.*" and a trailing ".*"
// match names with or without one, '*' before a '.' stops at the name's last
// dot, and '?' before a dot or at the end also matches nothing.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view name);

// Whether a pattern holds '*' or '?'.
bool HasWildcards(std::u16string_view pattern);

}  // namespace platform::kernel
