// The HTML writer byte for byte: the frame and the range, font tags and
// their size classes and colours, the attribute tags as fonts change, the
// character table, ready-made HTML between the markers, the image files of
// objects, the failures that stop a write, and a whole document checked by
// an HTML parser.
#include "formats/ExtObj.h"
#include "formats/HtmlBulletMap.h"
#include "formats/HtmlWriter.h"
#include "formats/Stream.h"
#include "tests/CommandOutput.h"
#include "tests/RtfStringWrite.h"
#include "tests/RtfTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace qlt_html_writer_test {

const std::string kHead = "<HTML>\n<HEAD>\n<TITLE>Quillet generated document</TITLE>\n</HEAD>\n<BODY>";
const std::string kTail = "</BODY>\n</HTML>";
// Record 0, the default font: Arial, 10 points, family 0x20.
const std::string kFont0 = "<font face=\"Arial, Arial, Helvetica\" size=\"2\" color=\"#000000\">";
constexpr int32_t kRed = static_cast<int32_t>(0xFF000009);  // entry 9 of the 16 colours

// HTML written into a memory stream.
std::string WriteHtml(TEXT* doc, TEXTPOS start, TEXTPOS end, int flags, int* result = nullptr) {
    REAL2_QLTSTREAM stream(doc, nullptr, nullptr, nullptr, nullptr, -1);
    HTMLSTATE state;
    const int r = PutHTML(&state, &stream, doc, &start, &end, flags);
    if (result) *result = r;
    EXPECT_EQ(stream.raw, 1);
    return MemoryStreamText(&stream);
}

// An object that writes the format name it was given as a tag of its own.
struct ImageObject : EXTOBJ {
    std::vector<std::string>* formats;
    explicit ImageObject(std::vector<std::string>* seen) : formats(seen) {}
    int Write(QLTSTREAM* stream, const char* format) override {
        formats->push_back(format);
        stream->PutString("<img>");
        return 1;
    }
    void GetRect(RECT* out) override { *out = RECT{0, 0, 10, 10}; }
};

class HtmlWriteTest : public WriterDocTest {
public:
    std::string Text(int flags = kHtmlPutText) {
        return WriteHtml(doc_, TEXTPOS{0, 0, nullptr}, TEXTPOS{kParEnd, kParEnd, nullptr}, flags);
    }
    std::string Range(int32_t p1, int32_t c1, int32_t p2, int32_t c2, int flags = kHtmlPutText) {
        return WriteHtml(doc_, TEXTPOS{p1, c1, nullptr}, TEXTPOS{p2, c2, nullptr}, flags);
    }
};

// ---- the frame and the range

TEST_F(HtmlWriteTest, TheFrameAndTheTextAreWrittenAsTheFlagsAsk) {
    AddPar("");
    EXPECT_EQ(Range(0, 0, 0, 1, 0x50), kHead + kFont0 + "<br></font>" + kTail);
    EXPECT_EQ(Range(0, 0, 0, 1, 0x40), kFont0 + "<br></font>");
    EXPECT_EQ(Range(0, 0, 0, 1, 0x10), kHead + kTail);
    EXPECT_EQ(Range(0, 0, 0, 1, 0), "");
    // An empty selection: only the frame.
    EXPECT_EQ(Range(0, 0, 0, 0, 0x50), kHead + kTail);
    EXPECT_EQ(doc_->streamBusy, 0);
}

TEST_F(HtmlWriteTest, OnlyARangeThatReachesAParagraphsEndWritesItsBreak) {
    AddPar("first");
    AddPar("second");
    AddPar("third");
    EXPECT_EQ(Range(0, 1, 0, 3), kFont0 + "ir</font>");
    EXPECT_EQ(Range(0, 1, 0, kParEnd), kFont0 + "irst<br></font>");
    // Ending at character 0 of the last paragraph writes nothing of it.
    EXPECT_EQ(Range(0, 3, 2, 0), kFont0 + "st<br>" + kFont0 + "second<br></font></font>");
    EXPECT_EQ(Range(1, 3, 2, 2), kFont0 + "ond<br>" + kFont0 + "th</font></font>");
    // Paragraph indexes are clamped to the document.
    EXPECT_EQ(Range(-5, 0, 0, 2), kFont0 + "fi</font>");
}

// ---- fonts

TEST_F(HtmlWriteTest, AFontTagNamesTheFaceWithItsFamiliesTheSizeClassAndTheColour) {
    const int32_t times = Font("Times New Roman", -200, FF_ROMAN);
    const int32_t arial11 = Font("Arial", -220, FF_SWISS);
    AddPar("xa<b", {{times, 1}, {arial11, kParEnd}}, {{0, 1}, {kRed, kParEnd}});
    EXPECT_EQ(Text(), "<font face=\"Times New Roman, Times New Roman, Times\" size=\"2\" color=\"#000000\">x"
                      "</font><font face=\"Arial, Arial, Helvetica\" size=\"2\" color=\"#FF0000\">a&lt;b<br></font>");

    // The family lists, and an RGB colour written red first.
    struct {
        int32_t family;
        const char* list;
    } families[] = {{FF_MODERN, ", Courier New, Courier"}, {FF_DECORATIVE, ", Arial, Helvetica"},
                    {FF_DONTCARE, ", Arial, Helvetica"}};
    for (const auto& row : families) {
        DeleteParagraphs(doc_, 0, doc_->parCount, 1);
        doc_->parCount = 0;
        const std::string face = "Face" + std::to_string(row.family);
        AddPar("z", {{Font(face.c_str(), -400, row.family), kParEnd}}, {{RGB(0x12, 0x34, 0x56), kParEnd}});
        EXPECT_EQ(Text(), "<font face=\"" + face + row.list + "\" size=\"5\" color=\"#123456\">z<br></font>");
    }
}

TEST_F(HtmlWriteTest, SizeClassesFollowTheRoundedPointSize) {
    struct {
        int32_t height;
        const char* size;
    } rows[] = {{180, "1"}, {190, "2"}, {-199, "2"}, {-229, "2"}, {-230, "3"}, {-240, "3"}, {-269, "3"},
                {-270, "4"}, {349, "4"}, {350, "5"}, {469, "5"}, {470, "6"}, {709, "6"}, {710, "7"},
                {720, "7"}, {4000, "7"}};
    for (const auto& row : rows) {
        DeleteParagraphs(doc_, 0, doc_->parCount, 1);
        doc_->parCount = 0;
        AddPar("x", {{Font("Verdana", row.height), kParEnd}});
        const std::string html = Text();
        const size_t at = html.find(" size=\"");
        ASSERT_NE(at, std::string::npos) << html;
        EXPECT_EQ(html.substr(at + 7, 2), std::string(row.size) + "\"") << row.height;
    }
}

TEST_F(HtmlWriteTest, FontRecordZeroAfterRecordZeroNestsAFreshTagSet) {
    AddPar("a");
    AddPar("b");
    EXPECT_EQ(Text(), kFont0 + "a<br>" + kFont0 + "b<br></font></font>");
    // A colour change in record 0 nests as well; a bold record 0 opens its
    // bold tag with each set.
    DeleteParagraphs(doc_, 0, doc_->parCount, 1);
    doc_->parCount = 0;
    AddPar("ab", {{0, kParEnd}}, {{0, 1}, {kRed, kParEnd}});
    g_fontTable.records[0].bold = 1;
    const std::string html = Text();
    g_fontTable.records[0].bold = 0;
    EXPECT_EQ(html, kFont0 + "<b>a<font face=\"Arial, Arial, Helvetica\" size=\"2\" color=\"#FF0000\"><b>b<br>"
                             "</b></font></b></font>");
}

TEST_F(HtmlWriteTest, AColourChangeInsideABoldRunReopensOnlyTheFontTag) {
    const int32_t bold = Font("Arial", -240, FF_SWISS, [](FONTREC& r) { r.bold = 1; });
    AddPar("abc", {{bold, 2}, {0, kParEnd}}, {{0, 1}, {kRed, kParEnd}});
    const std::string black = "<font face=\"Arial, Arial, Helvetica\" size=\"3\" color=\"#000000\">";
    const std::string red = "<font face=\"Arial, Arial, Helvetica\" size=\"3\" color=\"#FF0000\">";
    const std::string red0 = "<font face=\"Arial, Arial, Helvetica\" size=\"2\" color=\"#FF0000\">";
    EXPECT_EQ(Text(), black + "<b>a</font>" + red + "b</font></b>" + red0 + "c<br></font>");
}

TEST_F(HtmlWriteTest, AttributeTagsOpenAndCloseWhereTheirAttributeChanges) {
    const int32_t sup = Font("Arial", -199, FF_SWISS, [](FONTREC& r) { r.subSup = 60; });
    const int32_t sub = Font("Arial", -199, FF_SWISS, [](FONTREC& r) { r.subSup = -60; });
    const int32_t styled = Font("Arial", -199, FF_SWISS, [](FONTREC& r) {
        r.italic = 1;
        r.underline = -1;
        r.strike = 1;
    });
    AddPar("x2y3zab", {{0, 1}, {sup, 2}, {0, 3}, {sub, 4}, {0, 5}, {styled, 6}, {0, kParEnd}});
    EXPECT_EQ(Text(), kFont0 + "x<sup>2</sup>y<sub>3</sub>z<i><u><strike>a</strike></u></i>b<br></font>");

    // From superscript straight to subscript the sup tag stays open; each
    // is closed by its own name.
    DeleteParagraphs(doc_, 0, doc_->parCount, 1);
    doc_->parCount = 0;
    AddPar("x23y", {{0, 1}, {sup, 2}, {sub, 3}, {0, kParEnd}});
    EXPECT_EQ(Text(), kFont0 + "x<sup>2<sub>3</sub></sup>y<br></font>");
    // A range that ends inside a superscript closes it at the end.
    EXPECT_EQ(Range(0, 0, 0, 2), kFont0 + "x<sup>2</sup></font>");
}

TEST_F(HtmlWriteTest, FaceNamesAreEscapedInsideTheirAttribute) {
    const int32_t odd = Font("A\"><script>&", -199, FF_ROMAN);
    AddPar("q", {{odd, kParEnd}});
    EXPECT_EQ(Text(), "<font face=\"A&quot;&gt;&lt;script&gt;&amp;, Times New Roman, Times\" size=\"2\" "
                      "color=\"#000000\">q<br></font>");
    // A face of the full 32 characters, unterminated in its record.
    const int32_t full = Font("", -199, FF_SWISS, [](FONTREC& r) { std::memset(r.face, 'F', kFaceSize); });
    DeleteParagraphs(doc_, 0, doc_->parCount, 1);
    doc_->parCount = 0;
    AddPar("q", {{full, kParEnd}});
    EXPECT_NE(Text().find("face=\"" + std::string(kFaceSize, 'F') + ", Arial, Helvetica\""), std::string::npos);
}

// ---- characters

TEST(HtmlCharTest, EveryByteHasItsHtml) {
    struct Row {
        int byte;
        const char* html;
    } rows[] = {
        {0, "&#00;"},    {8, "&#08;"},     {9, "<TAB>"},   {10, ""},        {12, ""},        {13, ""},
        {14, "&#14;"},   {31, "&#31;"},    {32, " "},      {33, "!"},       {34, "&quot;"},  {38, "&amp;"},
        {39, "'"},       {60, "&lt;"},     {62, "&gt;"},   {65, "A"},       {126, "~"},      {127, "&#127;"},
        {128, "&#128;"}, {144, "&#144;"},  {145, "'"},     {146, "'"},      {147, "&quot;"}, {148, "&quot;"},
        {149, "*"},      {150, "-"},       {151, "-"},     {154, "&#154;"}, {159, "&#159;"}, {160, "&nbsp;"},
        {161, "&iexcl;"}, {183, "&middot;"}, {198, "&AElig;"}, {215, "&times;"}, {233, "&eacute;"}, {255, "&yuml;"},
    };
    for (const Row& row : rows) {
        REAL2_QLTSTREAM stream(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
        stream.raw = 1;
        HTMLSTATE state;
        EXPECT_EQ(PutHTMLChar(&state, &stream, static_cast<unsigned char>(row.byte), 0), 0);
        EXPECT_EQ(MemoryStreamText(&stream), row.html) << row.byte;
    }
    // Byte 11 is a line break unless the flags ask for none.
    REAL2_QLTSTREAM stream(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
    stream.raw = 1;
    HTMLSTATE state;
    PutHTMLChar(&state, &stream, 11, 0);
    PutHTMLChar(&state, &stream, 11, kHtmlPutNoBreakTags);
    PutHTMLChar(&state, &stream, 11, 0x50);
    EXPECT_EQ(MemoryStreamText(&stream), "<br><br>");
}

// The named entities mean the Latin-1 characters of their bytes: an HTML
// parser reads them back to the same code points.
TEST(HtmlCharTest, TheNamedEntitiesReadBackAsTheirLatin1Characters) {
    if (CommandOutput("command -v xmllint").empty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is installed by ./setup";
    std::string body;
    for (int b = 160; b <= 255; ++b) {
        REAL2_QLTSTREAM stream(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
        stream.raw = 1;
        HTMLSTATE state;
        PutHTMLChar(&state, &stream, static_cast<unsigned char>(b), 0);
        body += MemoryStreamText(&stream);
    }
    char pattern[] = "/tmp/qltentXXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(pattern) << "<html><body><p>" << body << "</p></body></html>";
    std::string text = CommandOutput(std::string("xmllint --html --xpath 'string(//p)' ") + pattern);
    std::remove(pattern);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::string expected;
    for (int b = 160; b <= 255; ++b) {
        expected += static_cast<char>(0xC0 | (b >> 6));
        expected += static_cast<char>(0x80 | (b & 0x3F));
    }
    EXPECT_EQ(text, expected);
}

TEST_F(HtmlWriteTest, ReadyMadeHtmlBetweenTheMarkersIsCopiedUnchanged) {
    AddPar("a\x98<img src=\"bullet.gif\" alt=\"&\">\t\xe9\x99\xe9<\t");
    EXPECT_EQ(Text(), kFont0 + "a<img src=\"bullet.gif\" alt=\"&\">\t\xe9&eacute;&lt;<TAB><br></font>");
    // A stretch left open goes on into the next paragraph's text only.
    DeleteParagraphs(doc_, 0, doc_->parCount, 1);
    doc_->parCount = 0;
    AddPar("\x98<x>");
    AddPar("<y>");
    EXPECT_EQ(Text(), kFont0 + "<x><br>" + kFont0 + "<y><br></font></font>");
}

TEST_F(HtmlWriteTest, LineAndPageBreaksInTheText) {
    AddPar("a\x0b" "b\x0c");
    EXPECT_EQ(Text(), kFont0 + "a<br>b<br></font>");
    EXPECT_EQ(Text(kHtmlPutText | kHtmlPutNoBreakTags), kFont0 + "ab<br></font>");
}

// ---- objects

TEST_F(HtmlWriteTest, EveryObjectIsHandedTheNextImageFileOfTheExport) {
    std::vector<std::string> formats;
    TEXTPAR* p = AddPar("a\nb\nc");
    EXTOBJ* objects[] = {new ImageObject(&formats), new ImageObject(&formats)};
    DAConstruct__(kPtrElemSize, &p->objects, 4, 0);
    DAReplace__(&p->objects, 0, 0, objects, 2);
    CHtmlExportState* files = control_->GetHtmlExportState();
    files->SetHtmlUserDir("C:\\site");
    files->SetHtmlFilePrefix("cv_");
    EXPECT_EQ(Text(), kFont0 + "a<img>b<img>c<br></font>");
    EXPECT_EQ(formats, (std::vector<std::string>{"html:C:\\site\\cv_File0000.jpg", "html:C:\\site\\cv_File0001.jpg"}));
    // The next write goes on counting; a reset starts again at 0000.
    formats.clear();
    Range(0, 3, 0, 4);
    EXPECT_EQ(formats, std::vector<std::string>{"html:C:\\site\\cv_File0002.jpg"});
    files->ResetHtmlFileNameCounter();
    formats.clear();
    Range(0, 1, 0, 2);
    EXPECT_EQ(formats, std::vector<std::string>{"html:C:\\site\\cv_File0000.jpg"});
    EXPECT_EQ(files->GetGeneratedAuxFileList(), "cv_File0000.jpg");
}

// ---- the tag stack and failures

TEST(HtmlStateTest, TagsAreRemovedAtTheirPlace) {
    HTMLSTATE state;
    EXPECT_EQ(state.RemoveTag(-1), 0);
    for (int16_t kind : {kHtmlTagFont, kHtmlTagBold, kHtmlTagSup}) state.PushTag(kind);
    EXPECT_EQ(state.TagAt(3), 0);
    EXPECT_EQ(state.TagAt(-1), 0);
    EXPECT_EQ(state.RemoveTag(5), 0);
    EXPECT_EQ(state.RemoveTag(1), kHtmlTagBold);
    EXPECT_EQ(state.TagAt(1), kHtmlTagSup);
    EXPECT_EQ(state.RemoveTag(-1), kHtmlTagSup);
    EXPECT_EQ(state.TagCount(), 1);
}

TEST_F(HtmlWriteTest, ImpossibleRangesAndStreamFailuresStopTheWrite) {
    AddPar("abc");
    AddPar("def");
    int result = 1;
    // A start beyond its paragraph's text fails after the frame.
    EXPECT_EQ(WriteHtml(doc_, TEXTPOS{0, 9, nullptr}, TEXTPOS{1, 1, nullptr}, 0x50, &result), kHead);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(doc_->streamBusy, 0);
    // The end before the start in one paragraph, and a range that ends in
    // an earlier paragraph.
    WriteHtml(doc_, TEXTPOS{0, 2, nullptr}, TEXTPOS{0, 1, nullptr}, 0x40, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(WriteHtml(doc_, TEXTPOS{1, 0, nullptr}, TEXTPOS{0, 1, nullptr}, 0x50, &result), "");
    EXPECT_EQ(result, 0);
    // No paragraphs: the frame alone.
    DeleteParagraphs(doc_, 0, doc_->parCount, 1);
    doc_->parCount = 0;
    EXPECT_EQ(WriteHtml(doc_, TEXTPOS{0, 0, nullptr}, TEXTPOS{kParEnd, kParEnd, nullptr}, 0x50, &result),
              kHead + kTail);
    EXPECT_EQ(result, 1);

    // A stream whose sink failed takes nothing more.
    AddPar("abc");
    REAL2_QLTSTREAM failed(doc_, nullptr, nullptr, nullptr, nullptr, -1);
    failed.error = 1;
    HTMLSTATE state;
    TEXTPOS start{0, 0, nullptr}, end{0, kParEnd, nullptr};
    EXPECT_EQ(PutHTML(&state, &failed, doc_, &start, &end, 0x50), 0);
    EXPECT_EQ(doc_->streamBusy, 0);
    EXPECT_EQ(PutHTML(&state, &failed, doc_, &start, &end, 0x40), 0);
}

// ---- a whole document

class HtmlDocumentTest : public RtfReadTest {};

// What an HTML parser reports of a file, one message per line, without the
// file name and the excerpts; empty without xmllint.
std::vector<std::string> HtmlParserErrors(const std::string& path) {
    std::vector<std::string> out;
    const std::string report = CommandOutput("(xmllint --html --noout '" + path + "' 2>&1)");
    const std::string marker = "HTML parser error : ";
    for (size_t at = report.find(marker); at != std::string::npos; at = report.find(marker, at + 1)) {
        const size_t from = at + marker.size();
        out.push_back(report.substr(from, report.find('\n', from) - from));
    }
    return out;
}

// Two rules of the tag set give markup that a strict parser reports: a tab
// is the tag "<TAB>", and an attribute tag stays open across a font tag
// closed beneath it (a colour or size change inside a bold run).  Anything
// else is an error of the writer.
bool HtmlKnownMessage(const std::string& message) {
    if (message == "Tag tab invalid") return true;
    for (const char* tag : {"b", "i", "u", "strike", "sup", "sub"})
        if (message == std::string("Opening and ending tag mismatch: font and ") + tag ||
            message == std::string("Unexpected end tag : ") + tag)
            return true;
    return false;
}

size_t HtmlCount(const std::string& html, const std::string& what) {
    size_t n = 0;
    for (size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1)) ++n;
    return n;
}

TEST_F(HtmlDocumentTest, AResumeWrittenAsHtmlParsesCleanly) {
    if (CommandOutput("command -v xmllint").empty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is installed by ./setup";
    ASSERT_EQ(Read("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}"
                   "{\\f2\\fmodern Courier New;}{\\f3\\fswiss Tom & \"Jerry\" <Sans>;}}"
                   "{\\colortbl;\\red0\\green0\\blue128;\\red192\\green0\\blue0;}"
                   "\\pard\\qc\\f0\\fs40\\b Jordan A. Rivera\\b0\\par"
                   "\\pard\\f1\\fs20 Portland, OR \\endash  jordan@example.com \\endash  (503) 555-0100\\par"
                   "\\pard\\f0\\fs24\\b\\cf1 EXPERIENCE\\cf0\\b0\\par"
                   "\\pard\\tqr\\tx9000\\f0\\fs22\\b Project Manager, \\i Northwind\\i0 \\b0\\tab 2019 \\endash  2024\\par"
                   "\\pard\\f1\\fs20 Led a team of 12 & cut delivery time by 18%; saved $240k \\ldblquote fast\\rdblquote  "
                   "\\lquote ship\\rquote  <on time>.\\par"
                   "\\pard\\f1\\fs20 H\\sub 2\\nosupersub O, E = mc\\super 2\\nosupersub , caf\\'e9, na\\'efve, \\'a9 2024"
                   "\\par"
                   "\\pard\\f2\\fs18 code: a < b && c > d\\line next line\\par"
                   "\\pard\\f3\\fs20 An odd face\\par"
                   "\\pard\\f0\\fs20\\cf2 Red text, \\ul underlined\\ulnone , \\strike struck\\strike0\\cf0\\par"
                   "}"),
              1);
    const std::string html =
        WriteHtml(doc_, TEXTPOS{0, 0, nullptr}, TEXTPOS{kParEnd, kParEnd, nullptr}, kHtmlPutFrame | kHtmlPutText);
    // Every tag opened is closed.
    for (const char* tag : {"font", "b", "i", "u", "strike", "sup", "sub"}) {
        const std::string name = tag;
        EXPECT_EQ(HtmlCount(html, "<" + name + (name == "font" ? " " : ">")), HtmlCount(html, "</" + name + ">"))
            << name;
    }

    char pattern[] = "/tmp/qlthtmlXXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(pattern, std::ios::binary) << html;
    const std::vector<std::string> errors = HtmlParserErrors(pattern);
    const std::string text = CommandOutput(std::string("xmllint --html --xpath 'string(//body)' ") + pattern);
    std::remove(pattern);
    for (const std::string& message : errors) EXPECT_TRUE(HtmlKnownMessage(message)) << message << "\n" << html;
    // Everything written came back as text.
    for (const char* part : {"Jordan A. Rivera", "Portland, OR - jordan@example.com - (503) 555-0100",
                             "Project Manager, Northwind2019 - 2024",
                             "Led a team of 12 & cut delivery time by 18%; saved $240k \"fast\" 'ship' <on time>.",
                             "H2O, E = mc2, caf\xc3\xa9, na\xc3\xafve, \xc2\xa9 2024", "code: a < b && c > dnext line",
                             "An odd face", "Red text, underlined, struck"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

}  // namespace qlt_html_writer_test
