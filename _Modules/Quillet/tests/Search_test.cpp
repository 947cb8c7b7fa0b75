/*
 * Searches small documents for phrases and for stretches of a given format, forwards and
 * backwards, and compares the answers with offsets worked out by hand. A search starts at the
 * document's cursor, so Find sets the cursor, calls find_phraseEX through a fake host and hands
 * result, start and length to ExpectFound or ExpectNone. Start positions are given as paragraph
 * and character, while answers are linear offsets in which a paragraph break counts 2. The control
 * must be live and its value stored in the host before a search, and fonts must be added before
 * runs can name them. The range search is tested on bare strings, without a document.
 */
#include "model/Notify.h"
#include "model/Search.h"
#include "tests/RtfTestSupport.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

// Forward is the negative value here, so swapping the two signs turns the searches round without a
// compile error.
constexpr int32_t kForward = -1;
constexpr int32_t kBackward = 1;

// The format arguments of find_phraseEX; -4096 is any.
struct Format {
    const char* face = "";
    int32_t height = kNotGiven, width = kNotGiven, bold = kNotGiven, italic = kNotGiven;
    int32_t underline = kNotGiven, strike = kNotGiven, shadow = kNotGiven, subSup = kNotGiven;
    int32_t colour = kNotGiven, hidden = kNotGiven, hTag = kNotGiven;
};

// The return value and the two out values of one search: start is a linear offset in the document,
// length a count of characters.
struct Found {
    int32_t result, start, length;
};

class SearchTest : public RtfReadTest {
protected:
    // The search functions reach the document through the host's QltStruct value, which has to
    // match a live control. Both steps are needed: a host with another value gets kFindNone, as
    // the last test shows.
    void SetUp() override {
        RtfReadTest::SetUp();
        AddLiveControl(control_);
        host_.SetI4(u"QltStruct", ControlStructValue(control_));
    }

    // find_phraseEX from (p, c); start and length stay -1 when it leaves them.
    Found Find(int32_t p, int32_t c, const char* phrase, int32_t direction, int32_t matchCase = 0,
               const Format& f = Format{}) {
        // The start position is not an argument of find_phraseEX; it is taken from the cursor, so
        // it has to be written before the call.
        doc_->cursor = TEXTPOS{p, c, nullptr};
        // The -1 presets let ExpectNone tell that a failed search wrote nothing.
        Found r{0, -1, -1};
        r.result = find_phraseEX(&host_, phrase, direction, matchCase, f.face, f.height, f.width, f.bold, f.italic,
                                 f.underline, f.strike, f.shadow, f.subSup, f.colour, f.hidden, f.hTag, &r.start,
                                 &r.length);
        return r;
    }
    static void ExpectFound(const Found& found, int32_t start, int32_t length, const std::string& what) {
        EXPECT_EQ(found.result, 1) << what;
        EXPECT_EQ(found.start, start) << what;
        EXPECT_EQ(found.length, length) << what;
    }
    static void ExpectNone(const Found& found, const std::string& what) {
        EXPECT_EQ(found.result, kFindNone) << what;
        EXPECT_EQ(found.start, -1) << what;
        EXPECT_EQ(found.length, -1) << what;
    }

    // Adds a font and returns the number by which the run lists below refer to it. Height and
    // width are in twips, a negative height as in "Arial", -200 for 10 points.
    int32_t AddFontRecord(const char* face, int32_t height, const std::function<void(FONTREC&)>& set = {}) {
        FONTREC rec{};
        // Copying at most kFaceSize - 1 characters into the zeroed record leaves the final zero in
        // place even for a face name that is too long.
        std::strncpy(rec.face, face, kFaceSize - 1);
        rec.height = height;
        rec.charset = ANSI_CHARSET;
        // The changes come before ComputeDeviceRequest, so that what it derives from the record
        // already takes account of bold, width or hidden.
        if (set) set(rec);
        ComputeDeviceRequest(doc_, &rec);
        return FindOrAddFont(doc_, &rec, -1, -1);
    }

    FakeDispatch host_;
};

// 10 characters, then a two-letter word twice at 1 and 4, then a word in two cases.
const char kPhraseDocument[] = "{\\rtf1 0123456789\\par [ab ab]\\par The Apple and the apple}";
constexpr int32_t kSecondPar = 12;  // linear offset of the second paragraph
// 10 characters and a break of 2 put the second paragraph at 12; its 7 characters and another
// break give 12 + 7 + 2 = 21.
constexpr int32_t kThirdPar = 21;

// In "[ab ab]" the matches cover 1..3 and 4..6. Backwards a match has to end at or before the
// cursor: from 5 the second one ends too late and the first is found, from 3 the first just fits.
// In the third paragraph "Apple" stands at 4 and "apple" at 18, which separates the searches with
// and without case.
TEST_F(SearchTest, PhrasesFromTheCursorForwardsAndBackwards) {
    ASSERT_EQ(Read(kPhraseDocument), 1);
    ASSERT_EQ(Paragraphs(), "0123456789|[ab ab]|The Apple and the apple");
    ExpectFound(Find(1, 0, "ab", kForward), kSecondPar + 1, 2, "forward to the first");
    ExpectFound(Find(1, 1, "ab", kForward), kSecondPar + 1, 2, "a match at the cursor");
    ExpectFound(Find(1, 2, "ab", kForward), kSecondPar + 4, 2, "forward to the second");
    ExpectFound(Find(1, 6, "ab", kBackward), kSecondPar + 4, 2, "backward to the second");
    ExpectFound(Find(1, 5, "ab", kBackward), kSecondPar + 1, 2, "backward past one ending after the cursor");
    ExpectFound(Find(1, 3, "ab", kBackward), kSecondPar + 1, 2, "backward to one ending at the cursor");
    ExpectFound(Find(0, 0, "ab", kForward), kSecondPar + 1, 2, "in the next paragraph, its break counting 2");
    ExpectFound(Find(2, 0, "ab", kBackward), kSecondPar + 4, 2, "backward into the paragraph before");
    ExpectNone(Find(1, 5, "ab", kForward), "no wrap to the document start");
    ExpectNone(Find(1, 1, "ab", kBackward), "no wrap to the document end");
    // The 9 ends the first paragraph and "[a" begins the second, so the phrase would match if the
    // texts were joined without their break.
    ExpectNone(Find(0, 0, "9[a", kForward), "never across a paragraph break");
    ExpectNone(Find(2, 23, "apple", kForward), "from the document end");
    ExpectNone(Find(0, 0, "0123456789x", kForward), "longer than every paragraph");

    ExpectFound(Find(2, 0, "apple", kForward), kThirdPar + 4, 5, "without case");
    ExpectFound(Find(2, 0, "apple", kForward, 1), kThirdPar + 18, 5, "with case");
    ExpectFound(Find(2, 23, "APPLE", kBackward), kThirdPar + 18, 5, "backward without case");
    ExpectNone(Find(2, 23, "APPLE", kBackward, 1), "backward with case");
    ExpectFound(Find(2, 0, "", kForward), kThirdPar, 23, "an empty phrase in any format: the text to the paragraph's end");
}

// Lays out runs with known borders and checks that a phrase counts only where all its characters
// have the format, and that an empty phrase gives the stretch of that format itself.
TEST_F(SearchTest, FormatCriteria) {
    const int32_t bold = AddFontRecord("Arial", -200, [](FONTREC& r) { r.bold = 1; });
    const int32_t times = AddFontRecord("Times New Roman", -240);
    const int32_t wide = AddFontRecord("Arial", -200, [](FONTREC& r) { r.width = 240; });
    const int32_t hidden = AddFontRecord("Arial", -200, [](FONTREC& r) { r.hidden = 32000; });
    const int32_t red = 0x0000FF;
    // "apple" at 0, 6 (bold) and 12 (red), then a full stop.
    TestParRuns first;
    // Each pair is a value and the position where its run ends, not included: font 0 covers 0..6,
    // bold 6..12, and the last run goes to the paragraph's end.
    first.fonts = {{0, 6}, {bold, 12}, {0, kParEnd}};
    first.colours = {{0, 12}, {red, 17}, {0, kParEnd}};
    first.hTags = {{0, kParEnd}};
    AppendTestPar(doc_, "apple apple apple.", first);
    TestParRuns second;
    // The borders follow the words: "Times" 0..5, "Wide" 6..10, "secret" 11..17 and, in the H-tag
    // runs, "tag" 18..21. The spaces between have font 0.
    second.fonts = {{times, 5}, {0, 6}, {wide, 10}, {0, 11}, {hidden, 17}, {0, kParEnd}};
    second.colours = {{0, kParEnd}};
    second.hTags = {{0, 18}, {7, 21}, {0, kParEnd}};
    AppendTestPar(doc_, "Times Wide secret tag", second);
    // Without colour and H-tag runs: the text has colour 0 and H tag 0.
    TestParRuns third;
    third.fonts = {{bold, 2}, {0, kParEnd}};
    AppendTestPar(doc_, "abab", third);
    // The first text has 18 characters, so 18 + 2 = 20; the second has 21, so 20 + 21 + 2 = 43.
    const int32_t p1 = 20;  // linear offsets of the second and third paragraphs
    const int32_t p2 = 43;

    Format isBold;
    isBold.bold = 1;
    Format isRed;
    isRed.colour = red;
    Format boldRed = isBold;
    boldRed.colour = red;
    ExpectFound(Find(0, 0, "apple", kForward, 0, isBold), 6, 5, "the first occurrence is not bold, the second is");
    ExpectFound(Find(0, 18, "apple", kBackward, 0, isBold), 6, 5, "backward, the last bold one");
    ExpectFound(Find(0, 0, "apple", kForward, 0, isRed), 12, 5, "by colour");
    ExpectNone(Find(0, 0, "apple", kForward, 0, boldRed), "no occurrence is both");
    // "le ap" occurs at 3..8, where only the last two characters are bold, and at 9..14, where
    // only the first three are.
    ExpectNone(Find(0, 0, "le ap", kForward, 0, isBold), "every character of the match has the format");
    ExpectFound(Find(0, 0, "", kForward, 0, isRed), 12, 5, "empty phrase: the red stretch up to the colour change");
    ExpectFound(Find(0, 7, "", kForward, 0, isBold), 7, 5, "empty phrase from inside a stretch");
    // The bold run includes the space at 11, hence a length of 6 and not the 5 of the word.
    ExpectFound(Find(0, 18, "", kBackward, 0, isBold), 6, 6, "empty phrase backwards: the last stretch");
    // Bold ends at 12 and red begins at 12: the two runs touch but share no character.
    ExpectNone(Find(0, 0, "", kForward, 0, boldRed), "empty phrase: no stretch is both");
    // The "ab" at 2 is not bold and is refused. The search must then go on with a range that still
    // ends at 2, or it would miss the bold one at 0..2.
    ExpectFound(Find(2, 4, "ab", kBackward, 0, isBold), p2, 2, "backward, one touching a refused occurrence");

    Format face;
    face.face = "Times New Roman";
    ExpectFound(Find(0, 0, "", kForward, 0, face), p1, 5, "by face");
    face.face = "Times";
    ExpectNone(Find(0, 0, "", kForward, 0, face), "a face is compared whole");
    face.face = "times new roman";
    ExpectNone(Find(0, 0, "", kForward, 0, face), "and exactly");
    Format size;
    size.height = 12;
    ExpectFound(Find(0, 0, "", kForward, 0, size), p1, 5, "12 points are a height of -240 twips");
    // The height has to be withdrawn first, because criteria add up and "Wide" has a height of
    // -200, not -240.
    size.height = kNotGiven;
    size.width = 12;
    ExpectFound(Find(0, 0, "", kForward, 0, size), p1 + 6, 4, "a width of 12 points is 240 twips");
    Format secret;
    secret.hidden = 1;
    // The font's level is 32000 and the criterion is 1, so the two are not compared as numbers.
    ExpectFound(Find(0, 0, "", kForward, 0, secret), p1 + 11, 6, "any hidden level asks for hidden text");
    // The earlier letters e, at 3 in "Times" and 9 in "Wide", are not hidden and are passed over.
    ExpectFound(Find(1, 0, "e", kForward, 0, secret), p1 + 12, 1, "a phrase in hidden text");
    Format tagged;
    tagged.hTag = 7;
    ExpectFound(Find(0, 0, "", kForward, 0, tagged), p1 + 18, 3, "by H tag");
    ExpectFound(Find(1, 21, "", kBackward, 0, tagged), p1 + 18, 3, "by H tag backwards");
}

// The shift table is filled for both cases of a pattern character when case
// does not count, or a window whose last (first) character is an upper-case
// pattern character would jump past a match.
TEST(SearchTextTest, ThePhraseInARangeOfText) {
    // A from greater than to means a backward search. The match must lie wholly between the two,
    // and expected is the index of its first character in either direction, or -1. So "ef" in
    // "abcdef" is found in 0..6 but not in 0..5, and "ab" is not found from 6 back to 1.
    struct Case {
        const char* text;
        int32_t from, to;
        const char* phrase;
        int matchCase;
        int32_t expected;
    } cases[] = {
        {"abcabc", 0, 6, "bc", 1, 1},
        {"abcabc", 2, 6, "bc", 1, 4},
        {"abcabc", 6, 0, "bc", 1, 4},
        {"abcabc", 4, 0, "bc", 1, 1},
        {"abcdef", 0, 6, "ef", 1, 4},
        {"abcdef", 0, 5, "ef", 1, -1},
        {"abcdef", 6, 1, "ab", 1, -1},
        {"the quick brown fox", 0, 19, "fox", 1, 16},
        {"the quick brown fox", 19, 0, "the", 1, 0},
        {"aaab", 0, 4, "aab", 1, 1},
        {"baaa", 4, 0, "baa", 1, 0},
        {"xxABcab", 0, 7, "ab", 0, 2},
        {"xxABcab", 0, 7, "ab", 1, 5},
        {"abxxAB", 6, 0, "ab", 0, 4},
        {"xxABCx", 0, 6, "abc", 0, 2},
        {"xABCxx", 6, 0, "abc", 0, 1},
        {"abc", 0, 3, "abcd", 0, -1},
        {"abc", 0, 3, "", 0, -1},
        {"abc", 2, 2, "b", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindTextInRange(c.text, c.from, c.to, c.phrase, c.matchCase), c.expected)
            << c.text << " " << c.from << ".." << c.to << " " << c.phrase << " case " << c.matchCase;
}

// The cursor stands at 9, just behind "Apple". Forwards with case the answer is therefore the word
// at 18, backwards without case the one at 4..9. The selection is set to other values than the
// matches so that a search that moved it would show.
TEST_F(SearchTest, FindPhraseAnswersTheOffsetAndKeepsTheCursor) {
    ASSERT_EQ(Read(kPhraseDocument), 1);
    doc_->selStart = doc_->anchor = TEXTPOS{2, 4, nullptr};
    doc_->selEnd = doc_->cursor = TEXTPOS{2, 9, nullptr};
    EXPECT_EQ(find_phrase(&host_, "apple", kForward, 1), kThirdPar + 18);
    EXPECT_EQ(find_phrase(&host_, "apple", kBackward, 0), kThirdPar + 4);
    EXPECT_EQ(find_phrase(&host_, "pear", kForward, 0), kFindNone);
    EXPECT_EQ(doc_->cursor.par, 2);
    EXPECT_EQ(doc_->cursor.chr, 9);
    EXPECT_EQ(doc_->anchor.chr, 4);
    EXPECT_EQ(doc_->selStart.chr, 4);
    EXPECT_EQ(doc_->selEnd.chr, 9);

    // A host that is not a live control finds nothing and writes nothing.
    FakeDispatch stranger;
    // Eight more than the live control's value, so it does not match the control that SetUp added.
    stranger.SetI4(u"QltStruct", ControlStructValue(control_) + 8);
    int32_t start = -1, length = -1;
    EXPECT_EQ(find_phraseEX(&stranger, "apple", kForward, 0, "", kNotGiven, kNotGiven, kNotGiven, kNotGiven,
                            kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, &start,
                            &length),
              kFindNone);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(length, -1);
    EXPECT_EQ(find_phrase(nullptr, "apple", kForward, 0), kFindNone);
    // A null phrase is an empty one; null faces and out values are not written.
    EXPECT_EQ(find_phraseEX(&host_, nullptr, kForward, 0, nullptr, kNotGiven, kNotGiven, kNotGiven, kNotGiven,
                            kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, nullptr,
                            nullptr),
              1);
}

}  // namespace
