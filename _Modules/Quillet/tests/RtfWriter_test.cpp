// The RTF writer byte for byte: whole documents under the callers' flags,
// character words, paragraph and border words, the font table, objects,
// and the failures that stop a write.
#include "formats/ExtObj.h"
#include "formats/RtfWriter.h"
#include "formats/Stream.h"
#include "layout/Chunks.h"
#include "model/HeadFoot.h"
#include "model/Tags.h"
#include "tests/ParFixture.h"
#include "tests/RtfStringWrite.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A finished write that starts with this adds the closing brace itself. A write stopped after the
// frame leaves it open, which is why the failure test expects this string alone.
const std::string kFrame = "{\\rtf1\\ansi\\deff0\\deflang1033 ";
// What a range using only default-record text lists. The line ends inside the tables are the
// writer's own: they appear although the tests turn the stream's line breaks off with raw.
const std::string kFontTable0 = "{\\fonttbl\r\n{\\f0\\fswiss\\fcharset0 Arial;}\r\n}\r\n";
// Entries 0 to 15 in order, four to a row, with the group left open so that a case can append its
// own colours, starting at 16, before the closing brace.
const std::string kFixedColours =
    "{\\colortbl\r\n"
    "\\red0\\green0\\blue0;\\red128\\green0\\blue0;\\red0\\green128\\blue0;\\red128\\green128\\blue0;\r\n"
    "\\red0\\green0\\blue128;\\red128\\green0\\blue128;\\red0\\green128\\blue128;\\red128\\green128\\blue128;\r\n"
    "\\red192\\green192\\blue192;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red255\\green255\\blue0;\r\n"
    "\\red0\\green0\\blue255;\\red255\\green0\\blue255;\\red0\\green255\\blue255;\\red255\\green255\\blue255;\r\n";
const std::string kColourTable16 = kFixedColours + "}\r\n";
// Expected when both 0x04 and 0x40 are set; 0x04 alone gives just the plain and fs20 words at the
// end. The zero in QLTph0 comes from the page height that SetUp clears.
const std::string kPageWords = "\\paperw8640 \\QLTAutoTabShift0\\margr0\\margl0\\QLTph0 \\plain \\fs20 ";

// An object that writes its format name into the stream.
struct WrittenObject : EXTOBJ {
    // The number shows up as QLToN7 when the flags ask for a reference instead of the object's own
    // bytes.
    int GetNumber() override { return 7; }
    int Write(QLTSTREAM* stream, const char* format) override {
        // Echoing the format name lets the expected text show which form the writer asked for: rtf
        // under flags 127, qlt under 109.
        std::string text = std::string("{obj:") + format + "}";
        stream->Put(text.c_str(), -1);
        return 0;
    }
    void GetRect(RECT* out) override { *out = RECT{0, 0, 10, 10}; }
};

// Fixture for two kinds of test: whole writes through PutRTF, made with Whole or WriteRtfString,
// and single writer functions run on a stream of their own through Capture.
class RtfWriteTest : public WriterDocTest {
public:
    void SetUp() override {
        WriterDocTest::SetUp();
        doc_->pageHeight = 0;
        // The header case sets its texts through this object and the case loop calls FreeTexts on
        // it after each case, both without a null check, so it has to exist.
        if (!doc_->headFoot) doc_->headFoot = new HEADFOOTTEXT();
    }
    void Clear() {
        DeleteParagraphs(doc_, 0, doc_->parCount, 1);
        // The count is set to zero by hand so that a case starts with no paragraphs at all and its
        // first AddPar makes paragraph 0, where the ranges begin.
        doc_->parCount = 0;
    }
    template <class Write>
    std::string Capture(Write write) {
        // Each call gets a fresh memory stream, so the result holds just what this one writer
        // function put out. Raw mode keeps the stream from breaking lines, and MemoryStreamText
        // flushes before it reads the bytes.
        REAL2_QLTSTREAM stream(doc_, nullptr, nullptr, nullptr, nullptr, -1);
        stream.raw = 1;
        write(&stream);
        return MemoryStreamText(&stream);
    }
    std::string Whole(int flags, int* result = nullptr) { return WriteRtfDocument(doc_, flags, true, result); }
    TEXT* Doc() { return doc_; }
};

// ---- whole documents

struct DocCase {
    const char* name;
    // Runs after the loop has emptied the document and reset the shared settings, so a case may
    // change the document freely as long as the loop puts the change back or later cases don't
    // depend on it.
    std::function<void(RtfWriteTest*)> build;
    // As the cases use the bits: 0x01 font table, 0x02 colour table, 0x04 paragraph words, 0x10
    // frame and standard words, 0x40 text, 0x80 no line and page words. Headers and footers are
    // tested with 0x20, the paper size with 0x100. 127 is the low seven bits together; 109 is 127
    // without 0x02 and 0x10.
    int flags;
    TEXTPOS end;  // from (0, 0)
    std::string expected;
};

TEST_F(RtfWriteTest, WritesDocumentsAsTheFlagsAsk) {
    // kParEnd serves as both paragraph and character here, meaning the end of the last paragraph
    // whatever the document holds.
    const TEXTPOS all{kParEnd, kParEnd, nullptr};
    const std::vector<DocCase> cases = {
        {"one paragraph, whole", [](RtfWriteTest* t) { t->AddPar("Hello"); }, 127, all,
         kFrame + kFontTable0 + kColourTable16 + kPageWords + "\\fs20 Hello}"},
        {"two paragraphs, whole: a break between them only",
         [](RtfWriteTest* t) {
             t->AddPar("Hello");
             t->AddPar("");
         },
         // Record 0 is written against plain text at every paragraph start.
         127, all, kFrame + kFontTable0 + kColourTable16 + kPageWords + "\\fs20 Hello\\par\r\n\\fs20 }"},
        {"a paragraph to its end, a paragraph following",
         [](RtfWriteTest* t) {
             // The range ends at the end of paragraph 0 while another paragraph follows, so the
             // break after Hello belongs to the range and is written. The last paragraph of a
             // document gets no break.
             t->AddPar("Hello");
             t->AddPar("x");
         },
         0x40, TEXTPOS{0, kParEnd, nullptr}, "Hello\\par\r\n"},
        {"paragraph words only", [](RtfWriteTest* t) { t->AddPar("Hello"); }, 4, all, "\\plain \\fs20 "},
        {"bold between plain text",
         [](RtfWriteTest* t) {
             RtfWriteTest* d = t;
             // The expected text has no fs word at the bold run, so a height of -199 must come out
             // as the same size as the default record's. The face is the same too, so no second
             // font table entry appears.
             int32_t bold = d->Font("Arial", -199, FF_SWISS, DEFAULT_CHARSET, [](FONTREC& r) { r.bold = 1; });
             // Each pair is a font record and the position where its run ends, exclusive: ab in
             // record 0, cd in bold, ef in record 0 again. The bold word is therefore switched off
             // before ef.
             d->AddPar("abcdef", {{0, 2}, {bold, 4}, {0, kParEnd}});
         },
         0x41, all, kFontTable0 + "\\fs20 ab\\b cd\\b0 ef"},
        {"hidden run for other programs",
         [](RtfWriteTest* t) {
             RtfWriteTest* d = t;
             // The amount 32000 fits only the private QLTv word; the standard v word says no more
             // than hidden. With 0x10 set, both are written at the start and at the end of the
             // run.
             int32_t hidden = d->Font("Arial", -199, FF_SWISS, DEFAULT_CHARSET, [](FONTREC& r) { r.hidden = 32000; });
             d->AddPar("ahidb", {{0, 1}, {hidden, 4}, {0, kParEnd}});
         },
         127, all, kFrame + kFontTable0 + kColourTable16 + kPageWords + "\\fs20 a\\v \\QLTv32000 hid\\v0 \\QLTv0 b}"},
        {"hidden run in the private form",
         [](RtfWriteTest* t) {
             // The same text and record as in the case before; 109 lacks 0x10, so the standard v
             // words and the frame go and the private QLTv pair alone marks the run.
             RtfWriteTest* d = t;
             int32_t hidden = d->Font("Arial", -199, FF_SWISS, DEFAULT_CHARSET, [](FONTREC& r) { r.hidden = 32000; });
             d->AddPar("ahidb", {{0, 1}, {hidden, 4}, {0, kParEnd}});
         },
         109, all, kFontTable0 + kPageWords + "\\fs20 a\\QLTv32000 hid\\QLTv0 b"},
        {"braces and backslashes under any flags", [](RtfWriteTest* t) { t->AddPar("a{b}c\\d"); }, 0x40, all,
         "a\\{b\\}c\\\\d"},
        {"a byte above 127 with standard words", [](RtfWriteTest* t) { t->AddPar("caf\xe9"); }, 0x50, all,
         kFrame + "caf\\'e9}"},
        {"a byte above 127 without", [](RtfWriteTest* t) { t->AddPar("caf\xe9"); }, 0x40, all, "caf\xe9"},
        {"special characters as words",
         [](RtfWriteTest* t) { t->AddPar("\t\f\x91\x92\x93\x94\x95\x96\x97\xa0\v\x01"); }, 0x50, all,
         kFrame + "\\tab \\page \\lquote \\rquote \\ldblquote \\rdblquote \\bullet \\endash \\emdash \\~\\line \\'01}"},
        {"no line and page words", [](RtfWriteTest* t) { t->AddPar("a\fb\vc"); }, 0xD0, all, kFrame + "abc}"},
        {"special characters without standard words", [](RtfWriteTest* t) { t->AddPar("a\tb\vc\x93"); }, 0x40, all,
         "a\tb\\line c\x93"},
        {"colours numbered after the sixteen fixed ones",
         [](RtfWriteTest* t) {
             // New colours are numbered as they appear: 200,0,0 becomes 16 and 64,64,64 becomes
             // 17. A value with 0xFF in its top byte names a fixed entry by its low byte, so
             // 0xFF00000C is written as cf12 and adds no entry.
             t->AddPar(
                 "wxyz", {{0, kParEnd}},
                 {{0, 1}, {RGB(200, 0, 0), 2}, {static_cast<int32_t>(0xFF00000C), 3}, {RGB(64, 64, 64), kParEnd}});
         },
         0x43, all,
         kFontTable0 + kFixedColours + "\\red200\\green0\\blue0;\r\n\\red64\\green64\\blue64;\r\n}\r\n" +
             "\\fs20 w\\cf16 x\\cf12 y\\cf17 z"},
        {"colours limited to the fixed ones",
         [](RtfWriteTest* t) {
             RtfWriteTest* d = t;
             // With the limit on, the table stays at sixteen and other colours map to a near
             // entry. 200,0,0 is 55 from entry 9 (255,0,0) and 72 from entry 1 (128,0,0), so it
             // becomes 9. 64,64,64 is equally far from entries 0 to 7, and 7 is expected.
             d->Doc()->limitFontColors = 1;
             d->AddPar(
                 "wxyz", {{0, kParEnd}},
                 {{0, 1}, {RGB(200, 0, 0), 2}, {static_cast<int32_t>(0xFF00000C), 3}, {RGB(64, 64, 64), kParEnd}});
         },
         0x43, all, kFontTable0 + kColourTable16 + "\\fs20 w\\cf9 x\\cf12 y\\cf7 z"},
        {"tags",
         [](RtfWriteTest* t) {
             t->AddPar("abc");
             // The last position is exclusive: this tag covers b alone, the next one b and c. The
             // first is ended by QLTht0 before c, while the second runs to the end of the text and
             // gets no closing word.
             SetHTagRange(t->Doc(), 0, 1, 2, 5);
             SetNTagRange(t->Doc(), 0, 1, 3, 9);
         },
         0x40, all, "a\\QLTht5 \\QLTnt9 b\\QLTht0 c"},
        {"paper size and margins",
         [](RtfWriteTest* t) {
             RtfWriteTest* d = t;
             TEXT* doc = d->Doc();
             // Left, right, top, bottom, then paper width and height, as the expected words show.
             // The page height set below is a separate value, written as QLTph15000 beside
             // paperh15840. The margins and the tab shift stay set for the later cases, whose
             // flags write no page words.
             const int32_t margins[6] = {1800, 1700, 1440, 1340, 12240, 15840};
             std::memcpy(doc->margins, margins, sizeof margins);
             doc->pageHeight = 15000;
             doc->autoTabShift = 1;
             d->AddPar("x");
         },
         0x144, all,
         "\\paperw12240 \\paperh15840 \\margl1800\\margr1700\\margt1440\\margb1340\\QLTAutoTabShift1\\QLTph15000 "
         "\\plain \\fs20 x"},
        {"the comment, escaped",
         [](RtfWriteTest* t) {
             RtfWriteTest* d = t;
             // Allocated with calloc because the loop releases the comment with free. The text
             // takes ten bytes with its terminator, so sixteen are enough.
             d->Doc()->comment = static_cast<char*>(std::calloc(16, 1));
             std::strcpy(d->Doc()->comment, "note {x}\\");
             d->AddPar("x");
         },
         0x40, all, "{\\*\\QLTComment note \\{x\\}\\\\}x"},
        {"header and footer texts",
         [](RtfWriteTest* t) {
             RtfWriteTest* d = t;
             HEADFOOTTEXT* hf = d->Doc()->headFoot;
             // The slot decides the group: 0 gives header or footer, 1 headerl, 3 footerf, and
             // slot 4 is written bare without a group. The texts go out as RTF, so the braces in
             // slot 1 are not escaped, unlike those of the comment.
             hf->SetHeader(0, "H0");
             hf->SetHeader(1, "{\\b H1}");
             hf->SetHeader(4, "H4");
             hf->SetFooter(0, "F0");
             hf->SetFooter(3, "F3");
             hf->SetFooter(4, "F4");
             d->AddPar("x");
         },
         0x60, all, "{\\header H0}{\\headerl {\\b H1}}H4{\\footer F0}{\\footerf F3}F4x"},
        {"a range over three paragraphs",
         [](RtfWriteTest* t) {
             RtfWriteTest* d = t;
             d->AddPar("one");
             d->AddPar("two");
             d->AddPar("three");
         },
         0x40, TEXTPOS{2, 3, nullptr}, "ne\\par\r\ntwo\\par\r\nthr"},
    };
    for (const DocCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        // Reset before the build and not after it, because a case may set these itself.
        doc_->limitFontColors = 0;
        doc_->pageHeight = 0;
        c.build(this);
        // One case starts inside its first paragraph and is picked by its name, so renaming it in
        // the table without changing this string would make it start at character 0.
        const TEXTPOS start = std::string(c.name) == "a range over three paragraphs" ? TEXTPOS{0, 1, nullptr}
                                                                                     : TEXTPOS{0, 0, nullptr};
        int result = 0;
        EXPECT_EQ(WriteRtfString(doc_, start, c.end, c.flags, 0, true, &result), c.expected);
        EXPECT_EQ(result, 1);
        // The write marks the document busy while it runs; a value left set here would mean that
        // the mark outlived the call.
        EXPECT_EQ(doc_->streamBusy, 0);
        std::free(doc_->comment);
        doc_->comment = nullptr;
        doc_->headFoot->FreeTexts();
    }
}

// ---- character words

struct WriterCharCase {
    const char* name;
    std::function<void(FONTREC&)> now, before;  // the two records
    // PutRTFFont compares with this record. A number that is neither the before record nor a real
    // one, such as -5, leaves nothing to compare with, so every word is written, zeros included.
    int32_t last;                                // -1: the before record, else as given
    int flags;
    const char* expected;
};

TEST_F(RtfWriteTest, CharacterWordsAreTheDifferenceToTheFontWrittenLast) {
    auto none = [](FONTREC&) {};
    auto fancy = [](FONTREC& r) {
        std::strcpy(r.face, "Times New Roman");
        r.pitchFamily = FF_ROMAN;
        // The fs word counts half points and the height is in twentieths of a point, so -240 gives
        // fs24. The width is divided by ten as well: 200 gives QLTwd20.
        r.height = -240;
        r.width = 200;
        r.bold = r.italic = r.allCaps = r.strike = 1;
        r.hidden = 32000;
        // The private word carries the whole value, 0x500 as QLTul1280, while the standard word
        // names just the kind of line, here uldb. In the same way 0xC09 gives 3081 with uld and
        // 0x409 gives 1033 with ul.
        r.underline = 0x500;
        r.shadow = 4592;
        // Positive values are written with the up word, negative ones with dn and the sign
        // dropped, so -40 gives dn40. Going back to zero uses the word of the direction that ends.
        r.subSup = 60;
    };
    const std::vector<WriterCharCase> cases = {
        {"every word of a fancy record", fancy, none, -1, 0x11,
         "\\f1 \\fs24 \\QLTwd20 \\b \\i \\caps \\v \\QLTv32000 \\uldb \\QLTul1280 \\strike \\shad \\QLTsh4592 \\up60 "},
        {"the same without standard words", fancy, none, -1, 0x01,
         "\\f1 \\fs24 \\QLTwd20 \\b \\i \\caps \\QLTv32000 \\QLTul1280 \\strike \\QLTsh4592 \\up60 "},
        {"back to plain", none, fancy, -1, 0x11,
         "\\f1 \\fs20 \\QLTwd0 \\b0 \\i0 \\caps0 \\v0 \\QLTv0 \\ulnone \\QLTul0 \\strike0 \\shad0 \\QLTsh0 \\up0 "},
        {"subscript ended", none, [](FONTREC& r) { r.subSup = -40; }, -1, 0x11, "\\dn0 "},
        {"lowered", [](FONTREC& r) { r.subSup = -40; }, none, -1, 0x11, "\\dn40 "},
        {"dotted and single underline", [](FONTREC& r) { r.underline = 0xC09; }, none, -1, 0x11,
         "\\uld \\QLTul3081 "},
        {"single underline", [](FONTREC& r) { r.underline = 0x409; }, none, -1, 0x11, "\\ul \\QLTul1033 "},
        {"only the size", [](FONTREC& r) { r.height = -300; }, none, -1, 0x11, "\\fs30 "},
        {"the same record", fancy, fancy, -1, 0x11, ""},
        {"everything asked for", none, none, -5, 0x11,
         "\\f0 \\fs20 \\QLTwd0 \\b0 \\i0 \\caps0 \\v0 \\QLTv0 \\ulnone \\QLTul0 \\strike0 \\shad0 \\QLTsh0 \\dn0 "},
        {"without the font table a font index", fancy, none, -1, 0x10, "\\f2 "},
    };
    for (const WriterCharCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty table with just the default record fixes the indices that follow,
        // and the case without the font table depends on them when it expects f2.
        FreeFontRecords(&g_fontTable);
        CreateDefaultFontRecord(doc_);
        // Record 1 is the one written last, record 2 the new one (the
        // same record when both are alike).
        const int32_t before = Font("Arial", -200, FF_SWISS, ANSI_CHARSET, c.before);
        const int32_t now = Font("Arial", -200, FF_SWISS, ANSI_CHARSET, c.now);
        g_fontTable.records[now].newIndex = 1;
        // No font table is written here, so the numbers it would assign are set by hand. When both
        // records are the same one, this second assignment wins, which is why the case that asks
        // for everything expects f0.
        g_fontTable.records[before].newIndex = 0;
        int32_t last = c.last == -1 ? before : c.last;
        EXPECT_EQ(Capture([&](QLTSTREAM* s) { PutRTFFont(s, doc_, now, &last, c.flags); }), c.expected);
        // PutRTFFont must move the memory on to the new record even when it wrote nothing, or the
        // next run would be compared with the wrong font.
        EXPECT_EQ(last, now);
    }
}

TEST_F(RtfWriteTest, TheDefaultRecordIsWrittenAgainstPlainTenPointText) {
    FreeFontRecords(&g_fontTable);
    // The table was just emptied and no default record made, so this one takes index 0, as the
    // assertion below confirms.
    int32_t zero = Font("Arial", -240, FF_SWISS, ANSI_CHARSET, [](FONTREC& r) {
        r.width = 100;
        r.bold = r.italic = r.allCaps = r.strike = 1;
        r.hidden = 2;
        r.underline = 0x409;
        r.shadow = 4592;
        r.subSup = -40;
    });
    ASSERT_EQ(zero, 0);
    int32_t last = 0;
    // Both indices are 0, yet words come out: record 0 is compared with plain ten-point text and
    // not with itself. That restates its attributes after a plain word, as at the start of a
    // paragraph.
    EXPECT_EQ(Capture([&](QLTSTREAM* s) { PutRTFFont(s, doc_, 0, &last, 0x11); }),
              "\\fs24 \\QLTwd10 \\b \\i \\v \\QLTv2 \\caps \\ul \\QLTul1033 \\strike \\shad \\QLTsh4592 \\dn40 ");
    EXPECT_EQ(Capture([&](QLTSTREAM* s) { PutRTFFont(s, doc_, 0, &last, 0x01); }),
              "\\fs24 \\QLTwd10 \\b \\i \\QLTv2 \\caps \\QLTul1033 \\strike \\QLTsh4592 \\dn40 ");
    // Without the font table only a change of index is written.
    EXPECT_EQ(Capture([&](QLTSTREAM* s) { PutRTFFont(s, doc_, 0, &last, 0x10); }), "");
}

// ---- paragraph and border words

struct ParWordsCase {
    const char* name;
    // Both functions change a freshly initialised format, so a case lists just the values that
    // differ from the initial ones.
    std::function<void(PARFORMAT&)> now, before;
    int flags;
    const char* expected;
};

TEST_F(RtfWriteTest, ParagraphWordsAreTheDifferenceToTheParagraphWrittenBefore) {
    auto none = [](PARFORMAT&) {};
    auto tabs = [](std::vector<int32_t> words) {
        // A tab word holds the position in its low 14 bits and the kind above them. The written
        // position is 15 less, so 2895 with kind 1 gives tqc and tx2880. Kind 2 gives tqr, and
        // kind 3 has no kind word in the expected text.
        return [words](PARFORMAT& f) {
            f.tabCount = f.tabRoom = static_cast<int32_t>(words.size());
            // The array is handed over to the format, whose Free is called at the end of each
            // case. The extra element keeps the request above zero bytes for an empty list.
            f.tabs = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (words.size() + 1)));
            for (size_t i = 0; i < words.size(); ++i) f.tabs[i] = words[i];
        };
    };
    auto indented = [](PARFORMAT& f) {
        f.leftIndent = 720;
        f.firstIndent = -360;
        f.borders = 0;
    };
    const std::vector<ParWordsCase> cases = {
        {"the same format", indented, indented, 0x54, ""},
        {"a centre tab after none", tabs({2895 | (1 << 14)}), none, 0x54, "\\pard\\tqc\\tx2880\\QLTts16\\QLTbrdr0 "},
        {"right and decimal tabs", tabs({1015 | (2 << 14), 2015 | (3 << 14)}), none, 0x44,
         "\\pard\\tqr\\tx1000\\tx2000\\QLTts16\\QLTbrdr0 "},
        {"no borders after borders", indented, [](PARFORMAT& f) {
             // The indents match and just the borders go. That takes a pard, which clears
             // everything, so the unchanged indents have to be written again after it.
             f.leftIndent = 720;
             f.firstIndent = -360;
             f.borders = 15;
         },
         0x54, "\\pard\\QLTts16\\li720\\fi-360\\QLTbrdr0 "},
        {"a double box with shadow", [](PARFORMAT& f) { f.borders = 0xA0F; }, none, 0x54,
         "\\box\\brdrdb\\brdrw15\\brdrsh\\brsp20\\QLTbrdr2575 "},
        {"the same box, private words only", [](PARFORMAT& f) { f.borders = 0xA0F; }, none, 0x44, "\\QLTbrdr2575 "},
        {"thick left and bottom", [](PARFORMAT& f) { f.borders = 0x109; }, none, 0x54,
         "\\brdrl\\brdrth\\brdrw25\\brsp20\\brdrb\\brdrth\\brdrw25\\brsp20\\QLTbrdr265 "},
        {"single top", [](PARFORMAT& f) { f.borders = 4; }, none, 0x54, "\\brdrt\\brdrs\\brdrw15\\brsp20\\QLTbrdr4 "},
        {"every value in order", [](PARFORMAT& f) {
             f.align = 3;
             f.spaceBefore = 120;
             f.spaceAfter = 60;
             f.parTag = 7;
             f.leftIndent = 100;
             f.rightIndent = 200;
             f.firstIndent = 300;
             f.lineSpacing = 40;
             // Set last here but written first, as QLTts720: the expected order is the writer's
             // own and doesn't follow the assignments.
             f.tabStep = 720;
         },
         none, 0x54, "\\QLTts720\\qj\\sb120\\sa60\\QLTpt7\\li100\\ri200\\fi300\\sl40 "},
        {"only alignment without paragraph words", [](PARFORMAT& f) {
             f.align = 2;
             // Without 0x04 the indent is passed over; with text alone the alignment is the one
             // paragraph value written.
             f.leftIndent = 100;
         },
         none, 0x41, "\\qc "},
        {"after pard the alignment again", [tabs](PARFORMAT& f) {
             f.align = 1;
             tabs({1015})(f);
         },
         [](PARFORMAT& f) { f.align = 1; }, 0x04, "\\pard\\tx1000\\QLTts16\\QLTbrdr0 "},
        {"after pard with text the alignment again", [tabs](PARFORMAT& f) {
             // The formats are those of the case before. With 0x40 added, qr is written after the
             // pard even though the alignment did not change, because pard has cleared it.
             f.align = 1;
             tabs({1015})(f);
         },
         [](PARFORMAT& f) { f.align = 1; }, 0x44, "\\pard\\tx1000\\QLTts16\\qr\\QLTbrdr0 "},
    };
    for (const ParWordsCase& c : cases) {
        SCOPED_TRACE(c.name);
        PARFORMAT now, before;
        now.Init();
        before.Init();
        c.now(now);
        c.before(before);
        int result = 0;
        EXPECT_EQ(Capture([&](QLTSTREAM* s) { result = PutRTFParFormat(s, &now, c.flags, &before); }), c.expected);
        EXPECT_EQ(result, 1);
        // Paragraph words raise both tab steps to the least one.
        if (c.flags & kRtfPutParFormat) {
            EXPECT_GE(now.tabStep, 16);
            EXPECT_GE(before.tabStep, 16);
        }
        now.Free();
        before.Free();
    }
}

TEST_F(RtfWriteTest, SnapshotsHoldTheParagraphInRtfTerms) {
    TEXTPAR* p = AddPar("x");
    p->leftEdge = p->leftIndent = 375;
    p->firstIndent = -360;
    // The right indent is what the line leaves over: document width less left edge less text
    // width, here 500.
    p->textWidth = doc_->docWidth - 375 - 500;
    p->spaceBefore = 121;
    p->align = 0x12;  // centre, with a bit beyond the alignment
    p->AddTab(nullptr, -1, 2895, 1);
    PARFORMAT s;
    s.Init();
    s.Take(doc_, p);
    EXPECT_EQ(s.leftIndent, 720);
    // RTF counts the left indent for the lines after the first. The paragraph's 375 includes the
    // 15 offset and the first-line indent, so 375 - 15 + 360 gives 720.
    EXPECT_EQ(s.firstIndent, -360);
    EXPECT_EQ(s.rightIndent, 500);
    EXPECT_EQ(s.spaceBefore, 120);
    EXPECT_EQ(s.align, 2);
    ASSERT_EQ(s.tabCount, 1);
    EXPECT_EQ(s.tabs[0], 2895 | (1 << 14));

    // A copy keeps the target's character memory and grows its tab storage.
    PARFORMAT target;
    target.Init();
    // Values that a plain copy of all fields would overwrite; the checks after CopyTo show that
    // they stay.
    target.lastFont = 4;
    target.lastColour = 3;
    s.CopyTo(&target);
    EXPECT_EQ(target.lastFont, 4);
    EXPECT_EQ(target.lastColour, 3);
    ASSERT_EQ(target.tabCount, 1);
    EXPECT_EQ(target.tabs[0], s.tabs[0]);
    EXPECT_EQ(target.leftIndent, 720);
    s.Free();
    target.Free();
}

TEST_F(RtfWriteTest, TheBorderWordIsTheBoxAsSetNotTheEdgesLayoutDraws) {
    // Two paragraphs in one double box with shadow: layout draws the first
    // one's top edge (0x10) and the second one's bottom edge (0x20).
    AddPar("first")->borders = 0xA0F | 0x10;
    // 0xA0F is 2575, the value expected in QLTbrdr. If the drawn-edge bits 0x10 and 0x20 reached
    // the comparison, the second paragraph would differ from the first and repeat its box.
    AddPar("second")->borders = 0xA0F | 0x20;
    PARFORMAT a, b, none;
    a.Init();
    b.Init();
    none.Init();
    a.Take(doc_, ParAt(doc_, 0));
    b.Take(doc_, ParAt(doc_, 1));
    EXPECT_EQ(Capture([&](QLTSTREAM* s) { PutRTFParFormat(s, &a, 0x54, &none); }),
              "\\box\\brdrdb\\brdrw15\\brdrsh\\brsp20\\QLTbrdr2575 ");
    EXPECT_EQ(Capture([&](QLTSTREAM* s) { PutRTFParFormat(s, &b, 0x54, &a); }), "") << "the same box";
    a.Free();
    b.Free();
}

// ---- the font table

TEST_F(RtfWriteTest, TheFontTableListsTheFacesOfTheRangeOnce) {
    int32_t big = Font("Arial", -400);
    int32_t times = Font("Times New Roman", -240, FF_ROMAN, ANSI_CHARSET);
    int32_t symbol = Font("Symbol", -200, FF_DECORATIVE, SYMBOL_CHARSET);
    int32_t mono = Font("Courier New", -200, FF_MODERN, ANSI_CHARSET);
    int32_t script = Font("Brush", -200, FF_SCRIPT, ANSI_CHARSET);
    // The name would break the table syntax: its brace is escaped and its semicolon, which ends an
    // entry, is dropped. The family 0x60 matches no known one and gives fnil.
    int32_t odd = Font("Odd}Face;", -200, 0x60, ANSI_CHARSET);
    int32_t unused = Font("Unused", -200);
    (void)unused;
    // Numbers follow the first use in the range: Times gets f1 and isn't listed again for the last
    // run, and the record no run uses is left out.
    AddPar("abcdefg", {{big, 1}, {times, 2}, {symbol, 3}, {mono, 4}, {script, 5}, {odd, 6}, {times, kParEnd}});
    AddPar("h", {{0, kParEnd}});
    EXPECT_EQ(WriteRtfString(doc_, TEXTPOS{0, 0, nullptr}, TEXTPOS{1, 0, nullptr}, 0x01),
              "{\\fonttbl\r\n"
              "{\\f0\\fswiss\\fcharset0 Arial;}\r\n"
              "{\\f1\\froman\\fcharset0 Times New Roman;}\r\n"
              "{\\f2\\fdecor\\fcharset2 Symbol;}\r\n"
              "{\\f3\\fmodern\\fcharset0 Courier New;}\r\n"
              "{\\f4\\fscript\\fcharset0 Brush;}\r\n"
              "{\\f5\\fnil\\fcharset0 Odd\\}Face;}\r\n"
              "}\r\n");
    // The larger Arial shares the default record's entry.
    EXPECT_EQ(g_fontTable.records[big].newIndex, 0);

    // A range inside the first character lists its font only; an empty range
    // the default record alone, whatever an earlier write listed.
    EXPECT_EQ(WriteRtfString(doc_, TEXTPOS{0, 1, nullptr}, TEXTPOS{0, 2, nullptr}, 0x01),
              "{\\fonttbl\r\n{\\f0\\fswiss\\fcharset0 Arial;}\r\n{\\f1\\froman\\fcharset0 Times New Roman;}\r\n}\r\n");
    EXPECT_EQ(WriteRtfString(doc_, TEXTPOS{0, 3, nullptr}, TEXTPOS{0, 3, nullptr}, 0x01),
              "{\\fonttbl\r\n{\\f0\\fswiss\\fcharset0 Arial;}\r\n}\r\n");
}

// ---- objects and bullets

TEST_F(RtfWriteTest, ObjectsAreWrittenByThemselvesOrByTheirNumber) {
    // The line feed holds the object's place in the text; the first such character goes with
    // element 0 of the objects array.
    TEXTPAR* p = AddPar("a\nb");
    EXTOBJ* object = new WrittenObject();
    DAConstruct__(kPtrElemSize, &p->objects, 4, 0);
    // Replacing zero elements at index 0 with one inserts the pointer. The array holds pointers,
    // so the address of the variable is passed.
    DAReplace__(&p->objects, 0, 0, &object, 1);
    EXPECT_EQ(Whole(127), kFrame + kFontTable0 + kColourTable16 + kPageWords + "\\fs20 a{obj:rtf}b}");
    EXPECT_EQ(Whole(109), kFontTable0 + kPageWords + "\\fs20 a{obj:qlt}b");
    EXPECT_EQ(Whole(0x45), kFontTable0 + kPageWords + "\\fs20 a\\QLToN7 b");
}

TEST_F(RtfWriteTest, ACopyFromTheStartOfABulletedParagraphCarriesTheBulletIndent) {
    int32_t symbol = Font("Symbol", -200, FF_DECORATIVE, SYMBOL_CHARSET);
    AddPar("\xb7\tItem", {{symbol, 1}, {0, kParEnd}});
    // The bullet word follows the text if the bullet argument is set and the range starts at
    // character 0; the two calls below each drop one of these conditions. Without the font table,
    // f1 and f0 are record indices.
    EXPECT_EQ(WriteRtfString(doc_, TEXTPOS{0, 0, nullptr}, TEXTPOS{0, 4, nullptr}, 0x40, 1),
              "\\f1 \xb7\\f0 \tIt\\QLTBulletIndent");
    EXPECT_EQ(WriteRtfString(doc_, TEXTPOS{0, 0, nullptr}, TEXTPOS{0, 4, nullptr}, 0x40, 0), "\\f1 \xb7\\f0 \tIt");
    EXPECT_EQ(WriteRtfString(doc_, TEXTPOS{0, 2, nullptr}, TEXTPOS{0, 4, nullptr}, 0x40, 1), "It");
}

// ---- failures

TEST_F(RtfWriteTest, ImpossibleRangesAndStreamFailuresStopTheWrite) {
    AddPar("abc");
    AddPar("def");
    // Preset to success so that the first zero can come only from the call.
    int result = 1;
    // The end before the start in one paragraph; a start beyond the text;
    // a range that ends in an earlier paragraph.
    EXPECT_EQ(WriteRtfString(doc_, TEXTPOS{0, 2, nullptr}, TEXTPOS{0, 1, nullptr}, 0x50, 0, true, &result),
              kFrame);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(doc_->streamBusy, 0);
    WriteRtfString(doc_, TEXTPOS{0, 9, nullptr}, TEXTPOS{1, 1, nullptr}, 0x40, 0, true, &result);
    EXPECT_EQ(result, 0);
    // A range ending in an earlier paragraph is refused before anything goes out, even the frame,
    // while a reversed range within one paragraph fails after the frame is written.
    EXPECT_EQ(WriteRtfString(doc_, TEXTPOS{1, 0, nullptr}, TEXTPOS{0, 1, nullptr}, 0x50, 0, true, &result), "");
    EXPECT_EQ(result, 0);

    // A stream whose sink failed takes nothing more.
    REAL2_QLTSTREAM failed(doc_, nullptr, nullptr, nullptr, nullptr, -1);
    failed.error = 1;
    TEXTPOS a{0, 0, nullptr}, b{kParEnd, kParEnd, nullptr};
    EXPECT_EQ(PutRTF(&failed, doc_, &a, &b, 127, 0), 0);
    EXPECT_EQ(doc_->streamBusy, 0);

    // No document or no stream.
    EXPECT_EQ(PutRTF(nullptr, doc_, &a, &b, 127, 0), 0);
    EXPECT_EQ(PutRTF(&failed, nullptr, &a, &b, 127, 0), 0);
}

TEST_F(RtfWriteTest, ADocumentWithoutParagraphsWritesItsFrame) {
    int result = 0;
    // The default record alone fills the font table, and no fs20 follows the page words because
    // that comes with a paragraph's text. An empty document counts as success, with its frame
    // closed.
    EXPECT_EQ(Whole(127, &result), kFrame + kFontTable0 + kColourTable16 + kPageWords + "}");
    EXPECT_EQ(result, 1);
}

}  // namespace
