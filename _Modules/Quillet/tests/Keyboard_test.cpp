// The key handler: typed characters collected while more input waits, the
// deleting keys with the clipboard, Enter and its breaks (also through the
// dispatch methods), the cursor keys with Shift, and the read-only level
// scrolling instead of moving the cursor.
#include "tests/KeyboardFixture.h"

#include <optional>

namespace {

// Input reaches the handler here in two ways. Key calls OnKey directly with explicit modifiers and
// an empty queue behind it, while posted messages go through DispatchOneByOne and the window
// procedure, which passes no modifiers but lets the handler find further input waiting. Tests of
// collected characters need the second way, tests of Shift and Ctrl the first.
class KeyboardTest : public InputTest {
protected:
    // The clipboard outlives a test, so it is emptied here; otherwise text left by an earlier test
    // could satisfy a copy check. EmptyClipboard works only between OpenClipboard and
    // CloseClipboard, and a failed open ends the test before its body runs.
    void SetUp() override {
        InputTest::SetUp();
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
    }
    // Returns nullopt when the clipboard can't be opened or holds no text, which keeps "nothing
    // copied" apart from an empty string.
    static std::optional<std::string> ClipboardText() {
        if (!OpenClipboard(nullptr)) return std::nullopt;
        std::optional<std::string> out;
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            const char* bytes = static_cast<const char*>(GlobalLock(h));
            // The memory block may be larger than the text, so the length is searched for within
            // GlobalSize. The bytes are copied before the clipboard closes because the handle
            // belongs to the clipboard; it is unlocked but not freed.
            if (bytes) out = std::string(bytes, strnlen(bytes, GlobalSize(h)));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return out;
    }
    // Dispatches the window's waiting messages one by one, noting the
    // length of paragraph 0 after each.
    std::vector<size_t> DispatchOneByOne() {
        std::vector<size_t> lengths;
        MSG msg{};
        // PM_REMOVE takes the message out before it is dispatched, so the handler sees only the
        // messages behind it as waiting. Without TranslateMessage a posted key press produces no
        // character message of its own.
        while (PeekMessageA(&msg, window_, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
            DispatchMessageA(&msg);
            lengths.push_back(Text(0).size());
        }
        return lengths;
    }
};

// While more input waits, characters collect outside the document. The 17th goes in with the 16
// before it although three messages still wait; characters 18 and 19 collect again, and the 20th
// finds the queue empty and takes them along, giving 17 + 3 = 20.
TEST_F(KeyboardTest, TwentyWaitingCharactersGoInAsSeventeenThenThree) {
    Build("\\pard");
    for (int i = 0; i < 20; ++i) PostMessageA(window_, WM_CHAR, static_cast<WPARAM>('a' + i), 1);
    const std::vector<size_t> lengths = DispatchOneByOne();
    ASSERT_EQ(lengths.size(), 20u);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(lengths[i], 0u) << "character " << i + 1 << " waits in the buffer";
    EXPECT_EQ(lengths[16], 17u);
    EXPECT_EQ(lengths[18], 17u);
    EXPECT_EQ(lengths[19], 20u);
    EXPECT_EQ(Text(0), "abcdefghijklmnopqrst");
    EXPECT_EQ(doc_->typingCount, 0);
    EXPECT_TRUE(Selected(0, 20, 0, 20));
}

// The selection 1 to 4 covers "bcd"; X takes its place and the cursor stands behind it, at 2.
TEST_F(KeyboardTest, ASingleCharacterGoesInAtOnceAndReplacesTheSelection) {
    Build("\\pard abcdef");
    Select(0, 1, 0, 4);
    Key(WM_CHAR, 'X');
    EXPECT_EQ(Text(0), "aXef");
    EXPECT_TRUE(Selected(0, 2, 0, 2));
    // Typing over a selection is one undo step.
    Key(WM_KEYDOWN, 'Z', false, true);
    EXPECT_EQ(Text(0), "abcdef");
}

// The x and y still wait when Home arrives, so they must go in at 3 before the cursor moves:
// "abcxydef", then z at 0. Moving first would put them in front of the a.
TEST_F(KeyboardTest, CharactersTypedBeforeACursorKeyGoInWhereTheyWereTyped) {
    Build("\\pard abcdef");
    Select(0, 3, 0, 3);
    PostMessageA(window_, WM_CHAR, 'x', 1);
    PostMessageA(window_, WM_CHAR, 'y', 1);
    PostMessageA(window_, WM_KEYDOWN, VK_HOME, 1);
    PostMessageA(window_, WM_CHAR, 'z', 1);
    DispatchOneByOne();
    EXPECT_EQ(Text(0), "zabcxydef");
}

// The X waits because the Y is queued behind it, so both go in together and must replace two
// characters, "bc", not one.
TEST_F(KeyboardTest, OvertypeReplacesAsManyCharactersAsWereTyped) {
    Build("\\pard abcdef");
    Select(0, 1, 0, 1);
    Key(WM_KEYDOWN, VK_INSERT);
    EXPECT_NE(data_->overtype, 0);
    for (char c : std::string("XY")) PostMessageA(window_, WM_CHAR, static_cast<WPARAM>(c), 1);
    DispatchOneByOne();
    EXPECT_EQ(Text(0), "aXYdef");
    Key(WM_KEYDOWN, VK_INSERT);
    EXPECT_EQ(data_->overtype, 0);
}

// The cursor position carries over from step to step: deleting "two " leaves it at 4, Backspace
// takes the space at 3, and Delete then takes the "t" at 3. The undo brings back that "t" alone.
TEST_F(KeyboardTest, ShiftBackspaceCopiesTheSelectionThenDeletesIt) {
    Build("\\pard one two three");
    Select(0, 4, 0, 8);
    Key(WM_KEYDOWN, VK_BACK, true);
    EXPECT_EQ(ClipboardText(), std::optional<std::string>("two "));
    EXPECT_EQ(Text(0), "one three");
    // Without Shift nothing goes to the clipboard; without a selection the
    // character before the cursor goes.
    Key(WM_KEYDOWN, VK_BACK);
    EXPECT_EQ(Text(0), "onethree");
    EXPECT_EQ(ClipboardText(), std::optional<std::string>("two "));
    Key(WM_KEYDOWN, VK_DELETE);
    EXPECT_EQ(Text(0), "onehree");
    // Ctrl+Backspace undoes.
    Key(WM_KEYDOWN, VK_BACK, false, true);
    EXPECT_EQ(Text(0), "onethree");
}

// Levels 1, 3 and -1 must leave the text unchanged for Delete, Backspace, cut and a typed
// character, each tried on the selected "b".
TEST_F(KeyboardTest, ReadOnlyLevelsRefuseEditingKeysAndCharacters) {
    Build("\\pard abc");
    for (int level : {1, 3, -1}) {
        doc_->writeProtect = level;
        Select(0, 1, 0, 2);
        Key(WM_KEYDOWN, VK_DELETE);
        Key(WM_KEYDOWN, VK_BACK);
        Key(WM_KEYDOWN, 'X', false, true);
        Key(WM_CHAR, 'q');
        EXPECT_EQ(Text(0), "abc") << "level " << level;
        // Copying reads only.
        Key(WM_KEYDOWN, 'C', false, true);
        EXPECT_EQ(ClipboardText(), std::optional<std::string>("b")) << "level " << level;
    }
    // Level 2 edits by keys but takes no typed characters.
    doc_->writeProtect = 2;
    Select(0, 1, 0, 1);
    Key(WM_CHAR, 'q');
    EXPECT_EQ(Text(0), "abc");
    // With an empty selection at 1, Delete removes the "b" behind the cursor.
    Key(WM_KEYDOWN, VK_DELETE);
    EXPECT_EQ(Text(0), "ac");
}

// Enter by its modifiers and mode: the paragraphs after it and where the
// cursor stands.
struct EnterCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    bool shift, ctrl, singleLine;
    int32_t at;             // cursor in paragraph 1 ("def")
    // The expected paragraphs joined by "|", with \f for a page break and \v for a soft break.
    const char* paragraphs;
    TEXTPOS cursor;
};

class KeyboardEnterTest : public KeyboardTest, public ::testing::WithParamInterface<EnterCase> {};

// Enter arrives as the character message 13, not as a key press, with the modifiers handed over
// directly.
TEST_P(KeyboardEnterTest, SplitsOrInsertsItsBreak) {
    const EnterCase& c = GetParam();
    Build("\\pard abc\\par \\pard def");
    doc_->singleLineEdit = c.singleLine ? 1 : 0;
    Select(1, c.at, 1, c.at);
    Key(WM_CHAR, 13, c.shift, c.ctrl);
    EXPECT_EQ(Paragraphs(), c.paragraphs);
    EXPECT_TRUE(Selected(c.cursor.par, c.cursor.chr, c.cursor.par, c.cursor.chr))
        << doc_->cursor.par << "," << doc_->cursor.chr;
}

// A page break at the start of "def" stays in that paragraph, with the cursor behind it at 1,1;
// inside, the paragraph is also split after the break, so the cursor goes to 2,0. In single-line
// mode Enter and Ctrl+Enter both give the soft break that Shift+Enter gives otherwise.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardEnterTest,
    ::testing::Values(EnterCase{"Enter", false, false, false, 1, "abc|d|ef", {2, 0, nullptr}},
                      EnterCase{"EnterAtStart", false, false, false, 0, "abc||def", {2, 0, nullptr}},
                      EnterCase{"CtrlEnterAtStart", false, true, false, 0, "abc|\fdef", {1, 1, nullptr}},
                      EnterCase{"CtrlEnterInside", false, true, false, 1, "abc|d\f|ef", {2, 0, nullptr}},
                      EnterCase{"ShiftEnter", true, false, false, 1, "abc|d\vef", {1, 2, nullptr}},
                      EnterCase{"SingleLineEnter", false, false, true, 1, "abc|d\vef", {1, 2, nullptr}},
                      EnterCase{"SingleLineCtrlEnter", false, true, true, 1, "abc|d\vef", {1, 2, nullptr}}),
    [](const ::testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

// Each method must give the result of its key: the page break at the start of paragraph 1 matches
// Ctrl+Enter there, and the soft break splits "abc" after two characters without a new paragraph.
TEST_F(KeyboardTest, PageBreakAndSoftReturnMethodsTypeACarriageReturn) {
    Build("\\pard abc\\par \\pard def");
    ASSERT_EQ(Paragraphs(), "abc|def");
    Select(1, 0, 1, 0);
    control_->InsertPageBreak();
    EXPECT_EQ(Paragraphs(), "abc|\fdef");
    Select(0, 2, 0, 2);
    control_->InsertSoftReturn();
    EXPECT_EQ(Paragraphs(), "ab\vc|\fdef");
}

// The same key is pressed twice and only the mask differs, so the first press proves that the
// notification depends on it. Only the last notification is compared, since others may come before
// it.
TEST_F(KeyboardTest, EnterWithANewParagraphAsksForAResizeWhenTheMaskSaysSo) {
    Build("\\pard abc");
    Select(0, 1, 0, 1);
    Key(WM_CHAR, 13);
    EXPECT_TRUE(events_.notifies.empty());
    control_->m_eventMask = 0x40000;
    Key(WM_CHAR, 13);
    ASSERT_FALSE(events_.notifies.empty());
    EXPECT_EQ(events_.notifies.back().code, 0x701);
}

// The start stays at 1 while the end moves to 4. Left without Shift then goes to 1, not to 3, one
// character before the end.
TEST_F(KeyboardTest, ShiftRightThreeTimesSelectsThreeCharacters) {
    Build("\\pard abcdef");
    Select(0, 1, 0, 1);
    for (int i = 0; i < 3; ++i) Key(WM_KEYDOWN, VK_RIGHT, true);
    EXPECT_TRUE(Selected(0, 1, 0, 4));
    // Left without Shift collapses onto the selection's start.
    Key(WM_KEYDOWN, VK_LEFT);
    EXPECT_TRUE(Selected(0, 1, 0, 1));
    // Ctrl+Shift+Right takes a word (the chunk with its space).
    Build("\\pard one two");
    Key(WM_KEYDOWN, VK_RIGHT, true, true);
    EXPECT_TRUE(Selected(0, 0, 0, 4));
}

TEST_F(KeyboardTest, TheHostMayChangeTheKeyInKeyDown) {
    Build("\\pard abcdef");
    Select(0, 3, 0, 3);
    struct Swap : RecordingEvents {
        void KeyDown(int16_t& key, int16_t& shift) override {
            // Both arguments are references, so the handler goes on with what the host left in
            // them: Left becomes Right, and the shift value of 1 makes it extend the selection
            // from 3 to 4.
            if (key == VK_LEFT) key = VK_RIGHT;
            shift = 1;
        }
    } swap;
    control_->SetEvents(&swap);
    Key(WM_KEYDOWN, VK_LEFT);
    // The local object must be replaced before it goes out of scope.
    control_->SetEvents(&events_);
    EXPECT_TRUE(Selected(0, 3, 0, 4));
}

// One Down scrolls 10 pixels. The second Up starts at 0 and must stay there rather than go
// negative.
TEST_F(KeyboardTest, LevelOneDownScrollsALineAndTheCursorStays) {
    Build(Lines(40));
    doc_->writeProtect = 1;
    Select(0, 2, 0, 2);
    Key(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(VPixels(), 10);
    EXPECT_EQ(doc_->vScroll, data_->vPosition);
    EXPECT_TRUE(Selected(0, 2, 0, 2));
    Key(WM_KEYDOWN, VK_UP);
    Key(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(VPixels(), 0);
    // On an editing level Down moves the cursor instead.
    doc_->writeProtect = 0;
    Key(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(doc_->cursor.par, 1);
}

TEST_F(KeyboardTest, LevelOnePageDownStopsWithHalfAClientHeightVisible) {
    Build(Lines(60));
    doc_->writeProtect = 1;
    UpdateBars();
    ASSERT_NE(data_->vBarShown, 0);
    RECT client{};
    // Read after the bars are updated, because the client area excludes them.
    GetClientRect(window_, &client);
    // The division by 16 comes first and drops the remainder. A client height of 400 at 96 dpi
    // gives 25 * 1440 / 96 = 375 pixels.
    const int32_t step = (client.bottom / 16) * 1440 / g_screenDpiY;
    Key(WM_KEYDOWN, VK_NEXT);
    EXPECT_EQ(VPixels(), step);
    // Far more presses than 60 lines need, so the position must end at its limit; Ctrl+End has to
    // reach the same limit.
    for (int i = 0; i < 100; ++i) Key(WM_KEYDOWN, VK_NEXT);
    EXPECT_EQ(VPixels(), DocPixels() - client.bottom / 2);
    Key(WM_KEYDOWN, VK_HOME, false, true);
    EXPECT_EQ(VPixels(), 0);
    Key(WM_KEYDOWN, VK_END, false, true);
    EXPECT_EQ(VPixels(), DocPixels() - client.bottom / 2);
}

TEST_F(KeyboardTest, PageDownMovesTheCursorAClientHeightAndKeepsItsColumn) {
    Build(Lines(60));
    Select(0, 3, 0, 3);
    Key(WM_KEYDOWN, VK_NEXT);
    EXPECT_GT(doc_->cursor.par, 5);
    // The view followed the cursor.
    EXPECT_GT(VPixels(), 0);
    Key(WM_KEYDOWN, VK_END, false, true);
    EXPECT_EQ(doc_->cursor.par, doc_->parCount - 1);
    Key(WM_KEYDOWN, VK_HOME, false, true);
    EXPECT_TRUE(Selected(0, 0, 0, 0));
    EXPECT_EQ(VPixels(), 0);
}

// F2 is pressed three times: switched off, switched on at level 1, and switched on at level 0.
// Only the last may open a dialog, so the answer is queued just before it.
TEST_F(KeyboardTest, F2OpensTheFontDialogWhenSwitchedOnAndTheLevelEdits) {
    using namespace platform::testing;
    ClearRecordedCommonDialogs();
    Build("\\pard plain words");
    Select(0, 0, 0, 5);
    FontDialogAnswer answer;
    answer.face = "Courier New";
    answer.style = "Bold";
    answer.pointSize = 12;
    control_->m_F2ON = FALSE;
    Key(WM_KEYDOWN, VK_F2);
    EXPECT_TRUE(RecordedCommonDialogs().empty());
    control_->m_F2ON = TRUE;
    doc_->writeProtect = 1;
    Key(WM_KEYDOWN, VK_F2);
    EXPECT_TRUE(RecordedCommonDialogs().empty());
    doc_->writeProtect = 0;
    PushFontDialogAnswer(answer);
    Key(WM_KEYDOWN, VK_F2);
    EXPECT_EQ(RecordedCommonDialogs().size(), 1u);
    // Character 2 lies in the selected "plain", character 8 in "words", which must keep its font.
    const FONTREC& chosen = g_fontTable.records[RunValueAt(&ParAt(doc_, 0)->fontRuns, 2)];
    EXPECT_STREQ(chosen.face, "Courier New");
    EXPECT_EQ(chosen.bold, 1);
    const FONTREC& rest = g_fontTable.records[RunValueAt(&ParAt(doc_, 0)->fontRuns, 8)];
    EXPECT_EQ(rest.bold, 0);
    ClearRecordedCommonDialogs();
    ClearCommonDialogAnswers();
}

}  // namespace
