// Print jobs on "Print to PDF": the pages carry the DEVMODE's paper, the
// text drawn is in the file, aborted jobs leave nothing, automatic names
// never replace a file, the abort procedure is asked at each page, calls
// out of order fail, and the escapes answer the page's geometry.
#include "PrintJobTestSupport.h"

#include "../PrintJob.h"

#include <fstream>
#include <csignal>
#include <sys/resource.h>
#include <sstream>

using print_test::FilesIn;
using print_test::PdfInfo;
using print_test::PdfText;

namespace {

class PrintJob : public print_test::PrintJobTest {
protected:
    // Prints `pages` pages, each with one line of text at device (x, y).
    void PrintPages(HDC dc, const char* docName, const std::vector<std::string>& pages, int x = 300, int y = 300) {
        ASSERT_GT(StartNamedDoc(dc, docName), 0);
        HFONT font = CreateFontA(-200, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(dc, font);
        for (const std::string& text : pages) {
            ASSERT_GT(StartPage(dc), 0);
            EXPECT_TRUE(TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size())));
            ASSERT_GT(EndPage(dc), 0);
        }
        SelectObject(dc, old);
        DeleteObject(font);
        ASSERT_GT(EndDoc(dc), 0);
    }
};

TEST_F(PrintJob, PagesHaveTheDevModePaperAndTheirText) {
    struct Case {
        short paper;
        short orientation;
        double width, height;   // points
        const char* pageSize;   // pdfinfo's words for the first page
    };
    const Case cases[] = {
        {DMPAPER_A4, DMORIENT_PORTRAIT, 595.276, 841.89, "595.276 x 841.89 pts (A4)"},
        {DMPAPER_LETTER, DMORIENT_LANDSCAPE, 792, 612, "792 x 612 pts (letter)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageSize);
        HDC dc = PdfPrinterDC(c.paper, c.orientation);
        ASSERT_NE(dc, nullptr);
        PrintPages(dc, "Paper test", {"First page text", "Second page text"});
        DeleteDC(dc);
        const auto pdf = out_ / "Paper test.pdf";
        const std::string info = PdfInfo(pdf);
        EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
        const std::string firstPage = print_test::Run("pdfinfo " + print_test::Quoted(pdf));
        EXPECT_NE(firstPage.find(c.pageSize), std::string::npos) << firstPage;
        const auto sizes = print_test::PageSizes(pdf);
        ASSERT_EQ(sizes.size(), 2u);
        for (const auto& [w, h] : sizes) {
            EXPECT_NEAR(w, c.width, 0.01);
            EXPECT_NEAR(h, c.height, 0.01);
        }
        EXPECT_NE(info.find("Title:           Paper test"), std::string::npos) << info;
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find("First page text"), std::string::npos) << text;
        EXPECT_NE(text.find("Second page text"), std::string::npos) << text;
        std::filesystem::remove(pdf);
    }
}

TEST_F(PrintJob, DeviceOriginIsThePrintableAreaCorner) {
    // A printer with 6.35 mm margins on Letter, printing to a file: text at
    // device (0, 0) starts 18 points in from the paper's corner.
    platform::gdi::SetCupsPrintersForTesting({printer_test::OfficePrinter()}, "");
    HDC dc = CreateDCA(nullptr, "Office Laser", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const auto pdf = out_ / "margins.pdf";
    ASSERT_GT(StartNamedDoc(dc, "Margins", pdf.c_str()), 0);
    ASSERT_GT(StartPage(dc), 0);
    HFONT font = CreateFontA(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
    SelectObject(dc, font);
    // 300 dpi: 1 inch in from the printable corner is 300 device units.
    ASSERT_TRUE(TextOutA(dc, 0, 0, "Corner", 6));
    ASSERT_TRUE(TextOutA(dc, 300, 300, "Inch", 4));
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(dc);

    const std::string boxes = print_test::Run("pdftotext -bbox " + print_test::Quoted(pdf) + " -");
    auto wordBox = [&](const std::string& word, double& xMin, double& yMin) {
        const std::size_t at = boxes.find(">" + word + "<");
        ASSERT_NE(at, std::string::npos) << boxes;
        const std::size_t tag = boxes.rfind("<word", at);
        ASSERT_EQ(std::sscanf(boxes.c_str() + tag, "<word xMin=\"%lf\" yMin=\"%lf\"", &xMin, &yMin), 2);
    };
    double x = 0, y = 0;
    wordBox("Corner", x, y);
    EXPECT_NEAR(x, 18.0, 1.5);
    EXPECT_NEAR(y, 18.0, 1.5);
    wordBox("Inch", x, y);
    EXPECT_NEAR(x, 90.0, 1.5);
    EXPECT_NEAR(y, 90.0, 1.5);
}

TEST_F(PrintJob, AbortedJobsLeaveNoFile) {
    // AbortDoc, and a DC deleted with its job open.
    for (bool deleteInstead : {false, true}) {
        HDC dc = PdfPrinterDC(DMPAPER_A4);
        ASSERT_GT(StartNamedDoc(dc, "Abandoned"), 0);
        ASSERT_GT(StartPage(dc), 0);
        ASSERT_GT(EndPage(dc), 0);
        ASSERT_GT(StartPage(dc), 0);
        if (!deleteInstead) {
            EXPECT_GT(AbortDoc(dc), 0);
            EXPECT_EQ(EndDoc(dc), SP_ERROR);  // nothing left to end
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
        }
        DeleteDC(dc);
        EXPECT_TRUE(FilesIn(out_).empty()) << "deleteInstead " << deleteInstead;
    }
}

TEST_F(PrintJob, AutomaticNamesNeverReplaceAFile) {
    { std::ofstream(out_ / "Report.pdf") << "keep me"; }
    HDC dc = PdfPrinterDC(DMPAPER_A4);
    PrintPages(dc, "Report", {"one"});
    PrintPages(dc, "Report", {"two"});
    // Characters a file name cannot hold become '_'; leading dots go.
    PrintPages(dc, "..Q3: a/b*c?", {"three"});
    DeleteDC(dc);
    EXPECT_EQ(FilesIn(out_), (std::set<std::string>{"Report.pdf", "Report (2).pdf", "Report (3).pdf", "Q3_ a_b_c_.pdf"}));
    std::ifstream kept(out_ / "Report.pdf");
    std::stringstream content;
    content << kept.rdbuf();
    EXPECT_EQ(content.str(), "keep me");
    EXPECT_NE(PdfText(out_ / "Report (3).pdf").find("two"), std::string::npos);
}

TEST_F(PrintJob, NamedOutputFileIsReplaced) {
    const auto target = out_ / "named.pdf";
    { std::ofstream(target) << "old"; }
    HDC dc = PdfPrinterDC(DMPAPER_A4);
    ASSERT_GT(StartNamedDoc(dc, "Named", target.c_str()), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_EQ(FilesIn(out_), (std::set<std::string>{"named.pdf"}));
    EXPECT_NE(PdfInfo(target).find("Pages:           1"), std::string::npos);
}

TEST_F(PrintJob, WideDocumentNamesKeepTheirCharacters) {
    HDC dc = PdfPrinterDC(DMPAPER_A4);
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = u"R\u00e9sum\u00e9 \u2713";
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_EQ(FilesIn(out_), (std::set<std::string>{"R\xC3\xA9sum\xC3\xA9 \xE2\x9C\x93.pdf"}));
}

TEST_F(PrintJob, AFailedWriteLeavesTheExistingFileAlone) {
    // Files may grow to 2 KB only: the job's PDF cannot be completed.
    const auto target = out_ / "keep.pdf";
    { std::ofstream(target) << "old"; }
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 2048;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    HDC dc = PdfPrinterDC(DMPAPER_A4);
    ASSERT_GT(StartNamedDoc(dc, "Too big", target.c_str()), 0);
    int result = 1;
    for (int page = 0; page < 5 && result > 0; ++page) {
        result = StartPage(dc);
        for (int line = 0; line < 40 && result > 0; ++line) TextOutA(dc, 100, 100 + line * 100, "Filler text line", 16);
        if (result > 0) result = EndPage(dc);
    }
    if (result > 0) result = EndDoc(dc);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_LE(result, 0);
    DeleteDC(dc);
    EXPECT_EQ(FilesIn(out_), (std::set<std::string>{"keep.pdf"}));
    EXPECT_EQ(std::filesystem::file_size(target), 3u);
}

TEST_F(PrintJob, OutputToAMissingFolderFails) {
    HDC dc = PdfPrinterDC(DMPAPER_A4);
    const auto target = out_ / "no such folder" / "x.pdf";
    EXPECT_EQ(StartNamedDoc(dc, "x", target.c_str()), SP_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    DeleteDC(dc);
}

// The abort procedure: asked with 0 at each StartPage and EndPage; FALSE
// cancels the job there.
struct AbortLog {
    static inline std::vector<std::pair<HDC, int>> calls;
    static inline int answersLeft = 0;  // TRUE answers before the first FALSE
    static BOOL CALLBACK Proc(HDC dc, int error) {
        calls.emplace_back(dc, error);
        return answersLeft-- > 0;
    }
};

TEST_F(PrintJob, AbortProcedureIsAskedAtEachPageAndCancels) {
    struct Case {
        int trueAnswers;
        int startPage1, endPage1, startPage2;  // the results expected
    };
    const Case cases[] = {
        {10, 1, 1, 1},                       // never cancels
        {1, 1, SP_APPABORT, SP_ERROR},       // cancels at the first EndPage
        {0, SP_APPABORT, SP_ERROR, SP_ERROR}, // cancels before the first page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trueAnswers);
        AbortLog::calls.clear();
        AbortLog::answersLeft = c.trueAnswers;
        HDC dc = PdfPrinterDC(DMPAPER_A4);
        ASSERT_GT(SetAbortProc(dc, &AbortLog::Proc), 0);
        ASSERT_GT(StartNamedDoc(dc, "Cancelled"), 0);
        EXPECT_EQ(StartPage(dc), c.startPage1);
        EXPECT_EQ(EndPage(dc), c.endPage1);
        EXPECT_EQ(StartPage(dc), c.startPage2);
        const bool cancelled = c.startPage2 <= 0;
        if (!cancelled) {
            EXPECT_GT(EndPage(dc), 0);
            EXPECT_GT(EndDoc(dc), 0);
        } else {
            EXPECT_EQ(EndDoc(dc), SP_ERROR);
        }
        for (const auto& [callDc, error] : AbortLog::calls) {
            EXPECT_EQ(callDc, dc);
            EXPECT_EQ(error, 0);
        }
        const std::size_t expectedCalls = cancelled ? static_cast<std::size_t>(c.trueAnswers + 1) : 4;
        EXPECT_EQ(AbortLog::calls.size(), expectedCalls);
        EXPECT_EQ(FilesIn(out_).size(), cancelled ? 0u : 1u);
        DeleteDC(dc);
        std::filesystem::remove_all(out_);
        std::filesystem::create_directories(out_);
    }
}

TEST_F(PrintJob, CallsOutOfOrderFail) {
    HDC dc = PdfPrinterDC(DMPAPER_A4);
    struct Step {
        const char* what;
        int (*call)(HDC);
        int result;
        DWORD error;  // 0: success expected
    };
    auto startDoc = [](HDC h) { return StartNamedDoc(h, "Order"); };
    const Step steps[] = {
        {"StartPage before StartDoc", &StartPage, SP_ERROR, ERROR_SPL_NO_STARTDOC},
        {"EndPage before StartDoc", &EndPage, SP_ERROR, ERROR_SPL_NO_STARTDOC},
        {"EndDoc before StartDoc", &EndDoc, SP_ERROR, ERROR_SPL_NO_STARTDOC},
        {"AbortDoc before StartDoc", &AbortDoc, SP_ERROR, ERROR_SPL_NO_STARTDOC},
        {"StartDoc", +startDoc, 1, 0},
        {"StartDoc again", +startDoc, SP_ERROR, ERROR_INVALID_PARAMETER},
        {"EndPage without StartPage", &EndPage, SP_ERROR, ERROR_INVALID_PARAMETER},
        {"StartPage", &StartPage, 1, 0},
        {"StartPage again", &StartPage, SP_ERROR, ERROR_INVALID_PARAMETER},
        {"EndDoc with the page open", &EndDoc, 1, 0},
    };
    for (const Step& s : steps) {
        SetLastError(0);
        const int result = s.call(dc);
        if (s.error == 0) {
            EXPECT_GT(result, 0) << s.what;
        } else {
            EXPECT_EQ(result, s.result) << s.what;
            EXPECT_EQ(GetLastError(), s.error) << s.what;
        }
    }
    DeleteDC(dc);
    EXPECT_NE(PdfInfo(out_ / "Order.pdf").find("Pages:           1"), std::string::npos);

    // Not a printer, not a DC.
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(StartNamedDoc(memory, "x"), SP_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    DeleteDC(memory);
    EXPECT_EQ(StartPage(reinterpret_cast<HDC>(0x7777)), SP_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    HDC printer = PdfPrinterDC(DMPAPER_A4);
    EXPECT_EQ(StartDocA(printer, nullptr), SP_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DeleteDC(printer);
}

TEST_F(PrintJob, EscapesAnswerThePageGeometry) {
    platform::gdi::SetCupsPrintersForTesting({printer_test::OfficePrinter()}, "");
    for (const char* name : {"Print to PDF", "Office Laser"}) {
        SCOPED_TRACE(name);
        HDC dc = CreateDCA(nullptr, name, nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        POINT size{}, offset{};
        EXPECT_GT(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 0);
        EXPECT_GT(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 0);
        EXPECT_EQ(size.x, GetDeviceCaps(dc, PHYSICALWIDTH));
        EXPECT_EQ(size.y, GetDeviceCaps(dc, PHYSICALHEIGHT));
        EXPECT_EQ(offset.x, GetDeviceCaps(dc, PHYSICALOFFSETX));
        EXPECT_EQ(offset.y, GetDeviceCaps(dc, PHYSICALOFFSETY));
        EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, nullptr), SP_ERROR);
        DeleteDC(dc);
    }
    // Letter at 300 dpi with the catalogue's 6.3 mm margins: 2550 x 3300
    // dots, 74 in.
    HDC office = CreateDCA(nullptr, "Office Laser", nullptr, nullptr);
    POINT size{}, offset{};
    Escape(office, GETPHYSPAGESIZE, 0, nullptr, &size);
    Escape(office, GETPRINTINGOFFSET, 0, nullptr, &offset);
    EXPECT_EQ(size.x, 2550);
    EXPECT_EQ(size.y, 3300);
    EXPECT_EQ(offset.x, 74);
    EXPECT_EQ(offset.y, 74);

    struct Query {
        int escape;
        int supported;
    };
    const Query queries[] = {{GETPHYSPAGESIZE, 1}, {GETPRINTINGOFFSET, 1}, {QUERYESCSUPPORT, 1},
                             {GETSCALINGFACTOR, 1}, {PASSTHROUGH, 0},     {12345, 0}};
    for (const Query& q : queries) {
        EXPECT_EQ(Escape(office, QUERYESCSUPPORT, sizeof(int), reinterpret_cast<LPCSTR>(&q.escape), nullptr),
                  q.supported)
            << q.escape;
    }
    EXPECT_EQ(Escape(office, PASSTHROUGH, 0, nullptr, nullptr), 0);
    DeleteDC(office);

    // Other DCs implement no escapes.
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(Escape(memory, GETPHYSPAGESIZE, 0, nullptr, &size), 0);
    DeleteDC(memory);
}

TEST_F(PrintJob, SafeFileNames) {
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"Resume", "Resume"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"...hidden", "hidden"},
        {"trailing. . ", "trailing"},
        {"", "Document"},
        {"...", "Document"},
        {"tab\there", "tab_here"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::gdi::SafeFileName(c.name), c.file) << c.name;
    // Long names are cut at 200 bytes, never inside a UTF-8 sequence.
    std::string longName = "x";
    for (int i = 0; i < 150; ++i) longName += "\xC3\xA9";
    const std::string cut = platform::gdi::SafeFileName(longName);
    EXPECT_EQ(cut.size(), 199u);
    EXPECT_EQ(cut.substr(197), "\xC3\xA9");
}

}  // namespace

namespace {

TEST(PdfOutputNames, NumberGoesBeforeTheExtension) {
    struct Case {
        const char* path;
        const char* numbered;
    };
    const Case cases[] = {
        {"/out/Report.pdf", "/out/Report (2).pdf"},
        {"/out/Report", "/out/Report (2)"},
        {"/out.d/Report", "/out.d/Report (2)"},
        {"/out/.pdf", "/out/.pdf (2)"},
        {"Report.final.pdf", "Report.final (2).pdf"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::gdi::NumberedFileName(c.path, 2), c.numbered) << c.path;
}

}  // namespace
