/*
 * Checks which suggestions come back, in what order, and how they are written to the caller's
 * buffer as zero-ended strings closed by an empty one. The tests call through the fixture's
 * session; its Suggestions helper uses a large buffer and splits the answer into a list, while
 * tests of buffer sizes, scores and errors call SSCE_Suggest directly. The last test shares one
 * session among threads.
 */
#include "SpellTestSupport.h"

#include <thread>

namespace {

class SuggestTest : public SpellSession {};

TEST_F(SuggestTest, DictionarySuggestionsBestFirst) {
    Open({"ssceam2.clx"});
    struct Case {
        const char* word;
        const char* first;
    };
    // The suggestion follows the capital of the word: "Recieve" must give "Receive", not
    // "receive".
    const Case cases[] = {{"recieve", "receive"}, {"Recieve", "Receive"}, {"definately", "definitely"},
                          {"managment", "management"}};
    for (const auto& c : cases) {
        std::vector<std::string> s = Suggestions(c.word);
        ASSERT_FALSE(s.empty()) << c.word;
        EXPECT_EQ(s[0], c.first) << c.word;
    }
    SHORT scores[10];
    char buf[1024];
    // Filled with -1 so that a score the engine fails to write is caught by the lower bound below.
    std::fill(std::begin(scores), std::end(scores), SHORT(-1));
    ASSERT_EQ(SSCE_Suggest(sid_, "recieve", 100, buf, sizeof buf, scores, 10), 0);
    size_t n = Split(buf).size();
    for (size_t i = 0; i < std::min<size_t>(n, 10); ++i) {
        EXPECT_GE(scores[i], 0);
        EXPECT_LE(scores[i], 100);
    }
    // A smaller depth may shorten the list but never lengthen it.
    EXPECT_LE(Suggestions("recieve", 1).size(), Suggestions("recieve", 100).size());
}

TEST_F(SuggestTest, WordsTheUserAddedAreOffered) {
    Open({"ssceam2.clx", "tech.tlx"});
    // One lexicon in memory holds all three kinds of entry: a word to offer, a change whose other
    // word must come first, and an excluded word.
    SHORT lex = Temp();
    SSCE_AddToLex(sid_, lex, "Kovalenko", SSCE_IGNORE_ACTION, nullptr);
    SSCE_AddToLex(sid_, lex, "teh", SSCE_AUTO_CHANGE_ACTION, "the");
    SSCE_AddToLex(sid_, lex, "recieved", SSCE_EXCLUDE_ACTION, nullptr);
    struct Case {
        const char* word;
        const char* first;
    };
    // Case is carried over: "KOVALENCO" gets the entry in capitals, and "kovalenko", wrong only in
    // its first letter's case, gets it as entered.
    const Case cases[] = {{"Kovalenco", "Kovalenko"}, {"kovalenko", "Kovalenko"}, {"KOVALENCO", "KOVALENKO"},
                          {"Kubernets", "Kubernetes"}, {"teh", "the"}};
    for (const auto& c : cases) {
        std::vector<std::string> s = Suggestions(c.word);
        ASSERT_FALSE(s.empty()) << c.word;
        EXPECT_EQ(s[0], c.first) << c.word;
    }
    // A word the lexicons exclude is never suggested.
    std::vector<std::string> s = Suggestions("recievd");
    EXPECT_EQ(std::find(s.begin(), s.end(), "recieved"), s.end());
}

// The caller grows the buffer while the answer is "too small", as the spell
// checker does, and ends with the whole list.
TEST_F(SuggestTest, BufferTooSmallHoldsWholeSuggestionsAndTheEnd) {
    Open({"ssceam2.clx"});
    std::vector<std::string> all = Suggestions("recieve");
    ASSERT_GE(all.size(), 2u);
    std::vector<char> buf;
    SHORT rc = 0;
    int rounds = 0;
    for (size_t k = 1;; ++k, ++rounds) {
        // Two bytes more than the engine is told of, all non-zero, so an end missing from the
        // answer cannot be mistaken for one that was already there.
        buf.assign(k * 4 + 2, '\x7f');
        rc = SSCE_Suggest(sid_, "recieve", 100, buf.data(), static_cast<LONG>(k * 4), nullptr, 0);
        if (rc != SSCE_BUFFER_TOO_SMALL_ERR) break;
        // What fits is a prefix of the list, ended by an empty string.
        std::vector<std::string> part = Split(buf.data());
        ASSERT_LE(part.size(), all.size());
        EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin()));
    }
    EXPECT_EQ(rc, 0);
    // Only refused rounds are counted, as the break skips the increment. "receive" with its zero
    // and the final one needs 9 bytes, so the rounds with 4 and 8 bytes must both fail.
    EXPECT_GT(rounds, 1);
    EXPECT_EQ(Split(buf.data()), all);

    // The smallest buffer allowed has room for the final zero alone.
    char one[1];
    EXPECT_EQ(SSCE_Suggest(sid_, "recieve", 100, one, 1, nullptr, 0), SSCE_BUFFER_TOO_SMALL_ERR);
    EXPECT_EQ(one[0], '\0');
}

TEST_F(SuggestTest, BadArguments) {
    char buf[64];
    // Depth runs from 1 to 100, so the values just outside are tried. Each call here has one bad
    // argument, so the error can only come from that one.
    EXPECT_EQ(SSCE_Suggest(sid_, "word", 0, buf, sizeof buf, nullptr, 0), SSCE_INVALID_ARGUMENT_ERR);
    EXPECT_EQ(SSCE_Suggest(sid_, "word", 101, buf, sizeof buf, nullptr, 0), SSCE_INVALID_ARGUMENT_ERR);
    EXPECT_EQ(SSCE_Suggest(sid_, "word", 100, buf, 0, nullptr, 0), SSCE_INVALID_ARGUMENT_ERR);
    EXPECT_EQ(SSCE_Suggest(sid_, nullptr, 100, buf, sizeof buf, nullptr, 0), SSCE_INVALID_ARGUMENT_ERR);
    EXPECT_EQ(SSCE_Suggest(999, "word", 100, buf, sizeof buf, nullptr, 0), SSCE_BAD_SESSION_ID_ERR);
    // No lexicon: an empty list.  A word longer than any a dictionary holds
    // has none either.
    EXPECT_EQ(SSCE_Suggest(sid_, "word", 100, buf, sizeof buf, nullptr, 0), 0);
    EXPECT_EQ(buf[0], '\0');
    Open({"ssceam2.clx"});
    // At 250 bytes the word is still within the 255 that TextLexicon::kMaxWord allows.
    std::string longWord(250, 'q');
    EXPECT_EQ(SSCE_CheckWord(sid_, longWord.c_str(), nullptr, 0), SSCE_MISSPELLED_WORD_RSLT);
    EXPECT_EQ(SSCE_Suggest(sid_, longWord.c_str(), 100, buf, sizeof buf, nullptr, 0), 0);
    EXPECT_EQ(buf[0], '\0');
}

// One session used from several threads at once, as the background checker
// and the user-interface thread do.
TEST_F(SuggestTest, ConcurrentChecksAndSuggestionsInOneSession) {
    Open({"ssceam2.clx", "tech.tlx"});
    SHORT lex = Temp();
    std::vector<std::thread> threads;
    // The threads count failures here, and the test judges the total after the join.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        // `t` is captured by value because the loop changes it while the threads run; the rest is
        // shared by reference and outlives them through the join.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                if (SSCE_CheckWord(sid_, "receive", nullptr, 0) != 0) ++wrong;
                if (SSCE_CheckWord(sid_, "recieve", nullptr, 0) != SSCE_MISSPELLED_WORD_RSLT) ++wrong;
                std::string w = "word" + std::string(1, static_cast<char>('a' + t));
                // Each thread adds its own word 50 times. Repeats replace the entry, so four
                // entries remain, which the size below relies on.
                SSCE_AddToLex(sid_, lex, w.c_str(), SSCE_IGNORE_ACTION, nullptr);
                if (i % 10 == 0) {
                    char buf[512];
                    if (SSCE_Suggest(sid_, "recieve", 50, buf, sizeof buf, nullptr, 0) != 0) ++wrong;
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    LONG size = 0;
    SSCE_GetLexInfo(sid_, lex, &size, nullptr, nullptr);
    EXPECT_EQ(size, 4 * 8 + 1);  // "wordX\ti" and a zero for each thread's word, then the end
}

}  // namespace
