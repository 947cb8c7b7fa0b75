// A two-page resume read from RTF into a control without a window and
// printed page by page into PDF pages: the text reads back in order with
// every word on one of exactly two Letter pages, and the fonts are embedded.
// QUILLET_RESUME_PDF=<path> keeps a copy of the PDF.
#include "layout/PagePaint.h"
#include "tests/CommandOutput.h"
#include "tests/LetterPdfPrint.h"
#include "tests/PrinterDocFixture.h"
#include "tests/RtfStringRead.h"

#include <platform/test_paths.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ResumeLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(" \f") != std::string::npos) lines.push_back(line);
    return lines;
}

// The words of a text that hold a letter or digit, in order.
std::vector<std::string> ResumeWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        for (unsigned char c : word)
            if (std::isalnum(c)) {
                words.push_back(word);
                break;
            }
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r')
            flush();
        else
            word += c;
    }
    flush();
    return words;
}

class RtfResumePdfTest : public PrinterDocFixture {
protected:
    void SetUp() override {
        PrinterDocFixture::SetUp();
        g_rtfWidthSettled = 0;
        pdf_ = testing::TempDir() + "/quillet-resume-" + std::to_string(GetCurrentProcessId()) + ".pdf";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove(pdf_, ec);
        g_rtfWidthSettled = 0;
        PrinterDocFixture::TearDown();
    }
    std::string Pdf() const { return "'" + pdf_ + "'"; }

    std::string pdf_;
};

TEST_F(RtfResumePdfTest, TheResumePrintsOnTwoLetterPagesInReadingOrderWithItsFontsEmbedded) {
    const std::string source = platform::testing::BuildPath("QLT_RESUME_RTF");
    std::string rtf;
    ASSERT_TRUE(ReadFileBytes(source, &rtf)) << source;

    ASSERT_EQ(ReadRtfString(control_, screen_, doc_, rtf, TEXTPOS{0, 0, nullptr}), 1);
    // 12240 wide less margins of 1440 on either side.
    EXPECT_EQ(doc_->docWidth, kLetterTextWidth);
    std::string documentText;
    for (int32_t p = 0; p < doc_->parCount; ++p)
        documentText += std::string(ParAt(doc_, p)->text, static_cast<size_t>(ParAt(doc_, p)->charCount)) + "\n";

    int32_t pages = 0;
    {
        PAGETABLE table(control_);
        table.Init(0, -1, kLetterTextHeight, kLetterTextWidth);
        pages = table.pageCount;
    }
    ASSERT_EQ(pages, 2);
    std::vector<int32_t> ends;
    ASSERT_TRUE(PrintLetterPdf(control_, pdf_.c_str(), pages, &ends));
    for (int32_t end : ends) EXPECT_LE(end, kLetterMarginY + kLetterTextHeight + 1);
    if (const char* keep = std::getenv("QUILLET_RESUME_PDF"); keep != nullptr && *keep != '\0') {
        std::error_code ec;
        std::filesystem::copy_file(pdf_, keep, std::filesystem::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << "the PDF was not kept at " << keep << ": " << ec.message();
    }

    // Two pages of 612 x 792 points.
    const std::string info = CommandOutput("pdfinfo -f 1 -l 9 " + Pdf());
    ASSERT_FALSE(info.empty()) << "pdfinfo, pdffonts and pdftotext (poppler-utils, from ./setup) read the PDF";
    std::vector<std::string> sizes;
    int reported = 0;
    for (const std::string& line : ResumeLines(info)) {
        int page = 0;
        double w = 0, h = 0;
        std::sscanf(line.c_str(), "Pages: %d", &reported);
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &page, &w, &h) == 3)
            sizes.push_back(std::to_string(page) + ":" + std::to_string(static_cast<int>(w)) + "x" +
                            std::to_string(static_cast<int>(h)));
    }
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(sizes, (std::vector<std::string>{"1:612x792", "2:612x792"}));

    // Every font is embedded, and the sans, serif and symbol faces are there.
    const std::vector<std::string> fonts = ResumeLines(CommandOutput("pdffonts " + Pdf()));
    ASSERT_GE(fonts.size(), 5u) << "a header and at least three faces";
    std::string names;
    for (size_t i = 2; i < fonts.size(); ++i) {
        std::vector<std::string> columns;
        std::istringstream in(fonts[i]);
        for (std::string c; in >> c;) columns.push_back(c);
        ASSERT_GE(columns.size(), 6u) << fonts[i];
        EXPECT_EQ(columns[columns.size() - 5], "yes") << fonts[i];
        names += columns[0] + " ";
    }
    for (const char* face : {"Sans", "Serif", "Symbol"}) EXPECT_NE(names.find(face), std::string::npos) << names;

    // A handful of lines in reading order; a job title shares its line
    // with its dates.
    struct Expected {
        const char* text;
        const char* sameLine;
    };
    const std::vector<std::string> lines = ResumeLines(CommandOutput("pdftotext -layout " + Pdf() + " -"));
    size_t at = 0;
    for (const Expected& e : {Expected{"Jordan A. Rivera", nullptr},
                              Expected{"1420 Alder Street, Portland, OR 97201", "jordan.rivera@example.com"},
                              Expected{"OBJECTIVE", nullptr},
                              Expected{"A senior project management role", nullptr},
                              Expected{"EXPERIENCE", nullptr},
                              Expected{"Senior Project Manager", "2019 - present"},
                              Expected{"Northwind Logistics, Portland, OR", nullptr},
                              // The bullet, a symbol character, before its text.
                              Expected{"\xEF\x82\xB7", "Led a team of twelve planners"},
                              Expected{"Mentored five junior coordinators", nullptr},
                              Expected{"Project Manager", "2015 - 2019"},
                              Expected{"Logistics Coordinator", "2008 - 2011"},
                              Expected{"EDUCATION", nullptr},
                              Expected{"Bachelor of Science, Business Administration", "2008"},
                              Expected{"University of Washington, Seattle, WA", nullptr}}) {
        while (at < lines.size() && lines[at].find(e.text) == std::string::npos) ++at;
        ASSERT_LT(at, lines.size()) << "not found in order: " << e.text;
        if (e.sameLine) {
            EXPECT_NE(lines[at].find(e.sameLine), std::string::npos) << lines[at];
        }
        ++at;
    }

    // The dates stand at a right tab on the margin: each "present" ends at
    // the right margin (72 pt from the page's right edge, plus the text
    // offset of 15 twips).
    const std::string boxes = CommandOutput("pdftotext -bbox " + Pdf() + " -");
    int presents = 0;
    for (size_t p = boxes.find(">present<"); p != std::string::npos; p = boxes.find(">present<", p + 1)) {
        const size_t x = boxes.rfind("xMax=\"", p);
        ASSERT_NE(x, std::string::npos);
        EXPECT_NEAR(std::atof(boxes.c_str() + x + 6), 612.0 - 72.0 + 0.75, 1.0);
        ++presents;
    }
    EXPECT_GE(presents, 1);

    // Nothing cut and nothing repeated: the two pages hold the document's
    // words in order, the last paragraph's on page 2.
    const std::vector<std::string> first = ResumeWords(CommandOutput("pdftotext -layout -f 1 -l 1 " + Pdf() + " -"));
    const std::vector<std::string> second = ResumeWords(CommandOutput("pdftotext -layout -f 2 -l 2 " + Pdf() + " -"));
    std::vector<std::string> both = first;
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(both, ResumeWords(documentText));
    ASSERT_FALSE(first.empty());
    ASSERT_GE(second.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(second.end() - 5, second.end()),
              (std::vector<std::string>{"University", "of", "Washington,", "Seattle,", "WA"}));
}

}  // namespace
