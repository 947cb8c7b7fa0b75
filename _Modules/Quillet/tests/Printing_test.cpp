// Print jobs: opening with a checked scale and nesting, pages of the whole
// document printed one by one into PDF pages, the page loop with its events,
// and a long document that prints all its pages.
#include "layout/PagePaint.h"
#include "layout/Printing.h"
#include "layout/Units.h"
#include "model/Fonts.h"
#include "model/Paragraph.h"
#include "model/Notify.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"
#include "tests/QltTestSupport.h"

#include <platform/kits/pdc.h>

#include "PrinterDocFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Records the page loop's events; skips the pages listed in skipPages.
struct PrintRecorder : RecordingEvents {
    std::vector<int> thisPages, startPages, endPages, lastFlags;
    std::vector<int> skipPages;
    CQLT32Ctrl* destroyOnPage1 = nullptr;  // its window goes at page 1
    void PrintThisPage(int16_t& page, std::string&, int16_t& skip) override {
        thisPages.push_back(page);
        if (destroyOnPage1 && page == 1) {
            // The registration and the document go, but the control object stays alive, because
            // the fixture still has to delete it in Close. The page loop then has to notice the
            // loss by itself after the event returns.
            RemoveLiveControl(destroyOnPage1);
            DestroyControlDocument(destroyOnPage1);
            NoteWindowDestroyed();
        }
        for (int s : skipPages)
            if (s == page) skip = 1;
    }
    void PrintStartPage(int16_t& page, int32_t&, int32_t&) override { startPages.push_back(page); }
    void PrintEndPage(int16_t& page, int16_t& last) override {
        endPages.push_back(page);
        lastFlags.push_back(last);
    }
};

// Puts the fixture's control where the print entry points can find it: QLT_PRINT_START takes the
// control itself, while QLT_PRINT and QLT_PRINT_REGION get it through the dispatch object host_. A
// test opens a job, prints with an in-out y, and closes the job again.
class PrintingTest : public PrinterDocFixture {
protected:
    void SetUp() override {
        PrinterDocFixture::SetUp();
        savedLimit_ = g_sharedPrinter.heightLimit;
        AddLiveControl(control_);
        host_.SetI4(u"QltStruct", ControlStructValue(control_));
    }
    void TearDown() override {
        g_sharedPrinter.heightLimit = savedLimit_;
        // The recorders are locals of the test bodies and are gone by now, so the control must let
        // go of them before Close deletes it.
        control_->SetEvents(nullptr);
        RemoveLiveControl(control_);
        PrinterDocFixture::TearDown();
    }
    // count one-line paragraphs of the same text.
    void Build(int count) {
        TypeParagraphs(count, [](int32_t) { return std::string("Line"); });
    }
    int32_t savedLimit_ = 0;
    FakeDispatch host_;
};

TEST_F(PrintingTest, StartChecksTheScaleKeepsItsOrderAndNests) {
    struct Case {
        int32_t a, b, code;
    };
    // The accepted ratios end at 1/10 and 10/1: just beyond, 1/11 and 12/1 answer 107, and so do a
    // zero and a negative value.
    for (const Case& c : {Case{1, 11, 107}, Case{12, 1, 107}, Case{0, 1, 107}, Case{1, -1, 107}, Case{1, 10, 0},
                          Case{10, 1, 0}, Case{1, 5, 0}}) {
        EXPECT_EQ(QLT_PRINT_START(control_, nullptr, printer_, c.a, c.b), c.code) << c.a << "/" << c.b;
        EXPECT_EQ(doc_->printJob != nullptr, c.code == 0);
        QLT_PRINT_FINISH(control_);
        EXPECT_EQ(doc_->printJob, nullptr);
    }
    // A non-square scale: the first value is the vertical one, the second
    // the horizontal one, kept in that order.
    ASSERT_EQ(QLT_PRINT_START(control_, nullptr, printer_, 3, 2), 0);
    ASSERT_NE(doc_->printJob, nullptr);
    EXPECT_EQ(doc_->printJob->scaleNum, 3);
    EXPECT_EQ(doc_->printJob->scaleDen, 2);
    // Nested: a second start answers 1 and needs a second finish.
    EXPECT_EQ(QLT_PRINT_START(control_, nullptr, printer_, 1, 1), 1);
    QLT_PRINT_FINISH(control_);
    EXPECT_NE(doc_->printJob, nullptr);
    QLT_PRINT_FINISH(control_);
    EXPECT_EQ(doc_->printJob, nullptr);

    // No job is open at this point, so printing answers 106 whether it goes through the host or
    // the control.
    int32_t y = 0;
    EXPECT_EQ(QLT_PRINT(&host_, &y, 0, 1440, 0, 7200, 0, -1, 0), 106);
    EXPECT_EQ(PrintPageRange(control_, &y, 0, 0, 1440, 0, 7200, 0, 0, 0), 106);
    EXPECT_EQ(QLT_PRINT_START(control_, nullptr, nullptr, 1, 1), 101);
    EXPECT_EQ(doc_->printJob, nullptr);
    // A null host answers 1 although no job is open either, so the host is looked at before the
    // job.
    EXPECT_EQ(QLT_PRINT(nullptr, &y, 0, 1440, 0, 7200, 0, -1, 0), 1);
}

TEST_F(PrintingTest, ThreePagesPrintOneByOneIntoPdfPagesAndTheMappingComesBack) {
    Build(15);
    const int32_t height = Top(5);  // five paragraphs a page: three pages
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%s/quillet-print-%d.pdf", testing::TempDir().c_str(),
                  static_cast<int>(GetCurrentProcessId()));
    HPDCDOC pdf = PdcStartDoc(path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, PDC_OVERWRITE);
    ASSERT_NE(pdf, nullptr);
    for (int32_t n = 0; n <= 3; ++n) {
        HDC page = PdcStartPage(pdf, 12240, 15840);
        ASSERT_NE(page, nullptr);
        SetMap(page, 1, 1);
        SIZE before{};
        // The extent is taken before the start and compared after the finish, which shows that the
        // mapping set up for the job does not stay behind on the caller's device.
        GetWindowExtEx(page, &before);
        ASSERT_EQ(QLT_PRINT_START(control_, nullptr, page, 1, 1), 0);
        // y goes in as the top of the output and comes back as the first free position: 720 +
        // height + 1 after a full page, and 721, one past the start, when the page holds nothing.
        int32_t y = 720;
        EXPECT_EQ(PrintPageRange(control_, &y, 720, 720, height, 720, doc_->docWidth, n, n, 0), 0);
        QLT_PRINT_FINISH(control_);
        // Pages 0..2 each hold five paragraphs; there is no page 3.
        EXPECT_EQ(y, n < 3 ? 720 + height + 1 : 721) << n;
        SIZE after{};
        GetWindowExtEx(page, &after);
        EXPECT_EQ(after.cx, before.cx);
        EXPECT_EQ(after.cy, before.cy);
        PdcEndPage(pdf);
    }
    PdcEndDoc(pdf);
    DeleteFileA(path);
}

TEST_F(PrintingTest, ThePageLoopFiresItsEventsAndASkippedPageHasNoStartOrEnd) {
    Build(15);
    PrintRecorder events;
    events.skipPages = {1};
    control_->SetEvents(&events);
    HDC canvas = CreateCompatibleDC(nullptr);
    SetMap(canvas, 1, 1);
    ASSERT_EQ(QLT_PRINT_START(control_, nullptr, canvas, 1, 1), 0);
    int32_t y = 0;
    EXPECT_EQ(QLT_PRINT(&host_, &y, 0, Top(5), 0, doc_->docWidth, 0, -1, 0), 0);
    QLT_PRINT_FINISH(control_);
    // Page 1 is still asked about, since the question is what sets skip; it leaves no trace in the
    // other lists, and page 2 still carries the last flag.
    EXPECT_EQ(events.thisPages, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(events.startPages, (std::vector<int>{0, 2}));
    EXPECT_EQ(events.endPages, (std::vector<int>{0, 2}));
    EXPECT_EQ(events.lastFlags, (std::vector<int>{0, 1}));
    DeleteDC(canvas);
}

TEST_F(PrintingTest, AControlThatGoesAwayDuringAnEventEndsThePageLoop) {
    Build(15);
    PrintRecorder events;
    events.destroyOnPage1 = control_;
    control_->SetEvents(&events);
    HDC canvas = CreateCompatibleDC(nullptr);
    SetMap(canvas, 1, 1);
    ASSERT_EQ(QLT_PRINT_START(control_, nullptr, canvas, 1, 1), 0);
    int32_t y = 0;
    // The arguments are read from doc_ before the call; afterwards doc_ points to a document that
    // is gone until it is fetched again below. The job was held by that document, so there is no
    // finish call to match the start.
    EXPECT_EQ(QLT_PRINT(&host_, &y, 0, Top(5), 0, doc_->docWidth, 0, -1, 0), 113);
    EXPECT_EQ(events.thisPages, (std::vector<int>{0, 1}));
    EXPECT_EQ(events.endPages, (std::vector<int>{0}));
    // The document went with the window; the fixture's cleanup gets a fresh one.
    doc_ = EnsureControlDocument(control_);
    DeleteDC(canvas);
}

TEST_F(PrintingTest, ALongDocumentPrintsAllItsPagesWhateverThePrinterLimit) {
    // Thirty pages of two paragraphs; the printer's limit holds ten of them,
    // or is not known yet.
    Build(60);
    const int32_t height = Top(2);
    HDC canvas = CreateCompatibleDC(nullptr);
    SetMap(canvas, 1, 1);
    for (int32_t limit : {10 * height, 0}) {
        g_sharedPrinter.heightLimit = limit;
        PrintRecorder events;
        control_->SetEvents(&events);
        ASSERT_EQ(QLT_PRINT_START(control_, nullptr, canvas, 1, 1), 0);
        int32_t y = 0;
        EXPECT_EQ(QLT_PRINT(&host_, &y, 0, height, 0, doc_->docWidth, 0, -1, 0), 0);
        EXPECT_EQ(events.endPages.size(), 30u) << limit;
        // A page starts at the same y as the one before it, so thirty pages end at one page height
        // plus 1, not at thirty heights.
        EXPECT_EQ(y, height + 1) << limit;
        // No page height: the whole document is one page.
        events.endPages.clear();
        y = 0;
        EXPECT_EQ(QLT_PRINT(&host_, &y, 0, 0, 0, doc_->docWidth, 0, -1, 0), 0);
        EXPECT_EQ(events.endPages.size(), 1u) << limit;
        EXPECT_EQ(y, doc_->docHeight + 1) << limit;
        QLT_PRINT_FINISH(control_);
        control_->SetEvents(nullptr);
    }
    DeleteDC(canvas);
}

// The number of pages of a PDF file written by the printer.
int PdfPageCount(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::string data;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) data.append(buf, n);
    std::fclose(f);
    int count = 0;
    // "/Type /Page" is also the start of "/Type /Pages", the node that groups pages, so the
    // twelve-character compare leaves that one out. Two pages under one node give three hits and a
    // count of 2.
    for (size_t at = data.find("/Type /Page"); at != std::string::npos; at = data.find("/Type /Page", at + 1))
        if (data.compare(at, 12, "/Type /Pages") != 0) ++count;
    return count;
}

TEST_F(PrintingTest, APageSelectionPrintsOnlyItsPagesAsDevicePages) {
    Build(15);
    struct Case {
        const char* selection;
        int pages;
    };
    for (const Case& c : {Case{" a>", 2}, Case{" a", 1}}) {
        const std::string path = testing::TempDir() + "/quillet-select-" + std::to_string(GetCurrentProcessId()) + ".pdf";
        HDC printer = CreateDCA("WINSPOOL", "Print to PDF", nullptr, nullptr);
        ASSERT_NE(printer, nullptr);
        DOCINFOA info{};
        info.cbSize = sizeof info;
        info.lpszDocName = "Print File";
        info.lpszOutput = path.c_str();
        // The test opens the device's document but starts no page itself, so the pages counted in
        // the file are those the engine started.
        ASSERT_GT(StartDocA(printer, &info), 0);
        SetMap(printer, 1, 1);
        // These are process-wide settings, so they are put back after the run for the tests that
        // follow.
        g_printEvents = 0;
        g_printSelecting = 1;
        g_printSelection = c.selection;
        ASSERT_EQ(QLT_PRINT_START(control_, nullptr, printer, 1, 1), 0);
        int32_t y = 0;
        EXPECT_EQ(QLT_PRINT(&host_, &y, 0, Top(5), 0, doc_->docWidth, 0, -1, 0), 0);
        QLT_PRINT_FINISH(control_);
        g_printEvents = 1;
        g_printSelecting = 0;
        g_printSelection.clear();
        // The job is ended and the device closed before the file is counted, so the PDF is
        // complete. Deleting it afterwards lets the second selection use the same path from
        // nothing.
        EndDoc(printer);
        DeleteDC(printer);
        EXPECT_EQ(PdfPageCount(path), c.pages) << c.selection;
        DeleteFileA(path.c_str());
    }
}

TEST_F(PrintingTest, ARegionSaysWhetherMoreOfTheRangeRemains) {
    Build(15);
    HDC canvas = CreateCompatibleDC(nullptr);
    SetMap(canvas, 1, 1);
    int32_t y = 0;
    EXPECT_EQ(QLT_PRINT_REGION(&host_, &y, 1440, 0, 0, 0, -1, 0), 106);
    ASSERT_EQ(QLT_PRINT_START(control_, nullptr, canvas, 1, 1), 0);
    // The paragraphs are 0 to 14, so a range starting at 15 lies behind the end and answers 108; a
    // region of height 0 answers 103.
    EXPECT_EQ(QLT_PRINT_REGION(&host_, &y, 1440, 0, 0, 15, -1, 0), 108);
    EXPECT_EQ(QLT_PRINT_REGION(&host_, &y, 0, 0, 0, 0, -1, 0), 103);
    // Paragraphs 0..4 in a region of two paragraphs: more remains.
    y = 0;
    EXPECT_EQ(QLT_PRINT_REGION(&host_, &y, Top(2), 0, 0, 0, 4, 0), 109);
    y = 0;
    // Top(5) is exactly the height of paragraphs 0 to 4, so an exact fit counts as finished, with
    // 0 in place of 109.
    EXPECT_EQ(QLT_PRINT_REGION(&host_, &y, Top(5), 0, 0, 0, 4, 0), 0);
    EXPECT_EQ(doc_->writeProtect, 0);
    QLT_PRINT_FINISH(control_);
    DeleteDC(canvas);
}

TEST(PrintPageExtParamTest, PrinterAreasAreReportedInTwips) {
    HDC printer = CreateDCA("WINSPOOL", "Print to PDF", nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
    int32_t ox = -1, oy = -1, pw = -1, ph = -1, paperW = -1, paperH = -1;
    EXPECT_EQ(QLT_GETPAGE_EXTPARAM(printer, &ox, &oy, &pw, &ph, &paperW, &paperH), 0);
    // Multiplying before dividing keeps the fraction: 5100 pixels at 600 dpi give 12240 twips,
    // while 5100 / 600 first would give 8 * 1440 = 11520.
    EXPECT_EQ(pw, GetDeviceCaps(printer, HORZRES) * 1440 / GetDeviceCaps(printer, LOGPIXELSX));
    EXPECT_EQ(ph, GetDeviceCaps(printer, VERTRES) * 1440 / GetDeviceCaps(printer, LOGPIXELSY));
    EXPECT_EQ(paperW, GetDeviceCaps(printer, PHYSICALWIDTH) * 1440 / GetDeviceCaps(printer, LOGPIXELSX));
    EXPECT_EQ(paperH, GetDeviceCaps(printer, PHYSICALHEIGHT) * 1440 / GetDeviceCaps(printer, LOGPIXELSY));
    EXPECT_EQ(ox, GetDeviceCaps(printer, PHYSICALOFFSETX) * 1440 / GetDeviceCaps(printer, LOGPIXELSX));
    EXPECT_GT(paperW, 0);
    DeleteDC(printer);
}

}  // namespace
