// The rich-edit control as a user drives it: typing and keys, the mouse,
// undo and redo, the clipboard, read-only refusal, and the parent's
// message filter.
#include "RichEditTestSupport.h"

#include <cstring>

namespace richedit_test {
namespace {

using platform::testing::PressKey;
using platform::testing::TypeText;

class RichEditInput : public RichEditTest {};

struct Step {
    UINT vk = 0;
    std::vector<UINT> mods;
    const char* text = nullptr;
};
Step Key(UINT vk, std::vector<UINT> mods = {}) { return Step{vk, std::move(mods), nullptr}; }
Step Type(const char* text) { return Step{0, {}, text}; }

TEST_F(RichEditInput, KeyboardEditsAndMovesLikeAnEditControl) {
    const UINT S = VK_SHIFT, C = VK_CONTROL;
    struct Case {
        DWORD style;
        const char* text;
        LONG a, b;
        std::vector<Step> steps;
        const char* after;  // WM_GETTEXT
        CHARRANGE sel;
    } cases[] = {
        {ES_MULTILINE, "", 0, 0, {Type("Hi there")}, "Hi there", {8, 8}},
        {ES_MULTILINE, "abc", 3, 3, {Key(VK_BACK), Key(VK_LEFT), Key(VK_DELETE)}, "a", {1, 1}},
        {ES_MULTILINE, "ab", 1, 1, {Key(VK_RETURN)}, "a\r\nb", {2, 2}},
        {0, "ab", 1, 1, {Key(VK_RETURN)}, "ab", {1, 1}},  // single line: no paragraphs
        {ES_MULTILINE, "one two three", 0, 0, {Key(VK_RIGHT, {C}), Key(VK_RIGHT, {C, S})}, "one two three", {4, 8}},
        {ES_MULTILINE, "one two", 7, 7, {Key(VK_LEFT, {C}), Key(VK_HOME, {S})}, "one two", {0, 4}},
        {ES_MULTILINE, "abcdef", 2, 2, {Key(VK_END, {S})}, "abcdef", {2, 6}},
        {ES_MULTILINE, "ab\rcd", 1, 1, {Key(VK_DOWN)}, "ab\r\ncd", {4, 4}},
        {ES_MULTILINE, "abcdef", 0, 0, {Key('A', {C}), Type("z")}, "z", {1, 1}},
        {ES_MULTILINE, "abc", 1, 2, {Key(VK_RIGHT)}, "abc", {2, 2}},
    };
    for (const Case& c : cases) {
        HWND e = Make(c.style, c.text);
        SetFocus(e);
        SetSel(e, c.a, c.b);
        for (const Step& s : c.steps) {
            if (s.text) TypeText(s.text);
            else PressKey(s.vk, s.mods);
        }
        EXPECT_EQ(TextOf(e), c.after) << c.text;
        EXPECT_EQ(SelOf(e), c.sel) << c.text;
        DestroyWindow(e);
    }
}

TEST_F(RichEditInput, UndoTakesBackTypingRunsAndRedoPutsThemBack) {
    HWND e = Make(ES_MULTILINE, "");
    SetFocus(e);
    TypeText("hello");
    SetSel(e, 5, 5);  // moving the caret ends the run
    TypeText(" world");
    EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessageA(e, EM_CANREDO, 0, 0));
    EXPECT_TRUE(SendMessageA(e, EM_UNDO, 0, 0));
    EXPECT_EQ(TextOf(e), "hello");
    PressKey('Z', {VK_CONTROL});
    EXPECT_EQ(TextOf(e), "");
    EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessageA(e, EM_CANREDO, 0, 0));
    EXPECT_TRUE(SendMessageA(e, EM_REDO, 0, 0));
    PressKey('Y', {VK_CONTROL});
    EXPECT_EQ(TextOf(e), "hello world");
    // Backspaces undo together, and put back the formats they took.
    SetSel(e, 0, 5);
    ApplyToSelection(e, CFM_BOLD, CFE_BOLD);
    SetSel(e, 5, 5);
    PressKey(VK_BACK);
    PressKey(VK_BACK);
    EXPECT_EQ(TextOf(e), "hel world");
    SendMessageA(e, EM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(e), "hello world");
    SetSel(e, 3, 5);
    DWORD mask = 0;
    EXPECT_TRUE(SelFormat(e, &mask).dwEffects & CFE_BOLD);
    EXPECT_TRUE(mask & CFM_BOLD);
    SendMessageA(e, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessageA(e, EM_CANREDO, 0, 0));
}

TEST_F(RichEditInput, ClipboardCutCopyPasteWithCrLf) {
    HWND e = Make(ES_MULTILINE, "one\rtwo");
    SetFocus(e);
    SetSel(e, 2, 5);
    SendMessageA(e, WM_COPY, 0, 0);
    EXPECT_EQ(ClipboardText(), "e\r\nt");
    SendMessageA(e, WM_CUT, 0, 0);
    EXPECT_EQ(TextOf(e), "onwo");
    SetClipboardText("X\r\nY");
    EXPECT_TRUE(SendMessageA(e, EM_CANPASTE, 0, 0));
    SetSel(e, 0, 0);
    PressKey('V', {VK_CONTROL});
    EXPECT_EQ(TextOf(e), "X\r\nYonwo");
    EXPECT_EQ(SelOf(e), (CHARRANGE{3, 3}));  // the paragraph end counts once
    SetSel(e, 0, 1);
    SendMessageA(e, WM_CLEAR, 0, 0);
    EXPECT_EQ(TextOf(e), "\r\nYonwo");
}

TEST_F(RichEditInput, ReadOnlyRefusesTheUserButNotThePrograms) {
    HWND e = Make(ES_MULTILINE | ES_READONLY, "fixed");
    SetFocus(e);
    SetClipboardText("pasted");
    SetSel(e, 0, 5);
    TypeText("x");
    PressKey(VK_BACK);
    PressKey(VK_DELETE);
    PressKey('V', {VK_CONTROL});
    PressKey('X', {VK_CONTROL});
    EXPECT_EQ(TextOf(e), "fixed");
    PressKey('C', {VK_CONTROL});
    EXPECT_EQ(ClipboardText(), "fixed");
    SendMessageA(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("changed"));
    EXPECT_EQ(TextOf(e), "changed");
}

TEST_F(RichEditInput, MouseClickDragAndDoubleClickSelect) {
    HWND e = Make(ES_MULTILINE, "alpha beta gamma", 300, 60);
    auto at = [&](LONG pos) {
        POINTL p{};
        SendMessageA(e, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), pos);
        return POINT{p.x + 1, p.y + 4};
    };
    platform::testing::Click(e, at(3));
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(SelOf(e), (CHARRANGE{3, 3}));
    platform::testing::Drag(e, at(1), at(8));
    EXPECT_EQ(SelOf(e), (CHARRANGE{1, 8}));
    platform::testing::DoubleClick(e, at(12));
    EXPECT_EQ(SelOf(e), (CHARRANGE{11, 16}));  // "gamma"
}

TEST_F(RichEditInput, TheParentSeesKeysAndMouseFirstAndMayEatThem) {
    HWND e = Make(ES_MULTILINE, "");
    SetFocus(e);
    // Without the mask bits nothing is filtered.
    TypeText("a");
    EXPECT_TRUE(Recorded().filtered.empty());
    SendMessageA(e, EM_SETEVENTMASK, 0, ENM_KEYEVENTS);
    Recorded().eat = WM_CHAR;
    TypeText("b");
    EXPECT_EQ(TextOf(e), "a");  // the character was eaten
    const auto& f = Recorded().filtered;
    EXPECT_NE(std::find(f.begin(), f.end(), static_cast<UINT>(WM_KEYDOWN)), f.end());
    EXPECT_NE(std::find(f.begin(), f.end(), static_cast<UINT>(WM_CHAR)), f.end());
    Recorded().eat = 0;
    TypeText("c");
    EXPECT_EQ(TextOf(e), "ac");
    // Mouse messages only under ENM_MOUSEEVENTS.
    Recorded().filtered.clear();
    platform::testing::Click(e, POINT{5, 5});
    EXPECT_TRUE(Recorded().filtered.empty());
    SendMessageA(e, EM_SETEVENTMASK, 0, ENM_MOUSEEVENTS);
    Recorded().eat = WM_LBUTTONDOWN;
    SetSel(e, 0, 0);
    platform::testing::Click(e, POINT{100, 5});
    EXPECT_EQ(SelOf(e), (CHARRANGE{0, 0}));  // the press was eaten
    EXPECT_NE(std::find(f.begin(), f.end(), static_cast<UINT>(WM_LBUTTONDOWN)), f.end());
}

TEST_F(RichEditInput, ScrollingKeepsTheCaretInView) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line\r";
    HWND e = Make(ES_MULTILINE | WS_VSCROLL, text.c_str(), 200, 80);
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SetSel(e, 150, 150);
    SendMessageA(e, EM_SCROLLCARET, 0, 0);
    const LRESULT first = SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(first, 20);
    EXPECT_LE(first, 30);
    SendMessageA(e, EM_LINESCROLL, 0, -5);
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), first - 5);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(e, SB_VERT, &si));
    EXPECT_GT(si.nPos, 0);
    EXPECT_GT(si.nMax, static_cast<int>(si.nPage));
    SendMessageA(e, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    // A line that does not wrap scrolls sideways.
    HWND single = Make(0, "a single line far too long to be seen in this narrow control", 80, 24);
    SetFocus(single);
    PressKey(VK_END);
    POINTL end{};
    SendMessageA(single, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&end), 61);
    RECT client{};
    GetClientRect(single, &client);
    EXPECT_GE(end.x, 0);
    EXPECT_LE(end.x, client.right);
    PressKey(VK_HOME);
    POINTL start{};
    SendMessageA(single, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&start), 0);
    EXPECT_EQ(start.x, 1);
}

}  // namespace
}  // namespace richedit_test
