// RTF destinations: the table of destination words and its lookup, header
// and footer texts, the document comment, refused groups, embedded objects
// in object groups, and the words that object modules register.
#include "formats/ExtObj.h"
#include "formats/ObjRegistry.h"
#include "model/HeadFoot.h"
#include "tests/RtfChunkStream.h"
#include "tests/RtfTestSupport.h"

#include <platform/test_paths.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// An object that reads the hex digits of its group up to the closing brace
// (or only a few of them), passing its words over, and counts the objects
// alive.
struct RtfTestObject : EXTOBJ {
    static int live;
    static size_t stopAfter;  // digits read before it stops; 0: to the brace
    std::string data;
    std::string format;

    RtfTestObject() { ++live; }
    ~RtfTestObject() override { --live; }
    int Read(QLTSTREAM* stream, const char* formatName) override {
        format = formatName ? formatName : "";
        bool word = false;  // a control word, up to the blank after it
        for (;;) {
            int c = stream->GetChar();
            if (c <= 0 || c == '}') break;
            if (c == '\\' || word) {
                word = !std::isspace(c);
                continue;
            }
            if (std::isxdigit(c)) data += static_cast<char>(c);
            if (stopAfter && data.size() == stopAfter) break;
        }
        return data.empty() ? 0 : 1;
    }
};
int RtfTestObject::live = 0;
size_t RtfTestObject::stopAfter = 0;

RtfTestObject* g_lastObject = nullptr;
int g_creatorCalls = 0;
int g_otherCreatorCalls = 0;
std::string g_lastDescription;

EXTOBJ* WINAPI NewTestObject(HWND, const char* description, int mode) {
    ++g_creatorCalls;
    g_lastDescription = description ? description : "<null>";
    if (mode != kNewObjectMode) return nullptr;
    g_lastObject = new RtfTestObject;
    return g_lastObject;
}
EXTOBJ* WINAPI NewOtherTestObject(HWND window, const char* description, int mode) {
    ++g_otherCreatorCalls;
    return NewTestObject(window, description, mode);
}
EXTOBJ* WINAPI NewNoObject(HWND, const char*, int) {
    ++g_creatorCalls;
    return nullptr;
}

class RtfDestinationTest : public RtfReadTest {
protected:
    void SetUp() override {
        RtfReadTest::SetUp();
        savedRegistry_ = g_objRegistry;
        // Every test starts from the built-in destinations alone.
        FreeCompoundTable();
        RtfTestObject::stopAfter = 0;
        g_lastObject = nullptr;
        g_creatorCalls = g_otherCreatorCalls = 0;
        g_lastDescription.clear();
    }
    void TearDown() override {
        FreeCompoundTable();
        g_objRegistry = savedRegistry_;
        RtfReadTest::TearDown();
        EXPECT_EQ(RtfTestObject::live, 0);
    }
    // Reads into a document emptied first (its objects released).
    int ReadAnew(const std::string& rtf) {
        DeleteParagraphs(doc_, 0, doc_->parCount, 1);
        return Read(rtf);
    }
    // The object module whose creator the object-data groups reach.
    void UseTestModule() {
        g_objRegistry = {};
        g_objRegistry.current.newObject = NewTestObject;
        g_objRegistry.objectsEnabled = -1;
    }
    std::string Header(int i) const {
        const char* t = doc_->headFoot ? doc_->headFoot->Header(i) : nullptr;
        return t ? t : "<none>";
    }
    std::string Footer(int i) const {
        const char* t = doc_->headFoot ? doc_->headFoot->Footer(i) : nullptr;
        return t ? t : "<none>";
    }
    int32_t LastHeight() const {
        const TEXTPAR* p = ParAt(doc_, 0);
        return p ? FontOfRun(0, p->fontRuns.count - 1u).height : 0;
    }
    bool InDocument(const EXTOBJ* object) const {
        int par = 0, chunk = 0, offset = 0;
        return object && FindExtObj(doc_, object, &par, &chunk, &offset) == 1;
    }

    OBJREGISTRY savedRegistry_{};
};

TEST_F(RtfDestinationTest, TheTableHoldsTheBuiltInWordsAndTakesRegisteredOnesInFront) {
    ASSERT_EQ(EnsureCompoundTable(), 1);
    ASSERT_EQ(g_compoundTable.count, kBuiltinCompounds);
    EXPECT_EQ(g_compoundSearchable, kBuiltinCompounds - 1);
    const RTFCOMPOUND* first = g_compoundTable.At<RTFCOMPOUND>(0);
    EXPECT_STREQ(first->word, "\\fonttbl");
    EXPECT_EQ(first->kind, 0);
    EXPECT_STREQ(g_compoundTable.At<RTFCOMPOUND>(kBuiltinCompounds - 1)->word, "");

    EXPECT_EQ(AppendCompoundToTable("\\modone", NewTestObject), kBuiltinCompounds);
    EXPECT_EQ(AppendCompoundToTable("\\modtwo", NewTestObject), kBuiltinCompounds + 1);
    EXPECT_STREQ(g_compoundTable.At<RTFCOMPOUND>(0)->word, "\\modtwo");
    EXPECT_EQ(g_compoundTable.At<RTFCOMPOUND>(0)->kind, kBuiltinCompounds + 1);
    EXPECT_EQ(g_compoundTable.At<RTFCOMPOUND>(1)->kind, kBuiltinCompounds);
    // A word of 20 characters has no room for its terminator.
    EXPECT_EQ(AppendCompoundToTable("\\a-word-of-twenty-ch", NewTestObject), kBuiltinCompounds + 1);
    EXPECT_EQ(AppendCompoundToTable(nullptr, NewTestObject), kBuiltinCompounds + 1);

    FreeCompoundTable();
    EXPECT_EQ(g_compoundTable.count, 0);
    EXPECT_EQ(g_compoundSearchable, 0);
    // A word registered before any read finds the table built for it.
    EXPECT_EQ(g_compoundWordIntake("\\modthree", NewTestObject), 1);
    EXPECT_EQ(g_compoundTable.count, kBuiltinCompounds + 1);
    EXPECT_STREQ(g_compoundTable.At<RTFCOMPOUND>(1)->word, "\\fonttbl");
}

struct CaptureCase {
    const char* rtf;
    int slot;          // header 0-4, footer 10-14
    const char* text;
};

class RtfCaptureTest : public RtfDestinationTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(RtfCaptureTest, HeaderAndFooterGroupsBecomeTheirTexts) {
    const CaptureCase& c = GetParam();
    ASSERT_EQ(Read(std::string("{\\rtf1 a") + c.rtf + "b}"), 1) << c.rtf;
    EXPECT_EQ(Paragraphs(), "ab") << c.rtf;
    EXPECT_EQ(c.slot < 10 ? Header(c.slot) : Footer(c.slot - 10), c.text) << c.rtf;
    EXPECT_EQ(ParseErrors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RtfCaptureTest,
    ::testing::Values(CaptureCase{"{\\header \\pard hello\\par}", 0, "\\pard hello\\par"},
                      CaptureCase{"{\\headerl x}", 1, "x"}, CaptureCase{"{\\headerr x}", 2, "x"},
                      CaptureCase{"{\\headerf x}", 3, "x"}, CaptureCase{"{\\footer x}", 10, "x"},
                      CaptureCase{"{\\footerl x}", 11, "x"}, CaptureCase{"{\\footerr x}", 12, "x"},
                      CaptureCase{"{\\footerf x}", 13, "x"},
                      // Words that begin with a destination word open it.
                      CaptureCase{"{\\headerx y}", 0, "x y"},
                      // Inner groups stay; escaped braces count for nothing.
                      CaptureCase{"{\\header {\\b bold}\\} \\\\}", 0, "{\\b bold}\\} \\\\"},
                      CaptureCase{"{\\header\\pard x}", 0, "\\pard x"}));

TEST_F(RtfDestinationTest, HeaderTextsReadBackAsTheyWereWritten) {
    // The writer puts one blank after the word: a text read back is the
    // text written, however often it goes round.
    for (const char* text : {"x", " x", "\\pard\\qc {\\b Page} \\par"}) {
        std::string stored = text;
        for (int round = 0; round < 3; ++round) {
            ASSERT_EQ(Read("{\\rtf1{\\header " + stored + "}}"), 1);
            stored = Header(0);
        }
        EXPECT_EQ(stored, text);
    }
}

TEST_F(RtfDestinationTest, HeaderTextsCutIntoChunksAreCapturedWhole) {
    PiecewiseStream stream({"{\\rtf1{\\header", " abc ", "de{f}", "}}"});
    TEXTPOS at{0, 0, nullptr};
    ASSERT_EQ(GetRTF(control_, dc_, doc_, &at, &stream, 0), 1);
    EXPECT_EQ(Header(0), "abc de{f}");
}

TEST_F(RtfDestinationTest, AHeaderTextLongerThanItsBufferStopsTheRead) {
    EXPECT_EQ(Read("{\\rtf1{\\header " + std::string(32766, 'h') + "}x}"), 1);
    EXPECT_EQ(Header(0).size(), 32766u);
    EXPECT_EQ(Read("{\\rtf1{\\footer " + std::string(32767, 'f') + "}x}"), 0);
    EXPECT_EQ(Footer(0), "<none>");
    // A header group the input leaves open: the read ends there, keeping
    // what came before.
    EXPECT_EQ(Read("{\\rtf1 a{\\header x"), 1);
    EXPECT_EQ(Header(0).size(), 32766u);
}

TEST_F(RtfDestinationTest, TheCommentCollectsItsTextAcrossReads) {
    ASSERT_EQ(Read("{\\rtf1{\\*\\QLTComment note}x}"), 1);
    EXPECT_EQ(Text(0), "x");
    ASSERT_EQ(Read("{\\rtf1{\\*\\QLTComment note}}"), 1);
    EXPECT_STREQ(doc_->comment, "notenote");
    // Words inside still take effect; line ends and blanks between tokens
    // are not text of the comment.
    ASSERT_EQ(ReadAnew("{\\rtf1{\\*\\QLTComment  a\\fs28 b c\r\nd {\\b e}}x}"), 1);
    EXPECT_STREQ(doc_->comment, "notenoteab cd e");
    EXPECT_EQ(LastHeight(), -280);
}

TEST_F(RtfDestinationTest, AnEmptyCommentOrOneAtTheTopLevelEndsWithItsOwnBrace) {
    ASSERT_EQ(Read("{\\rtf1 a{\\*\\QLTComment}b}"), 1);
    EXPECT_EQ(Paragraphs(), "ab");
    EXPECT_EQ(doc_->comment, nullptr);
    // A fragment without the frame.
    ASSERT_EQ(ReadAnew("{\\*\\QLTComment top}x"), 1);
    EXPECT_STREQ(doc_->comment, "top");
    EXPECT_EQ(Paragraphs(), "x");
}

struct RefusedCase {
    const char* group;
    size_t errors;
};

class RtfRefusedTest : public RtfDestinationTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RtfRefusedTest, RefusedGroupsAreReportedAndSkipped) {
    const RefusedCase& c = GetParam();
    ASSERT_EQ(Read(std::string("{\\rtf1 a") + c.group + "\\fs28 b}"), 1) << c.group;
    EXPECT_EQ(Paragraphs(), "ab") << c.group;
    EXPECT_EQ(ParseErrors(), c.errors) << c.group;
    EXPECT_EQ(LastHeight(), -280) << c.group;
}

INSTANTIATE_TEST_SUITE_P(
    Groups, RtfRefusedTest,
    ::testing::Values(RefusedCase{"{\\*\\unknown x}", 1}, RefusedCase{"{\\footnote a {\\i b}}", 1},
                      RefusedCase{"{\\stylesheet{\\s0 Normal;}}", 1}, RefusedCase{"{\\info{\\title t}}", 1},
                      RefusedCase{"{\\xe a}", 1},
                      RefusedCase{"{\\tc a}", 1},
                      // Pictures without a picture module.
                      RefusedCase{"{\\pict\\wmetafile8 0102}", 1},
                      // A result is skipped without a word.
                      RefusedCase{"{\\result x}", 0}));

TEST_F(RtfDestinationTest, AnAbandonedObjectIsSkippedAndReadingGoesOn) {
    UseTestModule();
    ASSERT_EQ(Read("{\\rtf1 a{\\object\\objlink{\\*\\objdata 01}{\\result r}}\\fs28 b}"), 1);
    EXPECT_EQ(Paragraphs(), "ab");
    EXPECT_EQ(g_creatorCalls, 0);
    EXPECT_EQ(LastHeight(), -280);
}

TEST_F(RtfDestinationTest, ObjectDataBecomesAnObjectInTheText) {
    UseTestModule();
    ASSERT_EQ(Read("{\\rtf1 a{\\object\\objemb\\objw10{\\*\\objdata 0a0b\r\n0c}{\\result {\\pict 01}}}b}"), 1);
    ASSERT_TRUE(g_lastObject);
    EXPECT_EQ(g_lastDescription, "");
    EXPECT_EQ(g_lastObject->data, "0a0b0c");
    EXPECT_EQ(g_lastObject->format, "rtf");
    EXPECT_TRUE(InDocument(g_lastObject));
    const std::string text = Text(0);
    ASSERT_EQ(text.size(), 3u);
    EXPECT_TRUE(text[1] == kChObject || text[1] == kChObjectAlt);
    EXPECT_EQ(RtfTestObject::live, 1);
    EXPECT_EQ(ParseErrors(), 0u);
}

TEST_F(RtfDestinationTest, ObjectDataWithoutAnObjectEndsAtItsBrace) {
    UseTestModule();
    const char* cases[] = {
        // No data at all: object mode ends with the group.
        "{\\object{\\*\\objdata}}",
        "{\\*\\objdata}",
        // Data the object does not take: it is released, its group skipped.
        "{\\object{\\*\\objdata zz}{\\result r}}",
        "{\\*\\objdata zz}",
    };
    for (const char* group : cases) {
        ASSERT_EQ(ReadAnew(std::string("{\\rtf1 a") + group + "\\fs28 b}"), 1) << group;
        EXPECT_EQ(Paragraphs(), "ab") << group;
        EXPECT_EQ(LastHeight(), -280) << group;
        EXPECT_EQ(RtfTestObject::live, 0) << group;
    }
    // Without a module that makes objects.
    g_objRegistry = {};
    ASSERT_EQ(ReadAnew("{\\rtf1 a{\\object{\\*\\objdata 01}}\\fs28 b}"), 1);
    EXPECT_EQ(Paragraphs(), "ab");
}

TEST_F(RtfDestinationTest, ASingleLineDocumentPassesObjectDataOver) {
    UseTestModule();
    doc_->singleLineEdit = 1;
    ASSERT_EQ(Read("{\\rtf1 a{\\object{\\*\\objdata 01}}b}"), 1);
    EXPECT_EQ(Paragraphs(), "ab");
    EXPECT_EQ(g_creatorCalls, 0);
}

TEST_F(RtfDestinationTest, ARegisteredWordMakesItsObject) {
    ASSERT_GT(AppendCompoundToTable("\\pict", NewTestObject), 0);
    ASSERT_EQ(Read("{\\rtf1 a{\\pict\\wmetafile8 0a0b}b}"), 1);
    EXPECT_EQ(ParseErrors(), 0u);
    EXPECT_EQ(g_creatorCalls, 1);
    EXPECT_EQ(g_lastDescription, "<null>");
    ASSERT_TRUE(g_lastObject);
    EXPECT_EQ(g_lastObject->data, "0a0b");
    EXPECT_EQ(g_lastObject->x, kExtObjNotPlaced);
    EXPECT_TRUE(InDocument(g_lastObject));
    EXPECT_EQ(Text(0).size(), 3u);

    // An object that stops before its group ends leaves the rest skipped.
    RtfTestObject::stopAfter = 2;
    ASSERT_EQ(ReadAnew("{\\rtf1 c{\\pict 0a0b tail {x}}\\fs28 d}"), 1);
    EXPECT_EQ(g_lastObject->data, "0a");
    EXPECT_EQ(Text(0).size(), 3u);
    EXPECT_EQ(Text(0)[0], 'c');
    EXPECT_EQ(LastHeight(), -280);
}

TEST_F(RtfDestinationTest, AnObjectOfAParagraphThatAStoppedReadDropsGoesWithIt) {
    ASSERT_GT(AppendCompoundToTable("\\pict", NewTestObject), 0);
    EXPECT_EQ(Read("{\\rtf1 a{\\pict 01}b" + std::string(201, '{')), 0);
    EXPECT_EQ(RtfTestObject::live, 0);
}

TEST_F(RtfDestinationTest, AFailedRegisteredDestinationIsSkippedAndTheStatusReset) {
    ASSERT_GT(AppendCompoundToTable("\\pict", NewTestObject), 0);
    // No data, and data that is not hex: the object is released, and the
    // digits of the words that follow are no text.
    for (const char* group : {"{\\pict}", "{\\pict zz}", "{\\pict\\picw10 }"}) {
        ASSERT_EQ(ReadAnew(std::string("{\\rtf1 a") + group + "\\fs28 b}"), 1) << group;
        EXPECT_EQ(Paragraphs(), "ab") << group;
        EXPECT_EQ(LastHeight(), -280) << group;
        EXPECT_EQ(RtfTestObject::live, 0) << group;
    }
    // A creator that makes nothing: the group is skipped.
    ASSERT_GT(AppendCompoundToTable("\\pict", NewNoObject), 0);
    ASSERT_EQ(ReadAnew("{\\rtf1 a{\\pict 01 {nested}}\\fs28 b}"), 1);
    EXPECT_EQ(Paragraphs(), "ab");
    EXPECT_EQ(LastHeight(), -280);
}

TEST_F(RtfDestinationTest, TheNewestRegistrationOfAWordWins) {
    AppendCompoundToTable("\\modobj", NewTestObject);
    AppendCompoundToTable("\\modobj", NewOtherTestObject);
    ASSERT_EQ(Read("{\\rtf1 a{\\modobj 01}b}"), 1);
    EXPECT_EQ(g_otherCreatorCalls, 1);
    EXPECT_EQ(g_creatorCalls, 1);
    // A registered "\*" word matches with and without its "\*".
    AppendCompoundToTable("\\*\\modstar", NewOtherTestObject);
    ASSERT_EQ(Read("{\\rtf1 {\\modstar 01}{\\*\\modstar 02}}"), 1);
    EXPECT_EQ(g_otherCreatorCalls, 3);
    EXPECT_EQ(ParseErrors(), 0u);
}

TEST_F(RtfDestinationTest, AModuleWordReachesTheTableThroughTheRegistry) {
    // Unregistered, the word is unknown and its group plain.
    ASSERT_EQ(Read("{\\rtf1 a{\\modobja zz}b}"), 1);
    EXPECT_EQ(Paragraphs(), "azzb");
    EXPECT_EQ(ParseErrors(), 1u);

    const std::string path = platform::testing::BuildPath("QLT_TEST_MODULE_DIR", "/libQltObjModA.so");
    ASSERT_EQ(RegisterModule(0, path.c_str()), 0);
    // The module makes objects for its own descriptions only, so the group
    // makes none and is skipped.
    events_.errors.clear();
    ASSERT_EQ(ReadAnew("{\\rtf1 a{\\modobja zz}b}"), 1);
    EXPECT_EQ(Paragraphs(), "ab");
    EXPECT_EQ(ParseErrors(), 0u);
}

}  // namespace
