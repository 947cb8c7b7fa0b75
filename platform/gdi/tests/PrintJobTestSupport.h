// A fixture for the print job tests: the printer fixture (private WIN.INI,
// fixed catalogue, metric locale) with private folders for "Print to PDF"
// output and for temporary files, and readers of finished PDFs through
// poppler's command-line tools.
#pragma once
#include "PrinterTestSupport.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <utility>
#include <vector>
#include <string>

namespace print_test {

// The standard output of a command (the tools' diagnostics are dropped).
inline std::string Run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

inline std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// pdfinfo's report, every page's size included.
inline std::string PdfInfo(const std::filesystem::path& pdf) { return Run("pdfinfo -f 1 -l 9999 " + Quoted(pdf)); }
inline std::string PdfText(const std::filesystem::path& pdf) { return Run("pdftotext -layout " + Quoted(pdf) + " -"); }
inline std::string PdfFonts(const std::filesystem::path& pdf) { return Run("pdffonts " + Quoted(pdf)); }

// Every page's size in points, as pdfinfo reports it.
inline std::vector<std::pair<double, double>> PageSizes(const std::filesystem::path& pdf) {
    std::vector<std::pair<double, double>> sizes;
    std::istringstream lines(PdfInfo(pdf));
    std::string line;
    while (std::getline(lines, line)) {
        int page = 0;
        double w = 0, h = 0;
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &page, &w, &h) == 3) sizes.emplace_back(w, h);
    }
    return sizes;
}

// The names of the files in a folder.
inline std::set<std::string> FilesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.insert(entry.path().filename());
    return names;
}

class PrintJobTest : public printer_test::PrinterTest {
protected:
    void SetUp() override {
        PrinterTest::SetUp();
        out_ = dir_ / "out";
        tmp_ = dir_ / "tmp";
        std::filesystem::create_directories(out_);
        std::filesystem::create_directories(tmp_);
        ::setenv("CVDESK_PRINT_DIR", out_.c_str(), 1);
        const char* tmpdir = ::getenv("TMPDIR");
        savedTmpdir_ = tmpdir ? std::optional<std::string>(tmpdir) : std::nullopt;
        ::setenv("TMPDIR", tmp_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("CVDESK_PRINT_DIR");
        if (savedTmpdir_)
            ::setenv("TMPDIR", savedTmpdir_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        PrinterTest::TearDown();
    }

    // A "Print to PDF" DC with this paper and orientation.
    static HDC PdfPrinterDC(short paper, short orientation = DMORIENT_PORTRAIT) {
        DEVMODEA dm{};
        dm.dmSize = sizeof dm;
        dm.dmSpecVersion = DM_SPECVERSION;
        dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
        dm.dmPaperSize = paper;
        dm.dmOrientation = orientation;
        return CreateDCA("WINSPOOL", "Print to PDF", nullptr, &dm);
    }
    static int StartNamedDoc(HDC dc, const char* name, const char* output = nullptr) {
        DOCINFOA info{};
        info.cbSize = sizeof info;
        info.lpszDocName = name;
        info.lpszOutput = output;
        return StartDocA(dc, &info);
    }

    std::filesystem::path out_;
    std::filesystem::path tmp_;
    std::optional<std::string> savedTmpdir_;
};

}  // namespace print_test
