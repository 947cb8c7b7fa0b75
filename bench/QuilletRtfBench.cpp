// RTF in the rich-text engine: a resume is read from RTF, laid out into
// pages at the print width and printed into PDF pages whenever the program
// opens, shows or exports it; long documents are read at the reader's
// throughput and written back as RTF and exported as HTML at the writers'.
#include "formats/HtmlWriter.h"
#include "layout/Chunks.h"
#include "layout/PagePaint.h"
#include "model/Text.h"
#include "tests/LetterPdfPrint.h"
#include "tests/PrinterDocument.h"
#include "tests/RtfStringRead.h"
#include "tests/RtfStringWrite.h"

#include <platform/test_paths.h>

#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The two-page resume's bytes (bench/resume2p.rtf); the program stops when
// it cannot be read.
const std::string& ResumeRtf() {
    static const std::string bytes = platform::testing::ReadBuildFile("QLT_RESUME_RTF");
    return bytes;
}

// A control's document on the printer with the RTF read into it.
struct QuilletRtfBenchDocument : PrinterDocument {
    bool Read(const std::string& rtf) {
        g_rtfWidthSettled = 0;
        return ReadRtfString(control_, screen_, doc_, rtf, TEXTPOS{0, 0, nullptr}) == 1;
    }
    int32_t Pages() {
        PAGETABLE table(control_);
        table.Init(0, -1, kLetterTextHeight, kLetterTextWidth);
        return table.pageCount;
    }
};

// A resume of the control's dialect, jobs blocks long: a centred name,
// headings, job lines with a right tab, italic employers, and bullets on a
// hanging indent in two faces and several sizes.
std::string QuilletRtfResumeDocument(int jobs) {
    static const char* const duties[] = {
        "Led a team of twelve planners across three regional warehouses and cut average delivery time by 18 percent.",
        "Introduced a weekly capacity review that reduced overtime costs by 240,000 dollars a year.",
        "Negotiated carrier contracts worth 4.2 million dollars with improved service levels and penalties.",
        "Built the reporting dashboards used by the regional directors for monthly performance reviews.",
        "Mentored five junior coordinators, three of whom were promoted within two years.",
    };
    std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\r\n"
        "\\paperw12240\\margl1440\\margr1440\r\n"
        "\\pard\\qc\\f0\\fs40\\b Jordan A. Rivera\\b0\\par\r\n";
    char line[512];
    for (int j = 0; j < jobs; ++j) {
        if (j % 4 == 0) rtf += "\\pard\\sb240\\sa60\\brdrb\\f0\\fs24\\b EXPERIENCE\\b0\\par\r\n";
        std::snprintf(line, sizeof line,
                      "\\pard\\sb120\\tqr\\tx9000\\f0\\fs22\\b Project Manager %d\\b0\\tab %d - %d\\par\r\n"
                      "\\pard\\f1\\fs20\\i Northwind Logistics, Portland, OR\\i0\\par\r\n",
                      j + 1, 1990 + j % 30, 1993 + j % 30);
        rtf += line;
        for (int d = 0; d < 5; ++d) {
            std::snprintf(line, sizeof line, "\\pard\\fi-360\\li720\\f1\\fs20 -\\tab %s\\par\r\n", duties[(j + d) % 5]);
            rtf += line;
        }
    }
    return rtf + "}";
}

// Reads the RTF into a new control on every iteration; the document's
// page count and paragraph count go to the counters.
void QuilletRtfReadIntoNewControls(benchmark::State& state, const std::string& rtf) {
    int32_t pages = 0, paragraphs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QuilletRtfBenchDocument d;
        const bool open = d.Open();
        state.ResumeTiming();
        const bool read = open && d.Read(rtf);
        state.PauseTiming();
        if (!read) state.SkipWithError("the RTF was not read");
        if (read && pages == 0) {
            pages = d.Pages();
            paragraphs = d.doc_->parCount;
        }
        d.Close();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["paragraphs"] = paragraphs;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rtf.size()));
}

// Opens the document with the resume read into it; false (the benchmark
// failed) when the resume is not read.
bool QuilletRtfOpenResume(benchmark::State& state, QuilletRtfBenchDocument* d) {
    if (d->Open() && d->Read(ResumeRtf())) return true;
    state.SkipWithError("the resume was not read");
    d->Close();
    return false;
}

void BM_QuilletRtfReadResume(benchmark::State& state) { QuilletRtfReadIntoNewControls(state, ResumeRtf()); }
BENCHMARK(BM_QuilletRtfReadResume)->Unit(benchmark::kMicrosecond);

// Every paragraph's layout thrown away, then laid out for the print width
// and cut into Letter pages.
void BM_QuilletRtfLayoutResume(benchmark::State& state) {
    QuilletRtfBenchDocument d;
    if (!QuilletRtfOpenResume(state, &d)) return;
    TEXT* doc = d.doc_;
    int32_t pages = 0;
    for (auto _ : state) {
        for (int32_t p = 0; p < doc->parCount; ++p) {
            PARITER it{doc, p, ParAt(doc, p)};
            DiscardParLayout(doc, &it);
        }
        PAGETABLE table(d.control_);
        table.Init(0, -1, kLetterTextHeight, kLetterTextWidth);
        pages = table.pageCount;
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * doc->parCount);
    d.Close();
}
BENCHMARK(BM_QuilletRtfLayoutResume)->Unit(benchmark::kMicrosecond);

// Both pages printed through print jobs into the PDF kit's pages, and the
// file written.
void BM_QuilletRtfPrintResumePdf(benchmark::State& state) {
    QuilletRtfBenchDocument d;
    if (!QuilletRtfOpenResume(state, &d)) return;
    const int32_t pages = d.Pages();
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("quillet-bench-resume-" + std::to_string(GetCurrentProcessId()) + ".pdf"))
                                 .string();
    for (auto _ : state)
        if (!PrintLetterPdf(d.control_, path.c_str(), pages)) state.SkipWithError("the PDF was not written");
    std::error_code ec;
    state.counters["pages"] = pages;
    state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
    std::filesystem::remove(path, ec);
    state.SetItemsProcessed(state.iterations() * pages);
    d.Close();
}
BENCHMARK(BM_QuilletRtfPrintResumePdf)->Unit(benchmark::kMillisecond);

// A resume of a hundred Letter pages read into a new control.
void BM_QuilletRtfReadHundredPages(benchmark::State& state) {
    QuilletRtfReadIntoNewControls(state, QuilletRtfResumeDocument(610));
}
BENCHMARK(BM_QuilletRtfReadHundredPages)->Unit(benchmark::kMillisecond);

// The hundred pages read into a new control and laid out into Letter pages,
// as a conversion of a long document does.
void BM_QuilletRtfReadLayoutHundredPages(benchmark::State& state) {
    const std::string rtf = QuilletRtfResumeDocument(610);
    int32_t pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QuilletRtfBenchDocument d;
        const bool open = d.Open();
        state.ResumeTiming();
        const bool read = open && d.Read(rtf);
        if (read) pages = d.Pages();
        state.PauseTiming();
        if (!read) state.SkipWithError("the RTF was not read");
        d.Close();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_QuilletRtfReadLayoutHundredPages)->Unit(benchmark::kMillisecond);

// The hundred pages written as RTF into a memory stream with its line
// breaks, as the export (flags 127) and as the control's private form
// (flags 109) write them; the throughput is of the RTF written.
void BM_QuilletRtfWriteHundredPages(benchmark::State& state) {
    QuilletRtfBenchDocument d;
    if (!d.Open() || !d.Read(QuilletRtfResumeDocument(610))) {
        state.SkipWithError("the hundred pages were not read");
        d.Close();
        return;
    }
    const int flags = static_cast<int>(state.range(0));
    const int32_t pages = d.Pages();
    size_t bytes = 0;
    for (auto _ : state) {
        int result = 0;
        const std::string rtf = WriteRtfDocument(d.doc_, flags, false, &result);
        if (result != 1) state.SkipWithError("the RTF was not written");
        bytes = rtf.size();
        benchmark::DoNotOptimize(rtf.data());
    }
    state.counters["pages"] = pages;
    state.counters["paragraphs"] = d.doc_->parCount;
    state.counters["rtf_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    d.Close();
}
BENCHMARK(BM_QuilletRtfWriteHundredPages)->Arg(kRtfFlagsForeign)->Arg(kRtfFlagsPrivate)->Unit(benchmark::kMillisecond);

// The hundred pages exported as HTML (frame and text) into a memory stream;
// the throughput is of the HTML written.
void BM_QuilletHtmlWriteHundredPages(benchmark::State& state) {
    QuilletRtfBenchDocument d;
    if (!d.Open() || !d.Read(QuilletRtfResumeDocument(610))) {
        state.SkipWithError("the hundred pages were not read");
        d.Close();
        return;
    }
    const int32_t pages = d.Pages();
    size_t bytes = 0;
    for (auto _ : state) {
        REAL2_QLTSTREAM stream(d.doc_, nullptr, nullptr, nullptr, nullptr, -1);
        HTMLSTATE html;
        TEXTPOS start{0, 0, nullptr}, end{kParEnd, kParEnd, nullptr};
        if (PutHTML(&html, &stream, d.doc_, &start, &end, kHtmlPutFrame | kHtmlPutText) != 1)
            state.SkipWithError("the HTML was not written");
        const std::string text = MemoryStreamText(&stream);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["pages"] = pages;
    state.counters["paragraphs"] = d.doc_->parCount;
    state.counters["html_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    d.Close();
}
BENCHMARK(BM_QuilletHtmlWriteHundredPages)->Unit(benchmark::kMillisecond);

}  // namespace
