// Keyboard input as the hardware gives it: InjectKey and InjectText turn
// key presses into WM_KEYDOWN/WM_KEYUP (WM_SYSKEYDOWN/WM_SYSKEYUP with Alt
// held, for F10, and when no window has the focus: then to the active
// window) and text into WM_CHAR, queued for the focus window's thread.
// A focus inside a disabled window takes none of it.
#include "HookChain.h"
#include "InputState.h"
#include "KeyState.h"
#include "KeyboardLayout.h"

#include <platform/user/WindowObject.h>

namespace platform::user {
namespace {

UINT GenericKey(UINT vk) {
    switch (vk) {
        case VK_LSHIFT:
        case VK_RSHIFT: return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL: return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU: return VK_MENU;
        default: return vk;
    }
}

}  // namespace

void InjectKey(UINT vk, bool down, UINT scanCode, bool extended, bool textFollows) {
    if (vk == 0 && scanCode != 0) vk = keyboard::VirtualKeyOf(scanCode & 0xFF, extended, true);
    if (vk == 0 || vk > 0xFE) return;
    // The hardware state knows left and right modifier keys apart.
    UINT specific = vk;
    if (vk == VK_SHIFT) specific = (scanCode & 0xFF) == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    if (vk == VK_CONTROL) specific = extended ? VK_RCONTROL : VK_LCONTROL;
    if (vk == VK_MENU) specific = extended ? VK_RMENU : VK_LMENU;
    const UINT messageKey = GenericKey(specific);
    if (specific == VK_RCONTROL || specific == VK_RMENU) extended = true;
    if (scanCode == 0) {
        bool layoutExtended = false;
        scanCode = keyboard::ScanCodeOf(specific, &layoutExtended);
        extended = extended || layoutExtended;
    }

    const bool wasDown = keys::AsyncDown(specific);
    const bool altBefore = keys::AsyncDown(VK_MENU);
    auto changes = keys::HardwareKey(specific, down);
    const bool altAfter = keys::AsyncDown(VK_MENU);
    // A press with Alt down, or a release while Alt was down (the release
    // of Alt itself included), is a system key; the context code tells
    // whether Alt is down after the event.
    const bool alt = down ? altAfter : altBefore;
    const bool ctrl = keys::AsyncDown(VK_CONTROL);

    const input::FocusState state = input::Current();
    HWND target = state.focus;
    const bool noFocus = target == nullptr;
    if (noFocus) target = state.active;
    const DWORD thread = input::ThreadOf(target);
    if (thread == 0) return;
    if (!input::TakesInput(target)) {
        // Inside a disabled window (the owner of a modal dialog): the key
        // goes nowhere, though the key state still follows the hardware.
        keys::QueueChanges(thread, MSG{}, std::move(changes));
        return;
    }

    // Alt with Ctrl is not a system key (Ctrl+Alt combinations reach the
    // application as ordinary keys).
    const bool system = (alt && !ctrl) || messageKey == VK_F10 || noFocus;
    DWORD flags = 1u | ((scanCode & 0xFF) << 16);
    if (extended) flags |= 1u << 24;
    if (system && altAfter) flags |= 1u << 29;
    if (!down || wasDown) flags |= 1u << 30;
    if (!down) flags |= 1u << 31;

    MSG msg{};
    msg.hwnd = target;
    msg.message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    msg.wParam = messageKey;
    msg.lParam = static_cast<LPARAM>(static_cast<LONG>(flags));
    msg.time = input::InputTime();
    msg.pt = input::CursorPosition();

    if (HooksInstalledFor(thread, WH_KEYBOARD) &&
        CallHookChainOf(thread, WH_KEYBOARD, HC_ACTION, messageKey, msg.lParam) != 0) {
        // Discarded: the thread's key state still follows the hardware.
        if (HooksInstalledFor(thread, WH_CBT))
            CallHookChainOf(thread, WH_CBT, HCBT_KEYSKIPPED, messageKey, msg.lParam);
        keys::QueueChanges(thread, MSG{}, std::move(changes));
        return;
    }
    keys::QueueChanges(thread, msg, std::move(changes));
    if (textFollows && down) keys::MarkTextFollows(thread, msg);
    QueueInputMessage(msg);
}

void InjectText(const std::string& text) {
    const HWND target = input::Current().focus;
    if (input::ThreadOf(target) == 0 || !input::TakesInput(target)) return;
    for (char c : text) {
        const SHORT key = VkKeyScanA(c);
        const UINT scan = key == -1 ? 0 : keyboard::ScanCodeOf(key & 0xFF);
        MSG msg{};
        msg.hwnd = target;
        msg.message = WM_CHAR;
        msg.wParam = static_cast<unsigned char>(c);
        msg.lParam = static_cast<LPARAM>(1u | (scan << 16));
        msg.time = input::InputTime();
        msg.pt = input::CursorPosition();
        QueueInputMessage(msg);
    }
}

}  // namespace platform::user
