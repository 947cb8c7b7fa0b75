// Checking at the caret: the word being typed stays unmarked while the
// caret is in it and is judged once the caret leaves; at most six runs are
// looked at, starting one word before the caret (or the previous caret).
#include "CEditorTypeSpy.h"
#include "LexFakeLink.h"

namespace {

using lexbg::FakeLink;
using lexbg::MarkCall;

class EditorTypeSpy : public ::testing::Test {
protected:
    void SetUp() override { lexbg::UseAmericanEnglish(); }

    // The control has moved the caret to pos and tells its parent.
    void MoveCaret(int pos) {
        m_link.SetSel(pos, pos);
        SELCHANGE change = {};
        change.chrg = {pos, pos};
        change.seltyp = SEL_EMPTY;
        LRESULT result = 1;
        m_spy._OnEnSelchangeEditor(&change.nmhdr, &result);
        EXPECT_EQ(result, 0);
    }
    // The user typed: the text is new and the caret is at pos.
    void Typed(const std::string& text, int pos, bool keepMarks = false) {
        if (keepMarks)
            m_link.EditText(text);
        else
            m_link.SetText(text);
        m_link.SetSel(pos, pos);
        m_spy._OnEnChangeEditor();
    }

    FakeLink m_link;
    CEditorTypeSpy m_spy{m_link};
};

TEST_F(EditorTypeSpy, AWordBeingTypedIsMarkedOnlyOnceTheCaretLeavesIt) {
    Typed("the helo", 8);  // the caret at the word's end counts as inside
    EXPECT_TRUE(m_link.MarkedWords().empty());
    Typed("the helo ", 9);  // a blank typed after it
    EXPECT_EQ(m_link.MarkedWords(), std::vector<std::string>{"helo"});

    Typed("a wrold", 7);
    EXPECT_TRUE(m_link.MarkedWords().empty());
    MoveCaret(0);  // the caret leaves by a click or a key
    EXPECT_EQ(m_link.MarkedWords(), std::vector<std::string>{"wrold"});
}

TEST_F(EditorTypeSpy, AMarkedWordBeingEditedKeepsItsMark) {
    m_link.SetText("one helo");
    m_link.MarkText(4, 8, true);
    Typed("one heloo", 9, true);  // the caret in a word that carries a mark
    EXPECT_EQ(m_link.MarkedWords(), std::vector<std::string>{"heloo"});
    // A word mended in place loses its mark, caret or not.
    Typed("one hello", 9, true);
    EXPECT_TRUE(m_link.MarkedWords().empty());
}

TEST_F(EditorTypeSpy, LooksAtSixRunsFromTheWordBeforeTheCaret) {
    //               0    5   9   13    19   24
    const std::string text = "zzq one two three four xxq";
    Typed(text, 9);  // inside "two": the scan starts after "zzq"
    const std::vector<MarkCall> expected = {
        {3, 4, false}, {4, 7, false}, {7, 8, false}, {8, 11, false}, {11, 12, false}, {12, 17, false}};
    EXPECT_EQ(m_link.Calls(), expected);
    EXPECT_TRUE(m_link.MarkedWords().empty());  // neither zzq nor xxq was looked at
}

TEST_F(EditorTypeSpy, ACaretMoveReJudgesTheWordsAroundThePreviousCaret) {
    const std::string text = "helo and some more words here and there wrold";
    const int end = static_cast<int>(text.size());
    Typed(text, end);
    MoveCaret(end);  // remembered as the last caret
    EXPECT_TRUE(m_link.MarkedWords().empty());
    MoveCaret(0);
    // The word left behind is marked; the one at the new caret, far from
    // the old one, is not looked at.
    EXPECT_EQ(m_link.MarkedWords(), std::vector<std::string>{"wrold"});
    // The selection notifications are off while the spy works, and back on.
    EXPECT_EQ(m_link.NotifyMask() & ENM_SELCHANGE, static_cast<DWORD>(ENM_SELCHANGE));
}

TEST_F(EditorTypeSpy, ASelectionOfTextIsNotJudged) {
    m_link.SetText("a wrold here");
    m_link.SetSel(0, 4);
    SELCHANGE change = {};
    change.chrg = {0, 4};
    change.seltyp = SEL_TEXT | SEL_MULTICHAR;
    LRESULT result = 1;
    m_spy._OnEnSelchangeEditor(&change.nmhdr, &result);
    m_spy._OnEnChangeEditor();
    EXPECT_TRUE(m_link.Calls().empty());
    EXPECT_EQ(result, 0);
}

TEST_F(EditorTypeSpy, AnAccentedLetterSplitsAWordInTwo) {
    // "hello" and "world" are each correct; glued by an accented letter
    // they are still judged one by one, and nothing is marked.
    Typed("hello\xe9world", 0);
    const std::vector<MarkCall> expected = {{0, 5, false}, {5, 6, false}, {6, 11, false}};
    EXPECT_EQ(m_link.Calls(), expected);
}

}  // namespace
