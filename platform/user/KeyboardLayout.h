// The US keyboard layout: virtual keys, scan codes and the Windows-1252
// characters the keys give.  Internal to the window layer.
#pragma once
#include <windows.h>

namespace platform::user::keyboard {

// The scan code of a virtual key and whether the key is an extended one
// (the E0 prefix: arrows, the navigation block, right Ctrl and Alt, ...);
// 0 when the layout has no key for it.  VK_SHIFT, VK_CONTROL and VK_MENU
// give their left keys.
UINT ScanCodeOf(UINT vk, bool* extended = nullptr);
// The virtual key of a scan code.  `distinguish` gives VK_LSHIFT/VK_RSHIFT,
// VK_LCONTROL/VK_RCONTROL and VK_LMENU/VK_RMENU in place of the generic keys.
UINT VirtualKeyOf(UINT scan, bool extended, bool distinguish);
// The character a key gives with the modifiers of `keyState` (256 entries,
// 0x80 down, 0x01 toggled), or -1 for none.
int CharacterOf(UINT vk, const BYTE* keyState);

}  // namespace platform::user::keyboard
