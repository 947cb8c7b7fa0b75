// Keyboard input: the key messages and their lParam bits, the key state
// tables, TranslateMessage's characters and the layout functions.
#include "InputTestSupport.h"

namespace input_test {
namespace {

using platform::user::InjectKey;

class Keyboard : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        w_ = Make(RECT{0, 0, 100, 100});
        ASSERT_TRUE(w_);
        SetFocus(w_);
        Pump();
        Clear();
    }
    // The key messages the window received.
    std::vector<Logged> Keys() const {
        std::vector<Logged> out;
        for (const Logged& l : Log())
            if (l.hwnd == w_ && l.message >= WM_KEYDOWN && l.message <= WM_SYSDEADCHAR && l.message != WM_CHAR &&
                l.message != WM_SYSCHAR)
                out.push_back(l);
        return out;
    }
    HWND w_ = nullptr;
};

TEST_F(Keyboard, KeyMessagesCarryTheDocumentedBits) {
    const struct {
        UINT vk;
        bool down;
        bool extended;
        UINT message;
        WPARAM wParam;
        DWORD lParam;
    } steps[] = {
        {'A', true, false, WM_KEYDOWN, 'A', 0x001E0001},
        {'A', true, false, WM_KEYDOWN, 'A', 0x401E0001},  // auto-repeat: previous state down
        {'A', false, false, WM_KEYUP, 'A', 0xC01E0001},
        {VK_MENU, true, false, WM_SYSKEYDOWN, VK_MENU, 0x20380001},
        {'F', true, false, WM_SYSKEYDOWN, 'F', 0x20210001},  // with Alt held
        {'F', false, false, WM_SYSKEYUP, 'F', 0xE0210001},
        {VK_MENU, false, false, WM_SYSKEYUP, VK_MENU, 0xC0380001},
        {VK_F10, true, false, WM_SYSKEYDOWN, VK_F10, 0x00440001},
        {VK_F10, false, false, WM_SYSKEYUP, VK_F10, 0xC0440001},
        {VK_CONTROL, true, true, WM_KEYDOWN, VK_CONTROL, 0x011D0001},  // right Ctrl
        {VK_MENU, true, false, WM_KEYDOWN, VK_MENU, 0x00380001},        // Ctrl+Alt: not a system key
        {VK_MENU, false, false, WM_KEYUP, VK_MENU, 0xC0380001},
        {VK_CONTROL, false, true, WM_KEYUP, VK_CONTROL, 0xC11D0001},
        {VK_LEFT, true, false, WM_KEYDOWN, VK_LEFT, 0x014B0001},  // extended by the layout
        {VK_LEFT, false, false, WM_KEYUP, VK_LEFT, 0xC14B0001},
        {VK_LSHIFT, true, false, WM_KEYDOWN, VK_SHIFT, 0x002A0001},  // messages carry the generic key
        {VK_LSHIFT, false, false, WM_KEYUP, VK_SHIFT, 0xC02A0001},
    };
    for (const auto& s : steps) {
        Clear();
        InjectKey(s.vk, s.down, 0, s.extended);
        Pump();
        const auto keys = Keys();
        ASSERT_EQ(keys.size(), 1u) << s.vk;
        EXPECT_EQ(keys[0].message, s.message) << s.vk;
        EXPECT_EQ(keys[0].wParam, s.wParam) << s.vk;
        EXPECT_EQ(static_cast<DWORD>(keys[0].lParam), s.lParam) << std::hex << s.vk << " " << keys[0].lParam;
    }
}

TEST_F(Keyboard, WithoutFocusKeysGoToTheActiveWindowAsSystemKeys) {
    SetFocus(nullptr);
    Clear();
    platform::testing::PressKey('Q');
    const auto keys = Keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].message, static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_EQ(static_cast<DWORD>(keys[0].lParam) & (1u << 29), 0u);  // context code 0: no Alt
    EXPECT_EQ(keys[1].message, static_cast<UINT>(WM_SYSKEYUP));
}

TEST_F(Keyboard, KeyStateFollowsTheMessagesReadAsyncStateTheHardware) {
    SHORT shiftInHandler = 0;
    OnMessage() = [&](HWND, UINT m, WPARAM w, LPARAM) {
        if (m == WM_KEYDOWN && w == 'B') shiftInHandler = GetKeyState(VK_SHIFT);
    };
    InjectKey(VK_SHIFT, true);
    InjectKey('B', true);
    InjectKey(VK_SHIFT, false);  // released before the thread read 'B'
    EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
    Pump();
    EXPECT_TRUE(shiftInHandler & 0x8000);  // as it was when 'B' went down
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    InjectKey('B', false);
    Pump();

    // Left and right keys, and the generic one, in the async state.
    InjectKey(VK_CONTROL, true, 0, true);
    EXPECT_TRUE(GetAsyncKeyState(VK_RCONTROL) & 0x8000);
    EXPECT_FALSE(GetAsyncKeyState(VK_LCONTROL) & 0x8000);
    EXPECT_TRUE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
    InjectKey(VK_CONTROL, false, 0, true);
    EXPECT_FALSE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
    Pump();

    // Caps Lock toggles; the table shows it in the low bit.
    const bool capsBefore = GetKeyState(VK_CAPITAL) & 1;
    platform::testing::PressKey(VK_CAPITAL);
    EXPECT_NE(static_cast<bool>(GetKeyState(VK_CAPITAL) & 1), capsBefore);
    BYTE table[256];
    ASSERT_TRUE(GetKeyboardState(table));
    EXPECT_EQ((table[VK_CAPITAL] & 1) != 0, !capsBefore);
    platform::testing::PressKey(VK_CAPITAL);
    EXPECT_EQ(static_cast<bool>(GetKeyState(VK_CAPITAL) & 1), capsBefore);

    // SetKeyboardState changes the thread's table only.
    ASSERT_TRUE(GetKeyboardState(table));
    table[static_cast<BYTE>('Z')] = 0x80;
    ASSERT_TRUE(SetKeyboardState(table));
    EXPECT_TRUE(GetKeyState('Z') & 0x8000);
    EXPECT_FALSE(GetAsyncKeyState('Z') & 0x8000);
    table[static_cast<BYTE>('Z')] = 0;
    SetKeyboardState(table);
}

TEST_F(Keyboard, TranslateMessageMakesTheLayoutsCharacters) {
    const struct {
        UINT vk;
        std::vector<UINT> modifiers;
        UINT message;  // 0: no character
        int ch;
    } cases[] = {
        {'A', {}, WM_CHAR, 'a'},
        {'A', {VK_SHIFT}, WM_CHAR, 'A'},
        {'A', {VK_CONTROL}, WM_CHAR, 0x01},
        {'Z', {VK_CONTROL}, WM_CHAR, 0x1A},
        {'1', {VK_SHIFT}, WM_CHAR, '!'},
        {VK_OEM_2, {VK_SHIFT}, WM_CHAR, '?'},
        {VK_OEM_4, {VK_CONTROL}, WM_CHAR, 0x1B},
        {VK_RETURN, {}, WM_CHAR, '\r'},
        {VK_RETURN, {VK_CONTROL}, WM_CHAR, '\n'},
        {VK_BACK, {}, WM_CHAR, 0x08},
        {VK_SPACE, {}, WM_CHAR, ' '},
        {VK_NUMPAD5, {}, WM_CHAR, '5'},
        {VK_MULTIPLY, {}, WM_CHAR, '*'},
        {'F', {VK_MENU}, WM_SYSCHAR, 'f'},
        {'A', {VK_CONTROL, VK_MENU}, 0, 0},  // no AltGr characters on the US layout
        {VK_LEFT, {}, 0, 0},
        {VK_F1, {}, 0, 0},
    };
    for (const auto& c : cases) {
        Clear();
        platform::testing::PressKey(c.vk, c.modifiers);
        std::vector<const Logged*> chars;
        for (const Logged& l : Log())
            if (l.hwnd == w_ && (l.message == WM_CHAR || l.message == WM_SYSCHAR || l.message == WM_DEADCHAR))
                chars.push_back(&l);
        if (c.message == 0) {
            EXPECT_TRUE(chars.empty()) << c.vk;
            continue;
        }
        ASSERT_EQ(chars.size(), 1u) << c.vk;
        EXPECT_EQ(chars[0]->message, c.message) << c.vk;
        EXPECT_EQ(chars[0]->wParam, static_cast<WPARAM>(c.ch)) << c.vk;
    }
    // Caps Lock makes letters capital, and Shift small again.
    platform::testing::PressKey(VK_CAPITAL);
    const bool capsOn = GetKeyState(VK_CAPITAL) & 1;
    Clear();
    platform::testing::PressKey('Q');
    platform::testing::PressKey('Q', {VK_SHIFT});
    platform::testing::PressKey('1');
    std::string typed;
    for (const Logged& l : Log())
        if (l.message == WM_CHAR) typed += static_cast<char>(l.wParam);
    platform::testing::PressKey(VK_CAPITAL);
    EXPECT_EQ(typed, capsOn ? "Qq1" : "qQ1");

    EXPECT_FALSE(TranslateMessage(nullptr));
    MSG other{w_, WM_MOUSEMOVE, 0, 0, 0, {}};
    EXPECT_FALSE(TranslateMessage(&other));
}

TEST_F(Keyboard, TextInputArrivesAsCharacters) {
    platform::user::InjectText("h\xE9!");
    Pump();
    std::string got;
    for (const Logged& l : Log())
        if (l.hwnd == w_ && l.message == WM_CHAR) got += static_cast<char>(l.wParam);
    EXPECT_EQ(got, "h\xE9!");
}

TEST(KeyboardLayout, MapsKeysScanCodesAndCharacters) {
    const struct {
        UINT code;
        UINT type;
        UINT expected;
    } maps[] = {
        {'A', MAPVK_VK_TO_VSC, 0x1E},
        {VK_SHIFT, MAPVK_VK_TO_VSC, 0x2A},
        {VK_RSHIFT, MAPVK_VK_TO_VSC, 0x36},
        {VK_LEFT, MAPVK_VK_TO_VSC, 0x4B},
        {VK_LEFT, MAPVK_VK_TO_VSC_EX, 0xE04B},
        {VK_RCONTROL, MAPVK_VK_TO_VSC_EX, 0xE01D},
        {0x1E, MAPVK_VSC_TO_VK, 'A'},
        {0x36, MAPVK_VSC_TO_VK, VK_SHIFT},
        {0x36, MAPVK_VSC_TO_VK_EX, VK_RSHIFT},
        {0xE01D, MAPVK_VSC_TO_VK_EX, VK_RCONTROL},
        {'A', MAPVK_VK_TO_CHAR, 'A'},
        {VK_OEM_COMMA, MAPVK_VK_TO_CHAR, ','},
        {VK_F5, MAPVK_VK_TO_CHAR, 0},
        {0x7F, MAPVK_VSC_TO_VK, 0},
    };
    for (const auto& m : maps) EXPECT_EQ(MapVirtualKeyA(m.code, m.type), m.expected) << m.code << "/" << m.type;

    const struct {
        char ch;
        SHORT expected;
    } scans[] = {
        {'a', 'A'}, {'A', 0x100 | 'A'}, {'!', 0x100 | '1'}, {'/', VK_OEM_2}, {' ', VK_SPACE},
        {'\r', VK_RETURN}, {'\x01', 0x200 | 'A'}, {'\xE9', -1},
    };
    for (const auto& s : scans) EXPECT_EQ(VkKeyScanA(s.ch), s.expected) << static_cast<int>(s.ch);

    BYTE state[256] = {};
    WORD ch = 0;
    EXPECT_EQ(ToAscii('A', 0x1E, state, &ch, 0), 1);
    EXPECT_EQ(ch, 'a');
    EXPECT_EQ(ToAscii('A', 0x801E, state, &ch, 0), 0);  // key up
    EXPECT_EQ(ToAscii(VK_F1, 0x3B, state, &ch, 0), 0);

    const struct {
        LONG lParam;
        const char* name;
    } names[] = {
        {0x1E << 16, "A"},
        {0x1C << 16, "Enter"},
        {(0x1C << 16) | (1 << 24), "Num Enter"},
        {(0x1D << 16) | (1 << 24), "Right Ctrl"},
        {(0x1D << 16) | (1 << 24) | (1 << 25), "Ctrl"},  // left and right not told apart
        {(0x4B << 16) | (1 << 24), "Left"},
        {0x4B << 16, "Num 4"},
        {0x3B << 16, "F1"},
    };
    for (const auto& n : names) {
        char buffer[32];
        EXPECT_EQ(GetKeyNameTextA(n.lParam, buffer, sizeof buffer), static_cast<int>(strlen(n.name)));
        EXPECT_STREQ(buffer, n.name);
    }
    char small[4];
    EXPECT_EQ(GetKeyNameTextA(0x1C << 16, small, sizeof small), 3);  // cut to the buffer
    EXPECT_STREQ(small, "Ent");
    EXPECT_EQ(GetKeyNameTextA(0x7F << 16, small, sizeof small), 0);
}

}  // namespace
}  // namespace input_test
