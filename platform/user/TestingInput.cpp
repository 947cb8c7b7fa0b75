// Input as a user gives it, for tests: every hardware event is injected
// (Inject* of the window layer) and the thread's messages are pumped before
// the next one, so that each event is routed against the state the last
// one left (capture, focus, a window that opened).
#include <platform/testing.h>
#include <platform/user/WindowObject.h>

#include <algorithm>

namespace platform::testing {
namespace {

POINT ToScreen(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    return client;
}

POINT ClientMiddle(HWND hwnd) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

void Move(POINT screen) {
    user::InjectMouseMove(screen);
    PumpUntilIdle();
}

void Button(UINT button, bool down, POINT screen) {
    user::InjectMouseButton(button, down, screen);
    PumpUntilIdle();
}

// How a character is typed on the US keyboard: the key and whether Shift
// is held; vk 0 for characters no key gives.
struct Keystroke {
    UINT vk = 0;
    bool shift = false;
};

Keystroke KeystrokeOf(unsigned char c) {
    if (c >= 'a' && c <= 'z') return {static_cast<UINT>(c - 'a' + 'A'), false};
    if (c >= 'A' && c <= 'Z') return {c, true};
    if (c >= '0' && c <= '9') return {c, false};
    static const struct {
        char c;
        UINT vk;
        bool shift;
    } kPunctuation[] = {
        {' ', VK_SPACE, false},     {'\r', VK_RETURN, false},   {'\n', VK_RETURN, false},
        {'\t', VK_TAB, false},      {'\b', VK_BACK, false},     {'\x1b', VK_ESCAPE, false},
        {'-', VK_OEM_MINUS, false}, {'_', VK_OEM_MINUS, true},  {'=', VK_OEM_PLUS, false},
        {'+', VK_OEM_PLUS, true},   {'[', VK_OEM_4, false},     {'{', VK_OEM_4, true},
        {']', VK_OEM_6, false},     {'}', VK_OEM_6, true},      {'\\', VK_OEM_5, false},
        {'|', VK_OEM_5, true},      {';', VK_OEM_1, false},     {':', VK_OEM_1, true},
        {'\'', VK_OEM_7, false},    {'"', VK_OEM_7, true},      {'`', VK_OEM_3, false},
        {'~', VK_OEM_3, true},      {',', VK_OEM_COMMA, false}, {'<', VK_OEM_COMMA, true},
        {'.', VK_OEM_PERIOD, false}, {'>', VK_OEM_PERIOD, true}, {'/', VK_OEM_2, false},
        {'?', VK_OEM_2, true},      {')', '0', true},           {'!', '1', true},
        {'@', '2', true},           {'#', '3', true},           {'$', '4', true},
        {'%', '5', true},           {'^', '6', true},           {'&', '7', true},
        {'*', '8', true},           {'(', '9', true},
    };
    for (const auto& p : kPunctuation) {
        if (static_cast<unsigned char>(p.c) == c) return {p.vk, p.shift};
    }
    return {};
}

}  // namespace

void MoveMouse(HWND hwnd, POINT client) { Move(ToScreen(hwnd, client)); }

void Click(HWND hwnd, UINT button) { Click(hwnd, ClientMiddle(hwnd), button); }

void Click(HWND hwnd, POINT client, UINT button) {
    const POINT screen = ToScreen(hwnd, client);
    Move(screen);
    Button(button, true, screen);
    Button(button, false, screen);
}

void DoubleClick(HWND hwnd, POINT client, UINT button) {
    // Two clicks at one point, well within the double-click time (the
    // pumping between them takes milliseconds).
    const POINT screen = ToScreen(hwnd, client);
    Move(screen);
    Button(button, true, screen);
    Button(button, false, screen);
    Button(button, true, screen);
    Button(button, false, screen);
}

void Drag(HWND hwnd, POINT fromClient, POINT toClient, UINT button) {
    const POINT from = ToScreen(hwnd, fromClient);
    const POINT to = ToScreen(hwnd, toClient);
    Move(from);
    Button(button, true, from);
    // A few steps in between, as a hand moves the pointer; the last one is
    // the target itself.
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i) {
        Move(POINT{from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
    }
    Button(button, false, to);
}

void Wheel(HWND hwnd, POINT client, int delta) {
    const POINT screen = ToScreen(hwnd, client);
    Move(screen);
    user::InjectMouseWheel(delta, false, screen);
    PumpUntilIdle();
}

void KeyDown(UINT vk) {
    // Scan code 0: the layer's keyboard layout supplies it.
    user::InjectKey(vk, true);
    PumpUntilIdle();
}

void KeyUp(UINT vk) {
    user::InjectKey(vk, false);
    PumpUntilIdle();
}

void PressKey(UINT vk, std::vector<UINT> modifiers) {
    for (UINT m : modifiers) KeyDown(m);
    KeyDown(vk);
    KeyUp(vk);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) KeyUp(*it);
}

void TypeText(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // "\r\n" is one press of Enter.
        if (c == '\n' && i > 0 && text[i - 1] == '\r') continue;
        const Keystroke k = KeystrokeOf(static_cast<unsigned char>(c));
        if (k.vk == 0) {
            user::InjectText(std::string(1, c));
            PumpUntilIdle();
            continue;
        }
        // With Caps Lock on, Shift gives the small letters.
        bool shift = k.shift;
        if (k.vk >= 'A' && k.vk <= 'Z' && (GetKeyState(VK_CAPITAL) & 1) != 0) shift = !shift;
        if (shift) {
            PressKey(k.vk, {VK_SHIFT});
        } else {
            PressKey(k.vk);
        }
    }
}

}  // namespace platform::testing
