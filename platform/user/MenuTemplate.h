// Reading menu templates (private to the menu code).
#pragma once
#include <windows.h>

#include <cstddef>

namespace platform::user::menu {

// The most LoadMenuIndirect reads of a template whose size it is not told.
constexpr std::size_t kMaxTemplateBytes = 64 * 1024;

// A menu (with its submenus) from a classic or extended template of
// `size` bytes; null with ERROR_INVALID_PARAMETER when the template is
// damaged or runs past its end (nothing is read beyond `size`).
HMENU LoadMenuFromBytes(const void* data, std::size_t size);

}  // namespace platform::user::menu
