/*
 * Checks a string buffer that grows inside one global memory block and is read back in pieces.
 * Append fills the block, and GetNext hands out heap copies until it returns null. The block's
 * fate depends on who owns it: Reset frees one the buffer made, while a detached or borrowed one
 * survives. The portion test also listens to the diagnostic trace, collected in a vector that
 * outlives each table row.
 */
#include "model/LongString.h"
#include "model/Diagnostics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_lstrTraces;
void LstrTraceObserver(const char* text) { g_lstrTraces.emplace_back(text); }

// Takes ownership of p and frees it. Null also becomes "", so the end of the text has to be tested
// on the raw pointer.
std::string Portion(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

TEST(LongStringTest, EmptyBufferHasNoBlockUntilTheFirstAppend) {
    LSTRBUF buffer;
    EXPECT_EQ(buffer.handle, nullptr);
    EXPECT_EQ(buffer.owned, 1);
    EXPECT_EQ(buffer.Append("", 0), 1);
    // A length of -1 means the text is measured up to its terminator.
    EXPECT_EQ(buffer.Append("", -1), 1);
    EXPECT_EQ(buffer.handle, nullptr);
    EXPECT_EQ(buffer.GetNext(0), nullptr);
}

TEST(LongStringTest, GrowsInOneMovableZeroTerminatedBlock) {
    LSTRBUF buffer;
    ASSERT_EQ(buffer.Append("abc", 3), 1);
    HGLOBAL first = buffer.handle;
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(buffer.Append("de", -1), 1);
    EXPECT_EQ(buffer.Size(), 5);
    EXPECT_EQ(buffer.handle, first);  // a movable block keeps its handle as it grows
    // Three and two characters plus the terminator make 6 bytes, while Size() counts 5.
    EXPECT_EQ(GlobalSize(buffer.handle), 6u);
    EXPECT_EQ(GlobalFlags(buffer.handle) & GMEM_LOCKCOUNT, 0u);  // unlocked between calls
    auto* p = static_cast<const char*>(GlobalLock(buffer.handle));
    EXPECT_EQ(std::string(p, 6), std::string("abcde\0", 6));
    GlobalUnlock(buffer.handle);

    // Detached, the block is the caller's; the buffer forgets it.
    HGLOBAL taken = buffer.Detach();
    EXPECT_EQ(taken, first);
    EXPECT_EQ(buffer.handle, nullptr);
    EXPECT_EQ(buffer.Size(), 0);
    buffer.Reset();
    EXPECT_EQ(GlobalSize(taken), 6u);  // still alive
    GlobalFree(taken);
}

TEST(LongStringTest, ABufferOverAGivenBlockReadsItAndLeavesIt) {
    // Six zeroed bytes leave a terminator after the five copied. For a given block Size() reports
    // all 6.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 6);
    std::memcpy(GlobalLock(block), "hello", 5);
    GlobalUnlock(block);
    {
        // The inner scope runs the destructor before the block is checked.
        LSTRBUF buffer(block);
        EXPECT_EQ(buffer.Size(), 6);
        EXPECT_EQ(buffer.owned, 0);
        EXPECT_EQ(Portion(buffer.GetNext(0)), "hello");
        EXPECT_EQ(buffer.GetNext(0), nullptr);
    }
    EXPECT_EQ(GlobalSize(block), 6u);
    GlobalFree(block);
}

TEST(LongStringTest, ResetFreesAnOwnedBlock) {
    LSTRBUF buffer;
    buffer.Append("xyz", 3);
    HGLOBAL block = buffer.handle;
    buffer.Reset();
    EXPECT_EQ(buffer.handle, nullptr);
    EXPECT_EQ(buffer.freed, 1);
    EXPECT_EQ(GlobalFlags(block), static_cast<UINT>(GMEM_INVALID_HANDLE));
}

TEST(LongStringTest, PortionsAreCutWhereNoControlWordIsSplit) {
    struct Row {
        const char* name;
        int total;
        std::vector<std::pair<int, char>> marks;  // offsets and the characters placed there
        int rtf;
        int firstPortion;
    } rows[] = {
        {"exactly one portion", 10240, {{100, '\\'}}, 1, 10240},
        {"plain text is cut at 10240", 20000, {{10230, '\\'}}, 0, 10240},
        {"before a control word", 20000, {{10230, '\\'}}, 1, 10230},
        {"after a space", 20000, {{10230, '\\'}, {10235, ' '}}, 1, 10236},
        {"after CR LF", 20000, {{10100, '\r'}, {10101, '\n'}}, 1, 10102},
        {"never inside an escaped pair", 20000, {{5000, ' '}, {10239, '\\'}, {10240, '\\'}}, 1, 5001},
        {"LF without CR is no place", 20000, {{5000, ' '}, {10101, '\n'}}, 1, 5001},
        {"no place at all", 20000, {}, 1, 10240},
    };
    // The latest usable place within 10240 characters wins: with a backslash at 10230 and a space
    // at 10235, the cut falls after the space, at 10236. A backslash pair at 10239 and 10240
    // offers none, so the cut goes back to the space at 5000, giving 5001.
    for (const Row& row : rows) {
        // The filler holds no cutting place, so the marks alone decide the result.
        std::string text(static_cast<size_t>(row.total), 'a');
        for (auto [at, c] : row.marks) text[static_cast<size_t>(at)] = c;
        LSTRBUF buffer;
        ASSERT_EQ(buffer.Append(text.data(), row.total), 1);
        g_lstrTraces.clear();
        // Observes the first portion only, and the previous observer is back before any check
        // runs.
        DiagnosticObserver previous = SetDiagnosticObserver(LstrTraceObserver);
        std::string first = Portion(buffer.GetNext(row.rtf));
        SetDiagnosticObserver(previous);
        EXPECT_EQ(static_cast<int>(first.size()), row.firstPortion) << row.name;
        EXPECT_EQ(first, text.substr(0, first.size())) << row.name;
        bool traced = !g_lstrTraces.empty() &&
                      g_lstrTraces[0].find("Not Found CRLF or \\ or SPACE in RTF String.") != std::string::npos;
        EXPECT_EQ(traced, std::string(row.name) == "no place at all") << row.name;
        // The rest follows in order, and then nothing.
        std::string all = first;
        while (char* next = buffer.GetNext(row.rtf)) all += Portion(next);
        EXPECT_EQ(all, text) << row.name;
    }
}

TEST(LongStringTest, FindCharInString) {
    const char* s = "a:b:c";
    // Colons stand at 1 and 3, and the first is returned.
    EXPECT_EQ(FindCharInString(s, ':'), s + 1);
    EXPECT_EQ(FindCharInString(s, 'x'), nullptr);
    EXPECT_EQ(FindCharInString(nullptr, 'x'), nullptr);
}

}  // namespace
