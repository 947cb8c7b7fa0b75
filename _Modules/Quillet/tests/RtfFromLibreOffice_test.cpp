// RTF written by LibreOffice read into the control: a document with a
// heading, bold and italic text, a hyperlink, a list, Polish, Czech and
// Russian text and a table, written as HTML by the test and converted to
// RTF by soffice (installed by ./setup; its absence fails the test), comes
// back with the same text.  The conversion runs headless with a profile of
// its own in a temporary folder that is removed afterwards.
#include "formats/RtfFonts.h"
#include "tests/CommandOutput.h"
#include "tests/RtfTestSupport.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char kDocument[] =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>cv</title></head><body>\n"
    "<h1>Curriculum Vitae</h1>\n"
    "<p>Plain <b>bold</b> and <i>italic</i> text with a <a href=\"https://example.com/cv\">link here</a>.</p>\n"
    "<ul><li>First item</li><li>Second item</li></ul>\n"
    "<p>Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144</p>\n"
    "<p>\u010cl\u00e1nek \u017dlu\u0165ou\u010dk\u00fd k\u016f\u0148</p>\n"
    "<p>\u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440</p>\n"
    "<table border=\"1\"><tr><td>Cell A</td><td>Cell B</td></tr><tr><td>Cell C</td><td>Cell D</td></tr></table>\n"
    "<p>The end.</p>\n"
    "</body></html>\n";

class RtfFromLibreOfficeTest : public RtfReadTest {
protected:
    static void SetUpTestSuite() {
        rtf_ = new std::string();
        problem_ = new std::string();
        dir_ = new std::string(testing::TempDir() + "/quillet-lo-read-" + std::to_string(GetCurrentProcessId()));
        std::error_code ec;
        std::filesystem::remove_all(*dir_, ec);
        std::filesystem::create_directories(*dir_ + "/profile", ec);
        if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
            *problem_ = "soffice is missing: ./setup installs it (libreoffice-writer-nogui)";
            return;
        }
        {
            std::ofstream html(*dir_ + "/cv.html", std::ios::binary);
            html << kDocument;
        }
        const std::string command = "cd '" + *dir_ + "' && timeout 180 soffice -env:UserInstallation=file://" + *dir_ +
                                    "/profile --headless --infilter='HTML (StarWriter)' --convert-to rtf --outdir '" +
                                    *dir_ + "' cv.html";
        const std::string output = CommandOutput(command + " 2>&1");
        if (!ReadFileBytes(*dir_ + "/cv.rtf", rtf_) || rtf_->empty())
            *problem_ = "soffice wrote no RTF: " + output;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        if (dir_) std::filesystem::remove_all(*dir_, ec);
        delete rtf_;
        delete problem_;
        delete dir_;
        rtf_ = problem_ = dir_ = nullptr;
    }
    void SetUp() override {
        RtfReadTest::SetUp();
        ASSERT_TRUE(problem_->empty()) << *problem_;
        ASSERT_EQ(Read(*rtf_), 1);
    }

    // A paragraph's text as UTF-8, each character taken in the code page of
    // its font's character set; "" when a code page is not there.
    std::string Utf8(int32_t par) const {
        const TEXTPAR* p = ParAt(doc_, par);
        std::string out;
        unsigned run = 0;
        for (int32_t i = 0; p && i < p->charCount; ++i) {
            while (run + 1 < p->fontRuns.count && p->fontRuns.At<TEXTRUN>(run)->end <= i) ++run;
            const int32_t charset = g_fontTable.records[p->fontRuns.At<TEXTRUN>(run)->value].devCharset;
            const UINT cp = RtfCharsetCodePage(charset);
            WCHAR wide = 0;
            char utf8[8] = {};
            if (cp == 0 || MultiByteToWideChar(cp, 0, p->text + i, 1, &wide, 1) != 1) return "";
            const int n = WideCharToMultiByte(CP_UTF8, 0, &wide, 1, utf8, sizeof utf8, nullptr, nullptr);
            out.append(utf8, static_cast<size_t>(n > 0 ? n : 0));
        }
        return out;
    }
    int32_t Find(const std::string& text) const {
        for (int32_t i = 0; i < doc_->parCount; ++i)
            if (Text(i).find(text) != std::string::npos) return i;
        return -1;
    }

    static std::string* rtf_;
    static std::string* problem_;
    static std::string* dir_;
};

std::string* RtfFromLibreOfficeTest::rtf_ = nullptr;
std::string* RtfFromLibreOfficeTest::problem_ = nullptr;
std::string* RtfFromLibreOfficeTest::dir_ = nullptr;

TEST_F(RtfFromLibreOfficeTest, ReadsHeadingsFormatsLinksListsAndTables) {
    const int32_t heading = Find("Curriculum Vitae");
    ASSERT_GE(heading, 0) << Paragraphs();
    EXPECT_EQ(Text(heading), "Curriculum Vitae");
    EXPECT_EQ(FontOfRun(heading, ParAt(doc_, heading)->fontRuns.count - 1u).bold, 1);

    // The hyperlink's text stays, its address does not.
    const int32_t body = Find("Plain bold");
    ASSERT_GE(body, 0) << Paragraphs();
    EXPECT_EQ(Text(body), "Plain bold and italic text with a link here.");
    EXPECT_EQ(Find("example.com"), -1);
    const TEXTPAR* p = ParAt(doc_, body);
    bool bold = false, italic = false;
    for (unsigned r = 0; r < p->fontRuns.count; ++r) {
        bold |= FontOfRun(body, r).bold != 0;
        italic |= FontOfRun(body, r).italic != 0;
    }
    EXPECT_TRUE(bold);
    EXPECT_TRUE(italic);

    // List items: a bullet and a tab before the text.
    const int32_t first = Find("First item");
    ASSERT_GE(first, 0) << Paragraphs();
    EXPECT_EQ(Text(first).substr(Text(first).size() - 11), "\tFirst item");
    EXPECT_EQ(Text(first + 1).substr(Text(first + 1).size() - 12), "\tSecond item");

    // Table rows: a paragraph each, the cells separated by tabs.
    const int32_t row = Find("Cell A");
    ASSERT_GE(row, 0) << Paragraphs();
    EXPECT_EQ(Text(row).substr(0, 13), "Cell A\tCell B");
    EXPECT_EQ(Text(row + 1).substr(0, 13), "Cell C\tCell D");
    EXPECT_GE(Find("The end."), 0);
    // Nothing of the style sheet, the list table or the document's other
    // destinations became text.
    EXPECT_EQ(Find("Normal"), -1);
    EXPECT_EQ(Find("LibreOffice"), -1);
}

TEST_F(RtfFromLibreOfficeTest, ReadsCentralEuropeanAndCyrillicText) {
    for (UINT cp : {1250u, 1251u}) ASSERT_TRUE(IsValidCodePage(cp)) << cp;
    const std::vector<std::string> expected = {
        "Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144",
        "\u010cl\u00e1nek \u017dlu\u0165ou\u010dk\u00fd k\u016f\u0148",
        "\u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440",
    };
    for (const std::string& text : expected) {
        bool found = false;
        for (int32_t i = 0; i < doc_->parCount && !found; ++i) found = Utf8(i) == text;
        EXPECT_TRUE(found) << text << " in " << Paragraphs();
    }
}

}  // namespace
