// ScaledFormatRange at the dispatch level: pages of the document drawn at a
// non-square scale into a PDF page through the layer's PDF device context,
// read back with pdftotext; and its refusals.
#include "tests/CommandOutput.h"
#include "tests/LetterPdfPrint.h"
#include "tests/PrinterDocFixture.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <platform/handle32.h>
#include <platform/kits/pdc.h>

#include <filesystem>
#include <string>

namespace {

// Adds a PDF file to the printer control that PrinterDocFixture sets up; the base part is set up
// first and torn down last.
class DispatchPrintTest : public PrinterDocFixture {
protected:
    void SetUp() override {
        PrinterDocFixture::SetUp();
        // The process id in the name keeps two runs of the tests at the same time from writing one
        // file.
        pdf_ = testing::TempDir() + "/quillet-scaled-" + std::to_string(GetCurrentProcessId()) + ".pdf";
    }
    void TearDown() override {
        // With an error code remove() doesn't throw, so the tests that make no PDF tear down
        // quietly too.
        std::error_code ec;
        std::filesystem::remove(pdf_, ec);
        PrinterDocFixture::TearDown();
    }
    std::string pdf_;
};

TEST_F(DispatchPrintTest, ScaledPagesReadBackFromThePdf) {
    TypeParagraphs(3, [](int32_t p) { return "Scaled paragraph number " + std::to_string(p + 1); });
    HPDCDOC pdf = PdcStartDoc(pdf_.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              PDC_OVERWRITE);
    ASSERT_NE(pdf, nullptr);
    HDC page = PdcStartPage(pdf, kLetterWidth, kLetterHeight);
    ASSERT_NE(page, nullptr);
    SetMap(page, 1, 1);
    CDC draw;
    // CDC deletes the handle it holds when it is destroyed, so the page is detached again below
    // before the PDF layer ends it.
    draw.Attach(page);
    CQLT32Ctrl::_formatrangeEx range{&draw, printer_,
                                     RECT{kLetterMarginX, kLetterMarginY, kLetterMarginX + kLetterTextWidth,
                                          kLetterMarginY + kLetterTextHeight},
                                     RECT{0, 0, kLetterWidth, kLetterHeight}};
    // An unusual mask value, compared after the call, shows that drawing leaves the caller's event
    // mask as it was.
    control_->m_eventMask = 0x40000;
    platform::Handle32Lease lease(&range);
    // Twice as wide as high: X 2, Y 1.
    EXPECT_EQ(control_->ScaledFormatRange(lease.Number(), 2, 1, 0, 0, TRUE, 0), 0);
    draw.Detach();
    // The page ends before its document, and the document before pdftotext runs, because the file
    // is complete only once the document has ended.
    ASSERT_TRUE(PdcEndPage(pdf));
    ASSERT_TRUE(PdcEndDoc(pdf));

    doc_ = EnsureControlDocument(control_);
    // Everything the drawing set is put back.
    EXPECT_EQ(doc_->printJob, nullptr);
    EXPECT_EQ(doc_->measureDevice, nullptr);
    EXPECT_EQ(doc_->measureDeviceFlag, 0);
    EXPECT_EQ(doc_->refDC, printer_);
    EXPECT_EQ(control_->m_eventMask, 0x40000);

    const std::string text = CommandOutput("pdftotext '" + pdf_ + "' -");
    ASSERT_FALSE(text.empty()) << "pdftotext (poppler-utils, from ./setup) reads the PDF";
    for (int p = 1; p <= 3; ++p)
        EXPECT_NE(text.find("Scaled paragraph number " + std::to_string(p)), std::string::npos) << text;
}

TEST_F(DispatchPrintTest, ANullRecordOrAnOpenJobDrawsNothing) {
    TypeParagraphs(1, [](int32_t) { return std::string("x"); });
    EXPECT_EQ(control_->ScaledFormatRange(0, 1, 1, 0, 0, FALSE, 0), 0);
    HDC memory = CreateCompatibleDC(nullptr);
    // A job is opened first, so the refusal below comes from the job: the record lent there is a
    // live one.
    ASSERT_EQ(QLT_PRINT_START(control_, nullptr, memory, 1, 1), kPrintDone);
    CDC draw;
    draw.Attach(memory);
    CQLT32Ctrl::_formatrangeEx range{&draw, printer_, RECT{0, 0, 1000, 1000}, RECT{0, 0, 1000, 1000}};
    platform::Handle32Lease lease(&range);
    EXPECT_EQ(control_->ScaledFormatRange(lease.Number(), 1, 1, 0, 0, TRUE, 0), 0);
    // The open job is the caller's, still open and not nested further.
    doc_ = EnsureControlDocument(control_);
    ASSERT_NE(doc_->printJob, nullptr);
    EXPECT_EQ(doc_->printJob->nesting, 1);
    EXPECT_EQ(doc_->measureDevice, nullptr);
    // The job ends while its device context still exists, and the CDC then lets go of the handle
    // so that DeleteDC deletes it once.
    QLT_PRINT_FINISH(control_);
    draw.Detach();
    DeleteDC(memory);
}

TEST_F(DispatchPrintTest, TheFormatScaleFollowsTheJobsOrder) {
    // The call takes horizontal before vertical, while the document keeps vertical over
    // horizontal: 3, 4 is stored as 4/3.
    control_->SetScaledFormatDC(platform::HandleNumber(printer_), 3, 4);
    doc_ = EnsureControlDocument(control_);
    EXPECT_EQ(doc_->printScaleNum, 4);  // vertical
    EXPECT_EQ(doc_->printScaleDen, 3);  // horizontal
    EXPECT_EQ(doc_->refDC, printer_);
    EXPECT_EQ(control_->GetFormatDC(), platform::HandleNumber(printer_));
    // A deleted device context is ignored: neither scale nor device change.
    HDC gone = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(gone));
    // The scale 5, 6 sent with the dead handle differs from the stored 3, 4, so a scale taken
    // without its device would show below.
    control_->SetScaledFormatDC(platform::HandleNumber(gone), 5, 6);
    control_->SetFormatDC(platform::HandleNumber(gone));
    doc_ = EnsureControlDocument(control_);
    EXPECT_EQ(doc_->printScaleNum, 4);
    EXPECT_EQ(doc_->printScaleDen, 3);
    EXPECT_EQ(doc_->refDC, printer_);
}

}  // namespace
