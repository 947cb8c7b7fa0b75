#include "KvUndoBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the callbacks saw, in order: direction, first data byte, unit and
// action index.
struct Call {
    bool undo;
    char tag;
    int unit;
    int action;
    bool operator==(const Call&) const = default;
};
std::vector<Call> g_calls;
bool g_fail = false;

int Record(UNDOREDO* r) {
    g_calls.push_back({r->bUndo != FALSE, r->pData ? *static_cast<char*>(r->pData) : '-', r->nUnitIndex, r->nActionIndex});
    return g_fail ? 0 : 1;
}

CKvUndoUnit Unit(const char* description, const std::string& tags, LONG bytesEach = 1) {
    CKvUndoUnit unit(description);
    for (char tag : tags) {
        std::vector<char> data(static_cast<size_t>(bytesEach), tag);
        EXPECT_TRUE(unit.AppendAction(Record, data.data(), bytesEach));
    }
    return unit;
}

class UndoBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_fail = false;
        buffer.SetMaxBufferSize(100000);
    }
    CKvUndoBuffer buffer;
};

TEST(KvUndoAction, RefusesInconsistentData) {
    CKvUndoAction action;
    char byte = 'x';
    EXPECT_FALSE(action.SetData(nullptr, &byte, 1));
    EXPECT_FALSE(action.SetData(Record, nullptr, 4));
    EXPECT_FALSE(action.SetData(Record, &byte, 0));
    EXPECT_FALSE(action.Undo(nullptr));  // still no callback
    EXPECT_TRUE(action.SetData(Record, nullptr, 0));
    EXPECT_TRUE(action.SetData(Record, &byte, 1));
    byte = 'y';  // the action keeps its own copy
    UNDOREDO record;
    EXPECT_TRUE(action.Redo(&record));
    EXPECT_EQ(*static_cast<char*>(record.pData), 'x');
    EXPECT_EQ(record.lLength, 1);
    CKvUndoAction copy(action);
    UNDOREDOPROC pfn;
    void* a;
    void* b;
    LONG n;
    action.GetData(pfn, a, n);
    copy.GetData(pfn, b, n);
    EXPECT_NE(a, b);  // deep copy
}

TEST_F(UndoBufferTest, UnitsRunTheirActionsInBothOrders) {
    CKvUndoUnit unit = Unit("typing", "ABC");
    EXPECT_FALSE(unit.AppendAction(nullptr, nullptr, 0));
    EXPECT_EQ(unit.GetSize(), 3);
    EXPECT_TRUE(buffer.AppendAction(unit));
    EXPECT_TRUE(buffer.Undo());
    EXPECT_TRUE(buffer.Redo());
    EXPECT_EQ(g_calls, (std::vector<Call>{{true, 'C', 0, 2},
                                          {true, 'B', 0, 1},
                                          {true, 'A', 0, 0},
                                          {false, 'A', 0, 0},
                                          {false, 'B', 0, 1},
                                          {false, 'C', 0, 2}}));
    // Every action runs even when one fails.
    g_calls.clear();
    g_fail = true;
    EXPECT_FALSE(buffer.Undo());
    EXPECT_EQ(g_calls.size(), 3u);
}

TEST_F(UndoBufferTest, PositionsAndDescriptions) {
    EXPECT_EQ(buffer.GetUndoDescription(), "");
    EXPECT_FALSE(buffer.Undo());
    EXPECT_FALSE(buffer.Redo());
    for (const char* d : {"one", "two", "three", "four"}) buffer.AppendAction(Unit(d, "x"));
    EXPECT_EQ(buffer.GetUndoDescription(), "four");
    EXPECT_EQ(buffer.GetRedoDescription(), "");
    buffer.Undo();
    buffer.Undo();
    EXPECT_EQ(buffer.GetUndoDescription(), "two");
    EXPECT_EQ(buffer.GetRedoDescription(), "three");
    // Recording after two undos drops the two undone units.
    buffer.AppendAction(Unit("five", "y"));
    EXPECT_EQ(buffer.GetSize(), 3);
    EXPECT_FALSE(buffer.CanRedo());
    EXPECT_EQ(buffer.GetUndoDescription(), "five");

    const int top = buffer.SaveContext();
    EXPECT_TRUE(buffer.RestoreContext(0));
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_TRUE(buffer.RestoreContext(top));  // the top redoes everything
    EXPECT_EQ(buffer.SaveContext(), 3);
    EXPECT_FALSE(buffer.RestoreContext(4));
    EXPECT_FALSE(buffer.RestoreContext(-1));
}

TEST_F(UndoBufferTest, TheOldestUnitsMakeRoom) {
    CKvUndoBuffer::SetDefaultMaxBufferSize(10);
    EXPECT_EQ(CKvUndoBuffer::GetDefaultMaxBufferSize(), 1000);
    CKvUndoBuffer::SetDefaultMaxBufferSize(500000);

    buffer.AppendAction(Unit("first", "a"));
    buffer.SetMaxBufferSize(1000);  // empties the buffer
    EXPECT_EQ(buffer.GetSize(), 0);
    EXPECT_EQ(buffer.GetBufferMax(), 1000);
    for (const char* d : {"u1", "u2", "u3"}) buffer.AppendAction(Unit(d, "a", 400));
    EXPECT_EQ(buffer.GetSize(), 2);
    EXPECT_EQ(buffer.SaveContext(), 2);
    EXPECT_EQ(buffer.GetCurrentBufferedSize(), 800);
    buffer.Undo();
    buffer.Undo();
    EXPECT_EQ(buffer.GetRedoDescription(), "u2");

    // A unit larger than the maximum alone is still recorded.
    buffer.AppendAction(Unit("huge", "a", 1500));
    EXPECT_EQ(buffer.GetSize(), 1);
    EXPECT_EQ(buffer.SaveContext(), 1);
}

TEST_F(UndoBufferTest, UnifyAfterContextMergesIntoOneUnit) {
    const char* tags[] = {"a", "b", "cd", "e", "f"};
    for (const char* t : tags) buffer.AppendAction(Unit(t, t));
    buffer.Undo();  // undone units are merged as well
    EXPECT_FALSE(buffer.UnifyAfterContext(5, "x"));
    EXPECT_TRUE(buffer.UnifyAfterContext(1, "merged"));
    EXPECT_EQ(buffer.GetSize(), 2);
    EXPECT_EQ(buffer.SaveContext(), 2);
    EXPECT_EQ(buffer.GetUndoDescription(), "merged");
    g_calls.clear();
    EXPECT_TRUE(buffer.Undo());
    std::string order;
    for (const Call& c : g_calls) order += c.tag;
    EXPECT_EQ(order, "fedcb");
}

TEST_F(UndoBufferTest, MovingAnotherBufferKeepsItsUndoneUnitsUndone) {
    CKvUndoBuffer other;
    for (const char* t : {"p", "q", "r"}) other.AppendAction(Unit(t, t));
    other.Undo();
    buffer.AppendAction(Unit("own", "o"));
    g_calls.clear();
    EXPECT_TRUE(buffer.MoveUndoBufferFrom(&other));
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(other.GetSize(), 0);
    EXPECT_EQ(buffer.GetSize(), 4);
    EXPECT_EQ(buffer.SaveContext(), 3);
    EXPECT_EQ(buffer.GetRedoDescription(), "r");
    EXPECT_FALSE(buffer.MoveUndoBufferFrom(nullptr));
}

}  // namespace
