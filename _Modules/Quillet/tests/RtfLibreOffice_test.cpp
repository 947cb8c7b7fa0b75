// RTF written from a three-page document of mixed formats and opened by
// LibreOffice: converted to text it holds the document's paragraphs with
// their text, and converted to PDF it has the document's page count, each
// page starting with the paragraph that starts it in the document.  The
// conversions run headless with a profile of their own and a time limit;
// without soffice or pdfinfo the test is skipped.  QUILLET_LO_KEEP=1 keeps
// the files in the test's temporary directory.
#include "formats/RtfWriter.h"
#include "layout/PagePaint.h"
#include "tests/LetterPdfPrint.h"
#include "tests/PrinterDocFixture.h"
#include "tests/RtfStringRead.h"
#include "tests/RtfStringWrite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Three pages, each begun by a page break at a paragraph's start: a name
// and address centred, headings over bottom rules, right and centred tabs,
// bullets in the symbol font with hanging indents, bold, italic, underline,
// strike-through, colours of the fixed entries and of their own, fonts of
// three families and sizes, justified, right-aligned and indented text, a
// boxed paragraph, line spacing, an empty paragraph, characters that RTF
// escapes and characters above 127, and a header.
const char kThreePages[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}"
    "{\\f2\\fmodern Courier New;}{\\f3\\fnil\\fcharset2 Symbol;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red31\\green73\\blue125;}"
    "\\paperw12240\\paperh15840\\margl1440\\margr1440"
    "{\\header \\pard\\qc\\plain\\f0\\fs16 Quillet resume export\\par}"
    // page 1
    "\\pard\\qc\\sa120\\plain\\f0\\fs36\\b Jordan A. Rivera\\par"
    "\\pard\\qc\\plain\\f1\\fs20 1420 Alder Street \\'96 Portland, OR 97201\\tab jordan.rivera@example.com\\par"
    "\\pard\\plain\\f0\\fs20\\par"
    "\\pard\\sb240\\sa60\\brdrb\\brdrs\\brdrw15\\brsp20\\plain\\f0\\fs24\\b\\cf3 EXPERIENCE\\par"
    "\\pard\\tqr\\tx9360\\plain\\f0\\fs20\\b Senior Project Manager\\b0\\tab 2019 \\'96 present\\par"
    "\\pard\\plain\\f1\\fs20\\i Northwind Logistics, Portland, OR\\par"
    "\\pard\\li720\\fi-360\\plain{\\f3\\fs20 \\'b7}\\f1\\fs20\\tab Led a team of {\\b twelve} planners across "
    "three regional hubs and {\\ul cut} delivery times by a fifth.\\par"
    "\\pard\\li720\\fi-360\\plain{\\f3\\fs20 \\'b7}\\f1\\fs20\\tab Mentored five junior coordinators, "
    "{\\cf1 two of them promoted} within a year.\\par"
    "\\pard\\li720\\fi-360\\plain{\\f3\\fs20 \\'b7}\\f1\\fs20\\tab Braces \\{ and \\}, a backslash \\\\ "
    "and a caf\\'e9 na\\'efve \\'93quote\\'94 are text.\\par"
    // page 2
    "\\pard\\page\\sb240\\sa60\\brdrb\\brdrs\\brdrw15\\brsp20\\plain\\f0\\fs24\\b\\cf3 PROJECTS\\par"
    "\\pard\\qj\\sl276\\plain\\f1\\fs22 A warehouse planning tool written for the dispatch office: it "
    "reads the day's orders, sorts them by route and weight, and prints a loading list for each truck. "
    "The office used it for six years, and it cut the morning's planning from two hours to twenty "
    "minutes.\\par"
    "\\pard\\qr\\plain\\f2\\fs18 written in {\\strike Pascal} C and SQL\\par"
    "\\pard\\li1440\\ri1440\\sb120\\box\\brdrs\\brdrw10\\brsp40\\plain\\f0\\fs20 A boxed note, indented "
    "from both margins, in {\\cf2 blue} and {\\i italic}.\\par"
    "\\pard\\tqc\\tx4680\\tqr\\tx9360\\plain\\f0\\fs20 left\\tab centre\\tab right\\par"
    // page 3
    "\\pard\\page\\sb240\\sa60\\brdrb\\brdrs\\brdrw15\\brsp20\\plain\\f0\\fs24\\b\\cf3 EDUCATION\\par"
    "\\pard\\tqr\\tx9360\\plain\\f0\\fs20\\b Bachelor of Science, Business Administration\\b0\\tab 2008\\par"
    "\\pard\\plain\\f1\\fs20 University of Washington, Seattle, WA\\par"
    "\\pard\\li720\\fi-360\\plain{\\f3\\fs20 \\'b7}\\f1\\fs20\\tab Dean\\rquote s list, {\\b\\i four} terms\\par"
    "\\pard\\plain\\f0\\fs16\\cf2 References on request.}";

// The standard output of a command, its diagnostics dropped.
std::string LoTool(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

bool LoHave(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

void LoPutUtf8(std::string* out, unsigned code) {
    if (code < 0x80) {
        *out += static_cast<char>(code);
    } else if (code < 0x800) {
        *out += static_cast<char>(0xC0 | (code >> 6));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out += static_cast<char>(0xE0 | (code >> 12));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A character of the document as Unicode: code page 1252, and a symbol
// font's characters in the private area where LibreOffice keeps them.
unsigned LoUnicode(unsigned char c, bool symbol) {
    if (symbol) return 0xF000u | c;
    switch (c) {
    case 0x91: return 0x2018;
    case 0x92: return 0x2019;
    case 0x93: return 0x201C;
    case 0x94: return 0x201D;
    case 0x96: return 0x2013;
    case 0x97: return 0x2014;
    default: return c;
    }
}

std::vector<std::string> LoLines(std::string text) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The first few words of a text, spaces between them.
std::string LoFirstWords(const std::string& text, int n) {
    std::istringstream in(text);
    std::string out;
    for (std::string w; n > 0 && in >> w; --n) out += (out.empty() ? "" : " ") + w;
    return out;
}

struct LoCase {
    const char* name;
    int flags;
    bool paper;  // the document's paper and margins set, as a page setup gives them
};

class RtfLibreOfficeTest : public PrinterDocFixture {
protected:
    void SetUp() override {
        if (!LoHave("soffice") || !LoHave("pdfinfo") || !LoHave("timeout"))
            GTEST_SKIP() << "soffice (libreoffice-writer-nogui) and pdfinfo (poppler-utils) are installed by ./setup; "
                            "without them LibreOffice cannot be asked to open the RTF";
        PrinterDocFixture::SetUp();
        g_rtfWidthSettled = 0;
        dir_ = testing::TempDir() + "/quillet-lo-" + std::to_string(GetCurrentProcessId());
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        std::filesystem::create_directories(dir_ + "/profile", ec);
    }
    void TearDown() override {
        // QUILLET_LO_KEEP set: the RTF and what LibreOffice made of it stay.
        const char* keep = std::getenv("QUILLET_LO_KEEP");
        if (!dir_.empty() && !(keep && *keep)) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
        g_rtfWidthSettled = 0;
        PrinterDocFixture::TearDown();
    }
    // LibreOffice converts the file into the directory; the converted
    // file's path, or an empty text when it did not appear.
    std::string Convert(const std::string& rtf, const std::string& format, const std::string& extension) {
        const std::string out = dir_ + "/" + format.substr(0, 3);
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
        const std::string command = "timeout 180 soffice -env:UserInstallation=file://" + dir_ +
                                    "/profile --headless --norestore --convert-to '" + format + "' --outdir '" +
                                    out + "' '" + rtf + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        const std::string path = out + "/" + std::filesystem::path(rtf).stem().string() + "." + extension;
        if (!std::filesystem::exists(path)) {
            ADD_FAILURE() << "LibreOffice made no " << extension << " (status " << status << "): " << command;
            return {};
        }
        return path;
    }
    // The document's paragraphs as LibreOffice's text export gives them.
    std::vector<std::string> DocumentLines() const {
        std::vector<std::string> lines;
        for (int32_t p = 0; p < doc_->parCount; ++p) {
            const TEXTPAR* par = ParAt(doc_, p);
            std::string line;
            for (int32_t c = 0; c < par->charCount; ++c) {
                const unsigned char ch = static_cast<unsigned char>(par->text[c]);
                if (ch == static_cast<unsigned char>(kChPageBreak)) continue;
                const int32_t font = RunValueAt(&par->fontRuns, c);
                LoPutUtf8(&line, LoUnicode(ch, g_fontTable.records[font].charset == SYMBOL_CHARSET));
            }
            lines.push_back(line);
        }
        return lines;
    }
    // The paragraphs that start pages: the first, and each one that opens
    // with a page break.
    std::vector<std::string> PageStarts() const {
        std::vector<std::string> starts;
        for (int32_t p = 0; p < doc_->parCount; ++p) {
            const TEXTPAR* par = ParAt(doc_, p);
            if (p == 0 || (par->charCount > 0 && par->text[0] == kChPageBreak))
                starts.push_back(LoFirstWords(std::string(par->text, static_cast<size_t>(par->charCount)), 1));
        }
        return starts;
    }

    std::string dir_;
};

TEST_F(RtfLibreOfficeTest, ThreeMixedPagesOpenInLibreOfficeWithTheirTextParagraphsAndPages) {
    ASSERT_EQ(ReadRtfString(control_, screen_, doc_, kThreePages, TEXTPOS{0, 0, nullptr}), 1);
    ASSERT_EQ(doc_->docWidth, kLetterTextWidth);
    int32_t pages = 0;
    {
        PAGETABLE table(control_);
        table.Init(0, -1, kLetterTextHeight, kLetterTextWidth);
        pages = table.pageCount;
    }
    ASSERT_EQ(pages, 3);
    const std::vector<std::string> expected = DocumentLines();
    const std::vector<std::string> starts = PageStarts();
    ASSERT_EQ(expected.size(), 19u);
    ASSERT_EQ(starts, (std::vector<std::string>{"Jordan", "PROJECTS", "EDUCATION"}));

    const LoCase cases[] = {
        {"the clipboard's form: the text width as the paper, no side margins", kRtfFlagsForeign, false},
        {"with the page setup's paper and margins", kRtfFlagsForeign | kRtfPutPaper, true},
    };
    int n = 0;
    for (const LoCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.paper) {
            const int32_t margins[6] = {kLetterMarginX, kLetterMarginX, kLetterMarginY,
                                        kLetterMarginY, kLetterWidth,   kLetterHeight};
            std::copy(margins, margins + 6, doc_->margins);
        }
        int result = 0;
        const std::string rtf = WriteRtfDocument(doc_, c.flags, false, &result);
        ASSERT_EQ(result, 1);
        const std::string path = dir_ + "/mixed" + std::to_string(++n) + ".rtf";
        {
            std::ofstream out(path, std::ios::binary);
            out << rtf;
            ASSERT_TRUE(out.good());
        }

        // The text: the same paragraphs, one to a line, with the same text.
        const std::string txt = Convert(path, "txt:Text (encoded):UTF8", "txt");
        ASSERT_FALSE(txt.empty());
        std::string text;
        ASSERT_TRUE(ReadFileBytes(txt, &text));
        EXPECT_EQ(LoLines(text), expected);

        // The PDF: as many pages, each begun by the paragraph that begins
        // it in the document, and the header on every page.
        const std::string pdf = Convert(path, "pdf", "pdf");
        ASSERT_FALSE(pdf.empty());
        int reported = 0;
        for (const std::string& line : LoLines(LoTool("pdfinfo '" + pdf + "'")))
            std::sscanf(line.c_str(), "Pages: %d", &reported);
        EXPECT_EQ(reported, pages);
        for (int32_t page = 1; page <= pages && page <= static_cast<int32_t>(starts.size()); ++page) {
            const std::string on = LoTool("pdftotext -layout -f " + std::to_string(page) + " -l " +
                                          std::to_string(page) + " '" + pdf + "' -");
            EXPECT_EQ(on.find("Quillet resume export"), on.find_first_not_of(" \n\f")) << "page " << page << ":\n" << on;
            const size_t header = on.find("export");
            const size_t body = on.find_first_not_of(" \n\f", header == std::string::npos ? 0 : header + 6);
            EXPECT_EQ(LoFirstWords(on.substr(body == std::string::npos ? 0 : body), 1), starts[page - 1])
                << "page " << page << ":\n" << on;
        }
    }
}

}  // namespace
