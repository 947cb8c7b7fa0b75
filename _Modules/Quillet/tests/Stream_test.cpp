/*
 * Exercises the QLTSTREAM classes by writing portions through Put or Printf, or reading chunks
 * through Get and GetChar, then comparing what reached the memory block, the file or the host
 * events. The same class serves files and host events, and its mode argument picks between them:
 * negative modes write and positive ones read. Output gathers in a buffer that Flush hands to the
 * sink, and a stream destroyed with flushOnClose set flushes once more, so several tests end the
 * stream's scope before checking the result. The last test works on the helpers that cut RTF into
 * chunks without a stream.
 */
#include "formats/Stream.h"
#include "model/LongString.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "tests/QltTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The length comes from Size(), not from a terminating zero, so zero bytes in the data would show
// up in a comparison. A stream that holds no block yet gives an empty string.
std::string MemoryText(REAL2_QLTSTREAM& s) {
    if (!s.lstr->handle) return {};
    auto* p = static_cast<const char*>(GlobalLock(s.lstr->handle));
    std::string text(p, static_cast<size_t>(s.lstr->Size()));
    GlobalUnlock(s.lstr->handle);
    return text;
}

// Drains the stream until Get returns null. The chunk is copied before the next Get, so the result
// does not depend on how long the stream keeps its buffer. The error value is that of the final
// call, the one that returned null.
std::vector<std::string> ReadChunks(QLTSTREAM& s, int* err = nullptr) {
    std::vector<std::string> chunks;
    int e = 0;
    while (char* c = s.Get(&e)) chunks.emplace_back(c);
    if (err) *err = e;
    return chunks;
}

// Gives a test its own temporary directory and a control that is registered as live while the test
// runs. The control's events go to events_, which counts the reads and records the data of the
// writes.
class StreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/qltstreamXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        control_.SetEvents(&events_);
        AddLiveControl(&control_);
    }
    void TearDown() override {
        RemoveLiveControl(&control_);
        std::string cmd = "rm -rf " + dir_;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string Path(const char* name) { return dir_ + "/" + name; }
    void WriteFile(const std::string& path, const std::string& text) {
        // The unnamed ofstream is destroyed at the end of this statement, which closes the file. A
        // stream opened on the next line therefore sees the complete text.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string dir_;
    RecordingEvents events_;
    CQLT32Ctrl control_;
};

// With raw 0, the first two portions bring the line to 200 characters; the third would take it to
// 300, past 256, so a line break goes in before it and the portion itself stays unsplit. With raw
// 1 nothing is inserted.
TEST_F(StreamTest, PutBreaksLinesWhereAPortionCrossesA256ByteBoundary) {
    std::string hundred(100, 'x');
    for (int raw : {0, 1}) {
        REAL2_QLTSTREAM s(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
        s.raw = raw;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s.Put(hundred.c_str(), 100), 0);
        EXPECT_EQ(s.Flush(), 0);
        std::string expected = raw ? hundred + hundred + hundred : hundred + hundred + "\r\n" + hundred;
        EXPECT_EQ(MemoryText(s), expected) << "raw " << raw;
    }
}

// The buffered 29000 characters plus 1000 make exactly 30000, which already counts as reaching the
// flush point. The first event therefore carries the a's alone, and count is 1000 afterwards, not
// 30000. A length of -1 makes Put measure the string itself.
TEST_F(StreamTest, APutReachingTheFlushPointFlushesBeforeIt) {
    std::string path = Path("out.txt");
    std::vector<size_t> writes;
    {
        REAL4_QLTSTREAM s(nullptr, nullptr, &control_, nullptr, -3, nullptr);
        s.raw = 1;
        std::string a(29000, 'a'), b(1000, 'b');
        EXPECT_EQ(s.Put(a.c_str(), -1), 0);
        EXPECT_TRUE(events_.puts.empty());
        EXPECT_EQ(s.Put(b.c_str(), 1000), 0);  // 30000: flush first, b starts the buffer
        ASSERT_EQ(events_.puts.size(), 1u);
        EXPECT_EQ(events_.puts[0], a);
        EXPECT_EQ(s.count, 1000);
    }
    // Destroyed with flushOnClose set, the stream flushes once more.
    ASSERT_EQ(events_.puts.size(), 2u);
    EXPECT_EQ(events_.puts[1], std::string(1000, 'b'));
}

// 70000 characters are more than twice the 30000 flush point. The z at the very end would reveal a
// lost tail, and the small Put that follows shows that later data still lands behind the large
// portion.
TEST_F(StreamTest, APortionLargerThanTheBufferReachesTheSinkWhole) {
    REAL2_QLTSTREAM s(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
    s.raw = 1;
    std::string big(70000, 'q');
    big[69999] = 'z';
    EXPECT_EQ(s.Put(big.c_str(), 70000), 0);
    EXPECT_EQ(s.Put("!", 1), 0);
    EXPECT_EQ(s.Flush(), 0);
    EXPECT_EQ(MemoryText(s), big + "!");
}

TEST_F(StreamTest, PrintfFormatsIntoTheBuffer) {
    REAL2_QLTSTREAM s(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
    // The formatted text is "\fs24 \f3 x": five characters, a space, three characters, a space and
    // one character, 11 in total.
    EXPECT_EQ(s.Printf("\\fs%d \\f%ld %s", 24, 3L, "x"), 0);
    EXPECT_EQ(s.count, 11);
    // Control words near the flush point go to the sink without overflow.
    std::string filler(29990, 'f');
    // The 11 characters already buffered plus 29990 pass 30000, and so does the first of the
    // 14-character control words added to the filler. Both crossings must keep the order and lose
    // nothing: 11 + 29990 + 40 * 14 = 30551 characters arrive.
    s.raw = 1;
    EXPECT_EQ(s.Put(filler.c_str(), -1), 0);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(s.Printf("\\QLTht%ld ", 1000000L + i), 0);
    EXPECT_EQ(s.Flush(), 0);
    std::string text = MemoryText(s);
    EXPECT_EQ(text.substr(0, 11), "\\fs24 \\f3 x");
    EXPECT_EQ(text.size(), 11 + 29990 + 40 * 14u);
    EXPECT_EQ(text.substr(text.size() - 14), "\\QLTht1000039 ");
    EXPECT_EQ(s.Reserved(), 0);
}

// 100 portions of 4000 offer 400000 bytes to a stream limited to 320000. The surplus is dropped
// without an error, so a caller can't tell from the return values that the data was cut.
TEST_F(StreamTest, MemoryStreamKeepsToItsLimitAndReportsSuccess) {
    REAL2_QLTSTREAM s(nullptr, nullptr, nullptr, nullptr, nullptr, 320000);
    s.raw = 1;
    std::string portion(4000, 'm');
    for (int i = 0; i < 100; ++i) ASSERT_EQ(s.Put(portion.c_str(), 4000), 0);
    EXPECT_EQ(s.Flush(), 0);
    EXPECT_EQ(s.error, 0);
    EXPECT_EQ(s.lstr->Size(), 320000);
    // The block is about to leave the stream, so the closing flush is switched off first. After
    // Detach the handle belongs to the test, which frees it; its size is one byte more than the
    // data.
    s.flushOnClose = 0;
    HGLOBAL taken = s.lstr->Detach();
    EXPECT_EQ(GlobalSize(taken), 320001u);
    GlobalFree(taken);
}

// The only place to cut in 15000 bytes is before the backslash at 10230, so the first chunk ends
// there and the second begins with the control character. Joined, the chunks must give the text
// back unchanged.
TEST_F(StreamTest, MemoryStreamReadsAGivenBlockInRtfSafeChunks) {
    std::string text(15000, 'r');
    text[10230] = '\\';
    // The extra zeroed byte ends the text with a zero. The stream only borrows this block: it must
    // still have its full size after the stream is gone, and the test frees it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    std::memcpy(GlobalLock(block), text.data(), text.size());
    GlobalUnlock(block);
    {
        REAL2_QLTSTREAM s(nullptr, nullptr, nullptr, nullptr, block, -1);
        s.flushOnClose = 0;
        auto chunks = ReadChunks(s);
        ASSERT_EQ(chunks.size(), 2u);
        EXPECT_EQ(chunks[0].size(), 10230u);
        EXPECT_EQ(chunks[1][0], '\\');
        EXPECT_EQ(chunks[0] + chunks[1], text);
    }
    EXPECT_EQ(GlobalSize(block), text.size() + 1);  // the caller's block survives
    GlobalFree(block);
}

// Get returns the caller's own pointer, not a copy, which is why buf stays null. GetChar reports
// the end of the string as 0.
TEST_F(StreamTest, StringStreamHandsOutItsStringAndItsRest) {
    char text[] = "{\\rtf1 abc}";
    REAL1_QLTSTREAM s(nullptr, nullptr, text);
    EXPECT_EQ(s.len, 11);
    EXPECT_EQ(s.buf, nullptr);
    int err = -1;
    char* c = s.Get(&err);
    EXPECT_EQ(c, text);
    EXPECT_EQ(err, 0);
    // The consumed part is the offset of the pointer plus the count: 3 + 4 = 7, so the next Get
    // starts at index 7, the "a" of "abc}".
    s.SetCount(c + 3, 4);  // consumed "{\rtf1 "
    EXPECT_STREQ(s.Get(&err), "abc}");
    EXPECT_EQ(s.Get(&err), nullptr);

    char other[] = "xy";
    s.Set(nullptr, static_cast<int*>(std::malloc(4)), other);
    EXPECT_EQ(s.GetChar(), 'x');
    EXPECT_EQ(s.GetChar(), 'y');
    EXPECT_EQ(s.GetChar(), 0);
    s.FinishStream();
    EXPECT_EQ(s.owned, nullptr);
    EXPECT_EQ(s.Put("no", 2), 1);  // read only
}

// A failed open shows in error right after construction. The calls made afterwards must stay
// harmless: reads deliver null or 0, and Put returns 1.
TEST_F(StreamTest, FileStreamOnAMissingFileDeliversNothing) {
    std::string path = Path("missing.rtf");
    REAL4_QLTSTREAM s(nullptr, nullptr, &control_, nullptr, 1, path.data());
    EXPECT_EQ(s.error, 1);
    EXPECT_EQ(s.buf, nullptr);
    int err = -1;
    EXPECT_EQ(s.Get(&err), nullptr);
    EXPECT_EQ(s.GetChar(), 0);
    EXPECT_EQ(s.Put("x", 1), 1);
}

// The writer lives in an inner block because its last data reaches the file when it is destroyed;
// reading the file before that could miss the buffered text.
TEST_F(StreamTest, FileStreamWritesAndReadsBack) {
    std::string path = Path("round.txt");
    {
        REAL4_QLTSTREAM w(nullptr, nullptr, &control_, nullptr, -1, path.data());
        ASSERT_EQ(w.error, 0);
        w.raw = 1;
        EXPECT_EQ(w.Put("line one\r\n", -1), 0);
        EXPECT_EQ(w.Printf("%d%s", 42, "!"), 0);
    }
    EXPECT_EQ(ReadFile(path), "line one\r\n42!");
    REAL4_QLTSTREAM r(nullptr, nullptr, &control_, nullptr, 1, path.data());
    r.SetTxtFormat(1);
    std::string got;
    // GetChar returns 0 at the end, so this loop suits only text without zero bytes.
    for (int c; (c = r.GetChar()) != 0;) got += static_cast<char>(c);
    EXPECT_EQ(got, "line one\r\n42!");
    EXPECT_EQ(r.GetChar(), 0);
    EXPECT_TRUE(events_.puts.empty());  // file mode 1 fires no host events
}

TEST_F(StreamTest, RtfFromAFileIsCutAtTokenBoundaries) {
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> chunks;
    };
    std::string a1994(1994, 'a');
    std::string a2000(2000, 'a');
    std::string a500(500, 'a');
    Row rows[] = {
        // The first portion of 2000 bytes ends inside "hello", which follows
        // a control word and a space: the word starts the next chunk.
        {"word after a control word", a1994 + "\\b hello world", {a1994 + "\\b ", "hello ", "world"}},
        // No place to cut after the first byte: held back and joined.
        {"portion without a place", a2000 + a500 + " end", {a2000 + a500 + " ", "end"}},
        // A doubled backslash at the portion's end is no place to cut.
        {"escaped backslash", std::string(1000, 'a') + " " + std::string(997, 'b') + "\\\\" + "c\\par x",
         {std::string(1000, 'a') + " ", std::string(997, 'b') + "\\\\" + "c\\par ", "x"}},
    };
    // The same file name is rewritten for each row, so the stream of the previous row has to be
    // gone first. Its scope is the loop body, which ensures that. In the first row 1994 + 3 + 3 =
    // 2000, so the portion ends after "hel" and those three letters are carried over to join "lo
    // ".
    for (const Row& row : rows) {
        std::string path = Path("in.rtf");
        WriteFile(path, row.text);
        REAL4_QLTSTREAM s(nullptr, nullptr, &control_, nullptr, 1, path.data());
        ASSERT_EQ(s.error, 0) << row.name;
        s.flushOnClose = 0;
        int err = -1;
        EXPECT_EQ(ReadChunks(s, &err), row.chunks) << row.name;
        EXPECT_EQ(err, 0);
        EXPECT_EQ(s.atEnd, 1);
    }
}

// After SetCount(c + 2, 1) the position is 2 + 1 = 3, so "abc" counts as consumed and the next Get
// returns the remaining five characters of the same buffer contents.
TEST_F(StreamTest, SetCountMakesTheNextGetReturnTheRest) {
    std::string path = Path("rest.txt");
    WriteFile(path, "abcdefgh");
    REAL4_QLTSTREAM s(nullptr, nullptr, &control_, nullptr, 1, path.data());
    s.SetTxtFormat(1);
    s.flushOnClose = 0;
    int err = 0;
    char* c = s.Get(&err);
    ASSERT_STREQ(c, "abcdefgh");
    s.SetCount(c + 2, 1);
    EXPECT_EQ(s.pos, 3);
    EXPECT_STREQ(s.Get(&err), "defgh");
    EXPECT_EQ(s.Get(&err), nullptr);
}

TEST_F(StreamTest, HostEventsCarryTheDataInModeThree) {
    // Reading: the host supplies two portions and then clears the flag.
    std::vector<std::string> supply = {"first ", "second"};
    size_t next = 0;
    // The flag arrives as 0 with empty data, and the host sets it to 1 to say that it supplied
    // something. On the third call it is left at 0, which ends the input; hence three calls for
    // two portions.
    events_.onGet = [&](int16_t& flag, std::string& data) {
        EXPECT_EQ(flag, 0);
        EXPECT_TRUE(data.empty());
        if (next < supply.size()) {
            flag = 1;
            data = supply[next++];
        }
    };
    {
        REAL4_QLTSTREAM s(nullptr, nullptr, &control_, nullptr, 3, nullptr);
        s.SetTxtFormat(1);
        EXPECT_EQ(s.error, 0);
        EXPECT_EQ(ReadChunks(s), (std::vector<std::string>{"first ", "second"}));
        EXPECT_EQ(s.Get(nullptr), nullptr);  // at the end, the host is not asked again
        EXPECT_EQ(events_.gets, 3);
    }
    // Destroyed after a read, the stream flushes once: an empty QLTPut.
    ASSERT_EQ(events_.puts.size(), 1u);
    EXPECT_EQ(events_.puts[0], "");

    // Writing: every flush is one QLTPut; a host that clears the flag fails it.
    events_.puts.clear();
    REAL4_QLTSTREAM w(nullptr, nullptr, &control_, nullptr, -3, nullptr);
    EXPECT_EQ(w.Put("{\\rtf1}", -1), 0);
    EXPECT_EQ(w.Flush(), 0);
    // From here the host refuses data. The Put still succeeds because it only fills the buffer;
    // the failure appears at the Flush and stays in error, so the next Put returns 1 at once. The
    // refused "more" is still recorded, since the event did fire.
    events_.onPut = [](int16_t& flag, std::string&) { flag = 0; };
    EXPECT_EQ(w.Put("more", -1), 0);
    EXPECT_NE(w.Flush(), 0);
    EXPECT_EQ(w.error, 1);
    EXPECT_EQ(w.Put("x", 1), 1);
    EXPECT_EQ(events_.puts, (std::vector<std::string>{"{\\rtf1}", "more"}));
    w.flushOnClose = 0;
}

// The handler sets the flag and supplies data as if all were well, but the control is gone when it
// returns, so the data must be ignored. The caller gets null with err 0, while error 2 and atEnd
// keep the stream from asking the host again.
TEST_F(StreamTest, AHostThatDestroysTheControlDuringQLTGetEndsTheInput) {
    events_.onGet = [&](int16_t& flag, std::string& data) {
        flag = 1;
        data = "never used";
        RemoveLiveControl(&control_);
        NoteWindowDestroyed();
    };
    REAL4_QLTSTREAM s(nullptr, nullptr, &control_, nullptr, 3, nullptr);
    s.flushOnClose = 0;
    int err = -1;
    EXPECT_EQ(s.Get(&err), nullptr);
    EXPECT_EQ(err, 0);  // the caller sees a normal end
    EXPECT_EQ(s.error, 2);
    EXPECT_EQ(s.atEnd, 1);
    EXPECT_EQ(s.Get(&err), nullptr);
    EXPECT_EQ(events_.gets, 1);
    // Puts back the registration that the handler removed, so that TearDown finds the control as
    // SetUp left it.
    AddLiveControl(&control_);
}

TEST_F(StreamTest, ModeTwoPassesEveryPortionThroughTheHost) {
    std::string path = Path("filtered.txt");
    // Writing: the host's string replaces the portion in the file; an empty
    // string writes nothing.
    events_.onPut = [](int16_t&, std::string& data) {
        // Changing the string in place is enough to change what is written. The recorder keeps the
        // data as it was before the handler ran, so puts holds "shout" while the file holds
        // "SHOUT".
        for (char& c : data) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    };
    {
        REAL4_QLTSTREAM w(nullptr, nullptr, &control_, nullptr, -2, path.data());
        EXPECT_EQ(w.Put("shout", -1), 0);
    }
    EXPECT_EQ(ReadFile(path), "SHOUT");
    EXPECT_EQ(events_.puts, std::vector<std::string>{"shout"});

    // Reading: the host sees each portion (flag 1) and at the end of the
    // file is asked with no data (flag 0); it may supply more there.
    std::vector<std::pair<int16_t, std::string>> seen;
    events_.onGet = [&](int16_t& flag, std::string& data) {
        seen.emplace_back(flag, data);
        // Data is supplied at the end of the file just once, on the second call. The stream then
        // asks again with flag 0, and leaving it at 0 ends the reading; a handler that answered
        // each such call would never let it end.
        if (flag == 0 && seen.size() == 2) {
            flag = 1;
            data = " tail";
        }
    };
    REAL4_QLTSTREAM r(nullptr, nullptr, &control_, nullptr, 2, path.data());
    r.SetTxtFormat(1);
    r.flushOnClose = 0;
    EXPECT_EQ(ReadChunks(r), (std::vector<std::string>{"SHOUT", " tail"}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::pair<int16_t, std::string>{1, "SHOUT"}));
    EXPECT_EQ(seen[1], (std::pair<int16_t, std::string>{0, ""}));
    EXPECT_EQ(seen[2], (std::pair<int16_t, std::string>{0, ""}));
}

// Construction succeeds and the failure shows on use. Get reports it through err, and GetChar
// returns -1, which differs from the 0 of a normal end. Put still accepts data until a Flush has
// failed.
TEST_F(StreamTest, LongStringStreamFailsWhileItsModuleIsAbsent) {
    REAL5_QLTSTREAM s(nullptr, nullptr, &control_, nullptr, -1);
    EXPECT_EQ(s.error, 0);
    int err = 0;
    EXPECT_EQ(s.Get(&err), nullptr);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(s.GetChar(), -1);
    EXPECT_EQ(s.Put("data", -1), 0);  // buffered
    EXPECT_NE(s.Flush(), 0);
    EXPECT_EQ(s.error, 1);
    EXPECT_EQ(s.Put("more", -1), 1);
    s.flushOnClose = 0;
}

TEST(RtfCarryTest, FindBreakTailAndPrepareRealRtf) {
    struct Row {
        const char* portion;
        const char* tail;
    } rows[] = {
        {"\\b hello", "hello"}, {"abc\r\ndef", "def"}, {"ab\\par", "\\par"}, {"ab\\\\cd", "ab\\\\cd"},
        {"\\abc", "\\abc"},     {"abc ", ""},          {"x", "x"},
    };
    // The tail is the part after the last place to cut: behind a space or a line break, or before
    // the backslash of a control word. A cut before the first byte is no use, so "\abc" is all
    // tail. The tail points into the portion itself and runs to its end.
    for (const Row& row : rows) {
        std::string p = row.portion;
        int taillen = -1;
        char* tail = FindBreakTail(p.data(), static_cast<int>(p.size()), &taillen);
        EXPECT_EQ(std::string(tail, static_cast<size_t>(taillen)), row.tail) << row.portion;
        EXPECT_EQ(tail + taillen, p.data() + p.size());
    }

    // Keeps the uncut tail between calls. Portions come from malloc because the call takes them
    // over, while a chunk that is returned is the caller's to free. A null result with n -1 means
    // "held back, supply more"; null with n 0 means the input is finished.
    RTFREST carry;
    auto portion = [](const char* s) {
        char* p = static_cast<char*>(std::malloc(std::strlen(s) + 1));
        std::strcpy(p, s);
        return p;
    };
    int n = 5;
    EXPECT_EQ(carry.PrepareRealRtf(portion("nobrk"), &n), nullptr);  // held back whole
    EXPECT_EQ(n, -1);
    // "nobrk" and "ing \par1" join to 14 characters, and the last cut lies before "\par1": 9 are
    // returned and 5 are kept as the rest. The result length equals the input length here only by
    // coincidence.
    n = 9;
    char* c = carry.PrepareRealRtf(portion("ing \\par1"), &n);
    EXPECT_STREQ(c, "nobrking ");
    EXPECT_EQ(n, 9);
    std::free(c);
    EXPECT_STREQ(carry.rest, "\\par1");
    n = 0;
    c = carry.PrepareRealRtf(nullptr, &n);  // end of input: the rest is the last chunk
    EXPECT_STREQ(c, "\\par1");
    EXPECT_EQ(n, 5);
    std::free(c);
    EXPECT_EQ(carry.PrepareRealRtf(nullptr, &n), nullptr);
    EXPECT_EQ(n, 0);
}

}  // namespace
