// The PDF creation kit: documents with their information, pages of the
// sizes asked for, text that can be read back, embedded fonts, the options,
// errors for calls out of order, and pages ended on another thread.
#include <platform/kits/pdc.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string RunTool(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }
std::string PdfInfo(const fs::path& p) { return RunTool("pdfinfo -f 1 -l 9999 " + Quoted(p)); }
std::string PdfText(const fs::path& p) { return RunTool("pdftotext " + Quoted(p) + " -"); }
std::string Line(const std::string& report, const std::string& key) {
    const std::size_t at = report.find(key);
    if (at == std::string::npos) return {};
    std::size_t begin = report.find_first_not_of(' ', at + key.size());
    return report.substr(begin, report.find('\n', begin) - begin);
}

class Pdc : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("cvdesk-pdc-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        return names;
    }
    // Text in Arial at `points` on a page DC (device units are twips).
    static void Write(HDC page, int x, int y, const char* text, int points = 12) {
        HFONT font = CreateFontA(-points * 20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(page, font);
        EXPECT_TRUE(TextOutA(page, x, y, text, static_cast<int>(std::strlen(text))));
        SelectObject(page, old);
        DeleteObject(font);
    }
    fs::path dir_;
};

TEST_F(Pdc, TwoPageDocumentWithItsInformationTextAndFonts) {
    const fs::path pdf = dir_ / "resume.pdf";
    SYSTEMTIME created{2024, 3, 2, 5, 10, 20, 30, 0};
    // Windows-1252 text: "Résumé".
    HPDCDOC doc = PdcStartDoc(pdf.c_str(), "Ann Author", "Job Program 7", "R\xE9sum\xE9", "Applications",
                              "resume, letter", &created, nullptr, PDC_OVERWRITE | PDC_PDF14);
    ASSERT_NE(doc, nullptr);
    HDC first = PdcStartPage(doc, 12240, 15840);  // Letter
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetDeviceCaps(first, LOGPIXELSX), 1440);
    EXPECT_EQ(GetDeviceCaps(first, HORZRES), 12240);
    EXPECT_EQ(GetDeviceCaps(first, PHYSICALHEIGHT), 15840);
    EXPECT_EQ(GetDeviceCaps(first, PHYSICALOFFSETX), 0);
    EXPECT_EQ(GetDeviceCaps(first, TECHNOLOGY), DT_RASPRINTER);
    Write(first, 1440, 1440, "Experienced welder seeks work");
    ASSERT_TRUE(PdcEndPage(doc));
    HDC second = PdcStartPage(doc, 11906, 16838);  // A4
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    Write(second, 1440, 1440, "References on request");
    ASSERT_TRUE(PdcEndPage(doc));
    ASSERT_TRUE(PdcEndDoc(doc));

    const std::string info = PdfInfo(pdf);
    EXPECT_EQ(Line(info, "Title:"), "R\xC3\xA9sum\xC3\xA9");
    EXPECT_EQ(Line(info, "Author:"), "Ann Author");
    EXPECT_EQ(Line(info, "Producer:"), "Job Program 7");
    EXPECT_EQ(Line(info, "Subject:"), "Applications");
    EXPECT_EQ(Line(info, "Keywords:"), "resume, letter");
    EXPECT_EQ(Line(info, "CreationDate:"), "Tue Mar  5 10:20:30 2024 UTC");
    EXPECT_EQ(Line(info, "Pages:"), "2");
    EXPECT_EQ(Line(info, "PDF version:"), "1.4");
    EXPECT_EQ(Line(info, "Page    1 size:"), "612 x 792 pts (letter)");
    EXPECT_EQ(Line(info, "Page    2 size:"), "595.3 x 841.9 pts (A4)");

    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Experienced welder seeks work"), std::string::npos) << text;
    EXPECT_NE(text.find("References on request"), std::string::npos) << text;
    // Every font is embedded: pdffonts' "emb" column says "yes".
    const std::string fonts = RunTool("pdffonts " + Quoted(pdf));
    std::istringstream rows(fonts);
    std::string row;
    int fontRows = 0;
    for (int i = 0; std::getline(rows, row); ++i) {
        if (i < 2) continue;  // the heading and its rule
        ++fontRows;
        EXPECT_NE(row.find(" yes "), std::string::npos) << row;
    }
    EXPECT_GT(fontRows, 0) << fonts;
    // The page DCs went with the document.
    EXPECT_EQ(GetDeviceCaps(first, LOGPIXELSX), 0);
    EXPECT_FALSE(DeleteDC(second));
    EXPECT_EQ(Files(), std::vector<std::string>{"resume.pdf"});
}

TEST_F(Pdc, OverwriteOptionAndUnwritablePaths) {
    const fs::path pdf = dir_ / "out.pdf";
    { std::ofstream(pdf) << "old"; }
    EXPECT_EQ(PdcStartDoc(pdf.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(fs::file_size(pdf), 3u);

    HPDCDOC doc = PdcStartDoc(pdf.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              PDC_OVERWRITE);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(PdcStartPage(doc, 1440, 1440), nullptr);
    ASSERT_TRUE(PdcEndDoc(doc));  // ends the open page too
    EXPECT_EQ(Line(PdfInfo(pdf), "Pages:"), "1");
    EXPECT_EQ(Line(PdfInfo(pdf), "PDF version:"), "1.5");

    struct Bad {
        const char* what;
        std::string path;
        DWORD options;
        DWORD error;
    };
    const Bad bad[] = {
        {"missing folder", (dir_ / "none" / "x.pdf").string(), PDC_OVERWRITE, ERROR_PATH_NOT_FOUND},
        {"a folder", dir_.string(), PDC_OVERWRITE, ERROR_ACCESS_DENIED},
        {"empty path", "", PDC_OVERWRITE, ERROR_INVALID_PARAMETER},
        {"unknown option", (dir_ / "y.pdf").string(), 0x100, ERROR_INVALID_PARAMETER},
    };
    for (const Bad& b : bad) {
        EXPECT_EQ(PdcStartDoc(b.path.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              b.options),
                  nullptr)
            << b.what;
        EXPECT_EQ(GetLastError(), b.error) << b.what;
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"out.pdf"});
}

TEST_F(Pdc, CallsOutOfOrderAndEndedPages) {
    const fs::path pdf = dir_ / "order.pdf";
    HPDCDOC doc = PdcStartDoc(pdf.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(PdcEndPage(doc));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    for (auto [w, h] : {std::pair{0, 1440}, {1440, -5}, {288001, 1440}}) {
        EXPECT_EQ(PdcStartPage(doc, w, h), nullptr) << w << "x" << h;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    HDC page = PdcStartPage(doc, 1440, 1440);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(PdcStartPage(doc, 1440, 1440), nullptr);
    Write(page, 100, 100, "Drawn in time");
    ASSERT_TRUE(PdcEndPage(doc));
    // An ended page's DC still takes calls, which draw nothing.
    Write(page, 100, 600, "Drawn too late");
    ASSERT_TRUE(PdcEndDoc(doc));
    EXPECT_FALSE(PdcEndDoc(doc));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(PdcStartPage(nullptr, 1440, 1440), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Drawn in time"), std::string::npos) << text;
    EXPECT_EQ(text.find("Drawn too late"), std::string::npos) << text;
}

TEST_F(Pdc, PagesEndedOnAWorkerThread) {
    // The program's conversion: the user-interface thread starts and draws
    // each page, a worker ends it, and the next page starts after the reply.
    const fs::path pdf = dir_ / "worker.pdf";
    HPDCDOC doc = PdcStartDoc(pdf.c_str(), nullptr, "Producer", "Worker", nullptr, nullptr, nullptr, nullptr,
                              PDC_OVERWRITE | PDC_PDF14);
    ASSERT_NE(doc, nullptr);
    for (int i = 0; i < 3; ++i) {
        HDC page = PdcStartPage(doc, 12240, 15840);
        ASSERT_NE(page, nullptr);
        Write(page, 1440, 1440, ("Worker page " + std::to_string(i + 1)).c_str());
        BOOL ended = FALSE;
        std::thread worker([&] { ended = PdcEndPage(doc); });
        worker.join();
        EXPECT_TRUE(ended);
    }
    ASSERT_TRUE(PdcEndDoc(doc));
    EXPECT_EQ(Line(PdfInfo(pdf), "Pages:"), "3");
    const std::string text = PdfText(pdf);
    for (int i = 1; i <= 3; ++i) EXPECT_NE(text.find("Worker page " + std::to_string(i)), std::string::npos);
}

}  // namespace
