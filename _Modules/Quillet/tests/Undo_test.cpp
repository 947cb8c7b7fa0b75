/*
 * Tests the two stores in which a document keeps what it needs to undo edits. The undo list holds
 * records newest first, gathers them into groups and takes back one group with each Replay. The
 * saved ranges are a separate stack with its own depth, whose entries may own a block of copied
 * text. The tests build paragraphs through the fixture, edit them through its context and compare
 * the resulting texts, fonts or stack contents.
 */
#include "formats/ExtObj.h"
#include "model/FormatChange.h"
#include "model/Undo.h"
#include "tests/EditTestSupport.h"

#include <cstdlib>
#include <functional>

namespace {

// The count only rises, so a test that reads it has to set it to 0 first.
int g_undoTestBlocksGone = 0;

// A block whose destruction is counted.
struct UndoTestBlock : LISTELEMENT {
    ~UndoTestBlock() override { ++g_undoTestBlocksGone; }
};

// The zeroed memory leaves every link and field but the kind empty. The list takes the record over
// in AddRecord, so the tests do not free it.
UNDOREC* UndoTestRecord(int kind) {
    auto* rec = static_cast<UNDOREC*>(std::calloc(1, sizeof(UNDOREC)));
    rec->kind = kind;
    return rec;
}

class UndoTest : public EditFixture {};

TEST_F(UndoTest, GroupsLinkTheirRecordsAfterTheMarker) {
    UNDOLIST& list = doc_->undo;
    UNDOREC* single = UndoTestRecord(kUndoInsertion);
    list.AddRecord(single);
    EXPECT_EQ(list.head, single);

    // A group that records nothing leaves the list as it was, nested or not.
    list.BeginGroup();
    list.BeginGroup();
    list.EndGroup();
    list.EndGroup();
    EXPECT_EQ(list.head, single);
    EXPECT_EQ(list.nesting, 0);
    list.EndGroup();  // no group open: nothing
    EXPECT_EQ(list.nesting, 0);

    list.BeginGroup();
    UNDOREC* a = UndoTestRecord(kUndoInsertion);
    UNDOREC* b = UndoTestRecord(kUndoInsertion);
    list.AddRecord(a);
    list.AddRecord(b);
    list.EndGroup();
    ASSERT_EQ(list.head->kind, kUndoGroup);
    EXPECT_EQ(list.head->next, b);  // newest first
    EXPECT_EQ(b->next, a);
    // Two chains meet at the marker: next runs through the group's own records, olderGroup leads
    // to the history before it.
    EXPECT_EQ(list.head->olderGroup, single);

    // A record made in a group whose marker went with a clear starts a
    // group of its own.
    list.BeginGroup();
    list.Clear();
    UNDOREC* orphan = UndoTestRecord(kUndoInsertion);
    list.AddRecord(orphan);
    list.EndGroup();
    EXPECT_EQ(list.head, orphan);
    EXPECT_EQ(list.nesting, 0);

    // Switching off also discards the history, so switching on again below starts with nothing to
    // undo.
    list.Enable(0);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.CanUndo(), 0);
    list.AddRecord(UndoTestRecord(kUndoInsertion));  // suspended: dropped
    EXPECT_EQ(list.head, nullptr);
    list.Enable(1);
    EXPECT_EQ(list.CanUndo(), 0);
}

// Keystrokes that follow each other extend one record, so a single Replay removes "xyz" whole. In
// the second half the cursor moves before "3", so that character is undone first and "12" needs
// another Replay.
TEST_F(UndoTest, TypingIsRecordedInGroupsOfConsecutiveCharacters) {
    Build({"ab"});
    Cursor(0, 2);
    Type("x");
    Type("y");
    Type("z");
    ASSERT_NE(doc_->undo.head, nullptr);
    EXPECT_EQ(doc_->undo.head->kind, kUndoTyping);
    EXPECT_EQ(doc_->undo.head->olderGroup, nullptr);  // one record for the three
    EXPECT_EQ(Texts(), (ParTexts{"abxyz"}));
    doc_->undo.Replay(ctx_);
    EXPECT_EQ(Texts(), (ParTexts{"ab"}));
    EXPECT_EQ(doc_->undo.CanUndo(), 0);

    // Moving the cursor between keystrokes starts a new record.
    Cursor(0, 2);
    Type("1");
    Type("2");
    Cursor(0, 0);
    Type("3");
    EXPECT_EQ(Texts(), (ParTexts{"3ab12"}));
    doc_->undo.Replay(ctx_);
    EXPECT_EQ(Texts(), (ParTexts{"ab12"}));
    doc_->undo.Replay(ctx_);
    EXPECT_EQ(Texts(), (ParTexts{"ab"}));
}

TEST_F(UndoTest, JoinedGroupUndoKeepsTheOlderHistory) {
    Build({"abc"});
    Cursor(0, 3);
    Type("x");  // the oldest group
    Cursor(0, 0);
    Type("y");  // the group the joined one goes with
    // A joined group attaches to the newest group already in the list instead of starting a
    // separate undo step.
    doc_->undo.BeginJoinedGroup();
    // Only the alignment, 2, is given; kNotGiven stands for each property that is to stay as it
    // is.
    SetParProps(ctx_, doc_, 0, ParAt(doc_, 0), 2, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven,
                kNotGiven, kNotGiven);
    doc_->undo.EndGroup();
    EXPECT_EQ(ParAt(doc_, 0)->Align(), 2);

    // One undo takes back the joined pair: the alignment and "y".
    doc_->undo.Replay(ctx_);
    EXPECT_EQ(Texts(), (ParTexts{"abcx"}));
    EXPECT_EQ(ParAt(doc_, 0)->Align(), 0);
    // The older group is still there.
    ASSERT_EQ(doc_->undo.CanUndo(), 1);
    doc_->undo.Replay(ctx_);
    EXPECT_EQ(Texts(), (ParTexts{"abc"}));
    EXPECT_EQ(doc_->undo.CanUndo(), 0);
}

// Each edit, undone, gives back the text before it; done again it gives
// the same text as the first time.
TEST_F(UndoTest, EditsAreUndoneAndRedone) {
    struct Case {
        const char* name;
        ParTexts before;
        // The edit is a function because it runs twice. Each one first sets its own cursor or
        // selection, or passes a position, so the second run does not depend on where undo left
        // the cursor.
        std::function<void(UndoTest*)> edit;
        ParTexts after;
    } cases[] = {
        {"typing", {"abc"}, [](UndoTest* t) { t->Cursor(0, 1); t->Type("XY"); }, {"aXYbc"}},
        {"delete a selection", {"abcd"},
         [](UndoTest* t) { t->Select(0, 1, 0, 3); t->ctx_->InsertString("", 15, 0, nullptr, 0); }, {"ad"}},
        {"typing over three paragraphs", {"abc", "def", "ghi"},
         [](UndoTest* t) {
             // The keyboard handler's group: the deletion and the typing.
             t->Select(0, 2, 2, 1);
             t->doc_->undo.BeginGroup();
             t->Type("X");
             t->doc_->undo.EndGroup();
         },
         {"abXhi"}},
        {"delete from a paragraph start", {"abc", "def", "ghi"},
         [](UndoTest* t) { t->Select(0, 0, 1, 2); t->ctx_->InsertString("", 15, 0, nullptr, 0); }, {"f", "ghi"}},
        {"Backspace joins", {"abc", "def"},
         [](UndoTest* t) { t->Cursor(1, 0); t->ctx_->InsertString(nullptr, 15, -1, nullptr, 0); }, {"abcdef"}},
        {"Delete joins", {"abc", "def"},
         [](UndoTest* t) { t->Cursor(0, 3); t->ctx_->InsertString(nullptr, 15, 1, nullptr, 0); }, {"abcdef"}},
        {"Backspace after an empty paragraph", {"abc", "", "def"},
         [](UndoTest* t) { t->Cursor(2, 0); t->ctx_->InsertString(nullptr, 15, -1, nullptr, 0); }, {"abc", "def"}},
        {"Enter inside", {"abc"}, [](UndoTest* t) { t->ctx_->SplitParagraph(0, 1); }, {"a", "bc"}},
        {"Enter at the start", {"abc"}, [](UndoTest* t) { t->ctx_->SplitParagraph(0, 0); }, {"", "abc"}},
        {"Enter at the end", {"abc"}, [](UndoTest* t) { t->ctx_->SplitParagraph(0, 3); }, {"abc", ""}},
        {"Enter in an empty paragraph", {"abc", ""}, [](UndoTest* t) { t->ctx_->SplitParagraph(1, 0); },
         {"abc", "", ""}},
        {"delete everything", {"abc", "def"},
         [](UndoTest* t) { t->Select(0, 0, 1, 3); t->ctx_->InsertString("", 15, 0, nullptr, 0); }, {""}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh document although all share one test. The pairs stay balanced
        // because gtest makes the first SetUp and the last TearDown itself.
        TearDown();
        SetUp();
        Build(c.before);
        c.edit(this);
        EXPECT_EQ(Texts(), c.after) << c.name;
        doc_->undo.Replay(ctx_);
        EXPECT_EQ(Texts(), c.before) << c.name << " undone";
        // One Replay must take back the whole edit, even one that spans paragraphs or combines a
        // deletion with typing.
        EXPECT_EQ(doc_->undo.CanUndo(), 0) << c.name;
        // Redoing means performing the edit again on the restored document, which would go wrong
        // if undo had left its structure damaged.
        c.edit(this);
        EXPECT_EQ(Texts(), c.after) << c.name << " redone";
    }
}

TEST_F(UndoTest, FormatChangeUndoRestoresEachPartsFont) {
    Build({"abcdef"});
    int32_t arial = AddFont("Arial", -240);
    int32_t times = AddFont("Times New Roman", -240);
    SetFont(0, 0, 3, arial);
    SetFont(0, 3, 6, times);
    // Setting up the fonts may leave history of its own; dropping it makes the bold change the
    // only thing to undo.
    doc_->undo.Clear();
    Select(0, 0, 0, 6);
    RefreshSelectionFormat(doc_, nullptr);
    // The order matters: the selection's format is read, the change is opened, the wanted
    // attribute is set in pending, and only then does FormatSelection apply it.
    BeginCharFormatChange(doc_);
    doc_->pending.bold = 1;
    ctx_->FormatSelection();
    EXPECT_EQ(g_fontTable.records[FontAt(0, 0)].bold, 1);
    EXPECT_EQ(g_fontTable.records[FontAt(0, 4)].bold, 1);
    // Bold is added to each part's own font, so the two parts still use different records.
    EXPECT_NE(FontAt(0, 0), FontAt(0, 4));
    doc_->undo.Replay(ctx_);
    EXPECT_EQ(FontAt(0, 0), arial);
    EXPECT_EQ(FontAt(0, 4), times);
    EXPECT_EQ(Texts(), (ParTexts{"abcdef"}));
}

// Entries occupy slots 1 to 99 and savedDepth is the slot of the newest. The 100th push destroys
// blocks[0] and moves the others down one, so blocks[1] ends in slot 1 and blocks[99] in slot 99.
TEST_F(UndoTest, SavedRangeStackDropsItsOldestAt99) {
    g_undoTestBlocksGone = 0;
    LISTELEMENT* blocks[100];
    for (int i = 0; i < 100; ++i) {
        blocks[i] = new UndoTestBlock();
        // The entry owns the block from here on; the stack destroys it when the entry goes.
        ctx_->PushSavedRange()->block = blocks[i];
    }
    EXPECT_EQ(doc_->savedDepth, 99);
    EXPECT_EQ(g_undoTestBlocksGone, 1);  // the first one, pushed out
    EXPECT_EQ(doc_->savedRanges[1].block, blocks[1]);
    EXPECT_EQ(doc_->savedRanges[99].block, blocks[99]);
    ctx_->PopSavedRange();
    EXPECT_EQ(doc_->savedDepth, 98);
    EXPECT_EQ(g_undoTestBlocksGone, 2);
    ctx_->CloseUndoGroups();
    EXPECT_EQ(doc_->savedDepth, 0);
    // The 98 entries still stacked go at once: 2 + 98 = 100.
    EXPECT_EQ(g_undoTestBlocksGone, 100);
    ctx_->PopSavedRange();  // never below 0
    EXPECT_EQ(doc_->savedDepth, 0);

    ctx_->RecordShowHiddenToggle(1);
    EXPECT_EQ(doc_->savedDepth, 1);
    EXPECT_EQ(doc_->savedRanges[1].kind, 2);
    EXPECT_EQ(doc_->savedRanges[1].block, nullptr);
    // While undoOff is set, neither call adds an entry, so the depth stays at 1.
    doc_->undoOff = 1;
    ctx_->RecordShowHiddenToggle(0);
    ctx_->RecordReplacedRange(-1);
    EXPECT_EQ(doc_->savedDepth, 1);
    doc_->undoOff = 0;
}

TEST_F(UndoTest, ReplacedRangeKeepsACopyOfTheText) {
    Build({"abcd"});
    Select(0, 1, 0, 1);
    // The selection is empty at offset 1 and the length is 2, so the range ends at 1 + 2 = 3 and
    // its block holds "bc".
    ctx_->RecordReplacedRange(2);
    ASSERT_EQ(doc_->savedDepth, 1);
    const SAVEDRANGE& entry = doc_->savedRanges[1];
    EXPECT_EQ(entry.kind, 0);
    EXPECT_EQ(entry.end.chr, 3);
    ASSERT_NE(entry.block, nullptr);
    ASSERT_NE(entry.block->paragraph, nullptr);
    EXPECT_EQ(std::string(entry.block->paragraph->text), "bc");
    EXPECT_EQ(Texts(), (ParTexts{"abcd"}));  // the document keeps its text
    TEXTPOS after{0, 4, nullptr};
    // Moves only the end of the newest entry, from offset 3 to 4.
    ctx_->SetUndoEntryEnd(&after);
    EXPECT_EQ(doc_->savedRanges[1].end.chr, 4);
    ctx_->CloseUndoGroups();
}

TEST(UndoUtilitiesTest, LineEndsAndDataChanged) {
    struct Case {
        const char* in;
        // At most one line end is skipped: a return with its line feed counts as one, but in the
        // reverse order only the line feed goes.
        const char* rest;
    } cases[] = {{"\r\nx", "x"}, {"\rx", "x"}, {"\nx", "x"}, {"\n\rx", "\rx"}, {"x", "x"}, {"", ""}};
    for (const Case& c : cases) EXPECT_STREQ(SkipLineEnd(c.in), c.rest) << c.in;
    EXPECT_EQ(SkipLineEnd(nullptr), nullptr);
    // Starts at 7 so that the test can see the length set to 0 for a null string.
    uint32_t length = 7;
    EXPECT_EQ(BStrByteLen(nullptr, &length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(MarkDataChanged(nullptr, kChangeKindData), 0);
}

}  // namespace
