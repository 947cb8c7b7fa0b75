// The edit control's text model: selection rules, replacement, the one
// level of undo and the text limit.
#include "../EditBuffer.h"

#include <gtest/gtest.h>

using platform::user::edit::EditBuffer;
using Edit = EditBuffer::Edit;

namespace {

EditBuffer Made(const std::string& text, INT start, INT end) {
    EditBuffer b;
    b.SetText(text);
    b.SetSel(start, end);
    return b;
}

}  // namespace

TEST(EditBuffer, SetSelFollowsTheDocumentedRules) {
    struct Case {
        const char* what;
        INT start, end;         // EM_SETSEL
        DWORD anchor, caret;    // expected, on "Hello" with the caret at 2
    };
    const Case cases[] = {
        {"plain range", 1, 3, 1, 3},
        {"reversed: caret at the end value", 4, 1, 4, 1},
        {"0, -1 selects all", 0, -1, 0, 5},
        {"end -1 runs to the end", 3, -1, 3, 5},
        {"start -1 deselects, caret stays", -1, 4, 2, 2},
        {"past the end stops at the end", 2, 99, 2, 5},
        {"both past the end", 50, 60, 5, 5},
        {"empty selection", 3, 3, 3, 3},
    };
    for (const Case& c : cases) {
        EditBuffer b = Made("Hello", 2, 2);
        b.SetSel(c.start, c.end);
        EXPECT_EQ(b.Anchor(), c.anchor) << c.what;
        EXPECT_EQ(b.Caret(), c.caret) << c.what;
        EXPECT_EQ(b.SelStart(), std::min(c.anchor, c.caret)) << c.what;
    }
}

TEST(EditBuffer, ReplaceSelectionPutsTheCaretAfterTheNewText) {
    EditBuffer b = Made("Hello world", 6, 11);
    EXPECT_TRUE(b.ReplaceSelection("there", Edit::Replace));
    EXPECT_EQ(b.Text(), "Hello there");
    EXPECT_EQ(b.Caret(), 11u);
    EXPECT_FALSE(b.HasSelection());
    EXPECT_TRUE(b.Modified());
}

TEST(EditBuffer, SetTextResetsSelectionUndoAndModified) {
    EditBuffer b = Made("abc", 0, 3);
    b.ReplaceSelection("x", Edit::Replace);
    b.SetText("new text");
    EXPECT_EQ(b.Caret(), 0u);
    EXPECT_FALSE(b.CanUndo());
    EXPECT_FALSE(b.Modified());
}

TEST(EditBuffer, LimitCutsWhatIsTypedOrReplacedButNotSetText) {
    EditBuffer b;
    b.SetLimit(5);
    b.SetText("1234567");  // WM_SETTEXT is not limited
    EXPECT_EQ(b.Text(), "1234567");
    b.SetSel(7, 7);
    EXPECT_FALSE(b.ReplaceSelection("8", Edit::Typing));
    EXPECT_EQ(b.Text(), "1234567");
    // Replacing a selection frees its room.
    b.SetSel(0, 4);
    EXPECT_FALSE(b.ReplaceSelection("abcdef", Edit::Replace));
    EXPECT_EQ(b.Text(), "ab567");
    EXPECT_EQ(b.Caret(), 2u);
    b.SetSel(0, 1);
    EXPECT_TRUE(b.ReplaceSelection("Z", Edit::Typing));
    EXPECT_EQ(b.Text(), "Zb567");
    // Over the limit (from SetText) a replacement that cannot fit leaves
    // the selection in place rather than only deleting it.
    b.SetText("1234567");
    b.SetSel(2, 3);
    EXPECT_FALSE(b.ReplaceSelection("x", Edit::Typing));
    EXPECT_EQ(b.Text(), "1234567");
    EXPECT_EQ(b.SelectedText(), "3");
    // Deleting is always allowed.
    EXPECT_TRUE(b.DeleteSelection());
    EXPECT_EQ(b.Text(), "124567");
}

TEST(EditBuffer, BackspaceAndDeleteTakeALineBreakWhole) {
    struct Case {
        const char* text;
        DWORD caret;
        bool backward;
        const char* after;
        DWORD caretAfter;
    };
    const Case cases[] = {
        {"ab\r\ncd", 4, true, "abcd", 2},
        {"ab\r\ncd", 2, false, "abcd", 2},
        {"abc", 0, true, "abc", 0},
        {"abc", 3, false, "abc", 3},
        {"abc", 1, true, "bc", 0},
        {"abc", 1, false, "ac", 1},
    };
    for (const Case& c : cases) {
        EditBuffer b = Made(c.text, static_cast<INT>(c.caret), static_cast<INT>(c.caret));
        c.backward ? b.DeleteBackward() : b.DeleteForward();
        EXPECT_EQ(b.Text(), c.after) << c.text << " at " << c.caret;
        EXPECT_EQ(b.Caret(), c.caretAfter) << c.text << " at " << c.caret;
    }
}

TEST(EditBuffer, UndoTakesBackTheWholeTypingRunAndRedoesIt) {
    EditBuffer b = Made("x", 1, 1);
    for (char c : std::string("abc")) b.ReplaceSelection(std::string(1, c), Edit::Typing);
    EXPECT_EQ(b.Text(), "xabc");
    ASSERT_TRUE(b.CanUndo());
    EXPECT_TRUE(b.Undo());
    EXPECT_EQ(b.Text(), "x");
    EXPECT_EQ(b.Caret(), 1u);
    // Undo of the undo puts the run back, selected.
    EXPECT_TRUE(b.Undo());
    EXPECT_EQ(b.Text(), "xabc");
    EXPECT_EQ(b.SelStart(), 1u);
    EXPECT_EQ(b.SelEnd(), 4u);
}

TEST(EditBuffer, UndoRecordsAreMergedOrStartedAsTheControlDoes) {
    struct Step {
        enum { Type, Back, Forward, Sel } op;
        const char* arg = nullptr;
        INT a = 0, b = 0;
    };
    struct Case {
        const char* what;
        const char* start;
        INT caret;
        std::vector<Step> steps;
        const char* afterUndo;
    };
    const Case cases[] = {
        {"backspace inside the typed run shortens it", "", 0,
         {{Step::Type, "a"}, {Step::Type, "b"}, {Step::Type, "c"}, {Step::Back}}, ""},
        {"a backspace run undoes whole", "hello", 5, {{Step::Back}, {Step::Back}, {Step::Back}}, "hello"},
        {"a delete run undoes whole", "hello", 0, {{Step::Forward}, {Step::Forward}}, "hello"},
        {"typing over a selection brings the selection back", "hello", 0,
         {{Step::Sel, nullptr, 1, 4}, {Step::Type, "X"}, {Step::Type, "Y"}}, "hello"},
        {"moving the caret starts a new run", "", 0,
         {{Step::Type, "a"}, {Step::Type, "b"}, {Step::Sel, nullptr, 0, 0}, {Step::Type, "c"}}, "ab"},
        {"typing after a deletion is a new record", "hello", 5, {{Step::Back}, {Step::Type, "p"}}, "hell"},
    };
    for (const Case& c : cases) {
        EditBuffer b = Made(c.start, c.caret, c.caret);
        for (const Step& s : c.steps) {
            switch (s.op) {
            case Step::Type: b.ReplaceSelection(s.arg, Edit::Typing); break;
            case Step::Back: b.DeleteBackward(); break;
            case Step::Forward: b.DeleteForward(); break;
            case Step::Sel: b.SetSel(s.a, s.b); break;
            }
        }
        EXPECT_TRUE(b.Undo()) << c.what;
        EXPECT_EQ(b.Text(), c.afterUndo) << c.what;
    }
}

TEST(EditBuffer, ReplaceWithoutUndoEmptiesTheUndoRecord) {
    EditBuffer b = Made("abc", 3, 3);
    b.ReplaceSelection("d", Edit::Typing);
    b.ReplaceSelection("e", Edit::NoUndo);
    EXPECT_EQ(b.Text(), "abcde");
    EXPECT_FALSE(b.CanUndo());
    EXPECT_FALSE(b.Undo());
    // A deleted selection undoes to the selection.
    b.SetSel(1, 3);
    EXPECT_TRUE(b.DeleteSelection());
    EXPECT_EQ(b.Text(), "ade");
    b.Undo();
    EXPECT_EQ(b.Text(), "abcde");
    EXPECT_EQ(b.SelectedText(), "bc");
}
