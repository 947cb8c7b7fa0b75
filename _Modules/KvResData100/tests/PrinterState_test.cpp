#include "KvPrevHook.h"
#include "PrinterState.h"
#include "ResUiTestSupport.h"

#include <afxext.h>
#include <afxpriv.h>
#include <platform/gdi/Printers.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using resui_test::Sandbox;

// Counts the layouts it is asked for.
class CountingView : public CView {
public:
    int updates = 0;
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM, CObject*) override { ++updates; }
};

// A DEVNAMES block naming a printer.
HGLOBAL DevNamesFor(const std::string& driver, const std::string& device, const std::string& port) {
    const size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + port.size() + 3;
    HGLOBAL block = ::GlobalAlloc(GHND, size);
    auto* names = static_cast<DEVNAMES*>(::GlobalLock(block));
    char* base = reinterpret_cast<char*>(names);
    WORD at = sizeof(DEVNAMES);
    for (auto [field, text] : {std::pair{&DEVNAMES::wDriverOffset, &driver}, std::pair{&DEVNAMES::wDeviceOffset, &device},
                               std::pair{&DEVNAMES::wOutputOffset, &port}}) {
        names->*field = at;
        std::memcpy(base + at, text->c_str(), text->size() + 1);
        at = static_cast<WORD>(at + text->size() + 1);
    }
    ::GlobalUnlock(block);
    return block;
}

// Twips per inch at the context's resolution.
int PixelsPerInchOfTwips(CDC* dc) {
    CPoint inch(1440, 1440);
    dc->LPtoDP(&inch);
    return inch.y;
}

class PrinterStateTest : public Sandbox {
protected:
    void SetUp() override {
        Sandbox::SetUp();
        platform::gdi::Printer laser = platform::gdi::PdfPrinter();
        laser.name = "Office Laser";
        laser.kind = platform::gdi::PrinterKind::Cups;
        laser.port = "ipp://office";
        laser.defaultResolution = {300, 300};
        laser.resolutions = {{300, 300}};
        platform::gdi::SetCupsPrintersForTesting({laser}, "");
        // A document with a view, so that the re-layouts are seen.
        auto* pTemplate = new CMultiDocTemplate(0, RUNTIME_CLASS(CDocument), nullptr, nullptr);
        app_->AddDocTemplate(pTemplate);
        doc_.m_bAutoDelete = FALSE;
        pTemplate->AddDocument(&doc_);
        doc_.AddView(&view_);
        template_ = pTemplate;
        State().SetViewAsPrinted(1);
        State().OnPrinterChange();
        view_.updates = 0;
    }
    void TearDown() override {
        doc_.RemoveView(&view_);
        template_->RemoveDocument(&doc_);
        Sandbox::TearDown();
    }
    static CPrinterState& State() { return CPrinterState::GetPrinterState(); }

    CDocument doc_;
    CountingView view_;
    CDocTemplate* template_ = nullptr;
};

// The default printer is the reference in twips; clearing the flag makes
// the display the reference, and setting it again the printer; every
// change lays every view out again.
TEST_F(PrinterStateTest, SwitchesBetweenThePrinterAndTheDisplay) {
    EXPECT_STREQ(State().GetPrinterDeviceName(), "Office Laser");
    CDC* printer = State().GetViewAsDC();
    ASSERT_NE(printer->GetSafeHdc(), nullptr);
    EXPECT_EQ(printer->GetDeviceCaps(LOGPIXELSY), 300);
    EXPECT_EQ(PixelsPerInchOfTwips(printer), 300);

    State().SetViewAsPrinted(0);
    EXPECT_EQ(State().GetViewAsPrinted(), 0);
    EXPECT_STREQ(State().GetPrinterDeviceName(), "DISPLAY");
    CDC* display = State().GetViewAsDC();
    EXPECT_NE(display, printer);
    EXPECT_EQ(display->GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(view_.updates, 1);

    State().SetViewAsPrinted(0);  // no change, no re-layout
    EXPECT_EQ(view_.updates, 1);

    State().SetViewAsPrinted(1);
    EXPECT_EQ(State().GetViewAsDC(), printer);
    EXPECT_STREQ(State().GetPrinterDeviceName(), "Office Laser");
    EXPECT_EQ(view_.updates, 2);
}

// The printer and the display measure text alike in twips, so that a
// layout breaks its lines the same way against either.
TEST_F(PrinterStateTest, PrinterAndDisplayMeasureTextAlike) {
    const char text[] = "Managed a team of twelve engineers across three sites, 2019-2024.";
    auto measure = [&](CDC* dc) {
        LOGFONT logFont{};
        logFont.lfHeight = -240;  // 12 points
        std::strcpy(logFont.lfFaceName, "Arial");
        CFont font;
        font.CreateFontIndirect(&logFont);
        CFont* old = dc->SelectObject(&font);
        const CSize size = dc->GetTextExtent(text, static_cast<int>(std::strlen(text)));
        dc->SelectObject(old);
        return size.cx;
    };
    const LONG printed = measure(State().GetViewAsDC());
    CDC display;
    display.CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    display.SetMapMode(MM_ANISOTROPIC);
    display.SetWindowExt(1440, 1440);
    display.SetViewportExt(display.GetDeviceCaps(LOGPIXELSX), display.GetDeviceCaps(LOGPIXELSY));
    const LONG shown = measure(&display);
    EXPECT_GT(printed, 5000);
    EXPECT_LE(std::abs(printed - shown), printed / 200) << printed << " " << shown;
}

// A printer chosen twice is measured with the same cached context; a
// selection without DEVNAMES names nothing.
TEST_F(PrinterStateTest, APrinterChosenAgainReusesItsContext) {
    PRINTDLGA selection{};
    selection.lStructSize = sizeof selection;
    EXPECT_STREQ(CPrinterState::GetDeviceName(&selection), "");
    const platform::gdi::Printer pdf = platform::gdi::PdfPrinter();
    selection.hDevNames = DevNamesFor("winspool", pdf.name, pdf.port);
    EXPECT_STREQ(CPrinterState::GetDriverName(&selection), "winspool");
    EXPECT_STREQ(CPrinterState::GetPortName(&selection), pdf.port.c_str());

    State().ChangePrinter(&selection);
    EXPECT_STREQ(State().GetPrinterDeviceName(), platform::gdi::kPdfPrinterName);
    const HDC first = State().GetViewAsDC()->GetSafeHdc();
    EXPECT_EQ(::GetDeviceCaps(first, LOGPIXELSY), 600);
    State().OnPrinterChange();
    EXPECT_NE(State().GetViewAsDC()->GetSafeHdc(), first);
    State().ChangePrinter(&selection);
    EXPECT_EQ(State().GetViewAsDC()->GetSafeHdc(), first);
    EXPECT_EQ(view_.updates, 3);

    // A printer that cannot be reached is measured as the display, under
    // its own name.
    HGLOBAL gone = DevNamesFor("winspool", "Gone Printer", "ipp://gone");
    selection.hDevNames = gone;
    State().ChangePrinter(&selection);
    EXPECT_STREQ(State().GetPrinterDeviceName(), "Gone Printer");
    EXPECT_EQ(State().GetViewAsDC()->GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(State().GetViewAsPrinted(), 1);
    ::GlobalFree(gone);
    ::GlobalFree(selection.hDevNames);
}

// Inside a display scope the display is the reference; afterwards the
// printer and its name are back, and the views laid out each time.
TEST_F(PrinterStateTest, ADisplayScopeMeasuresWithTheDisplay) {
    CDC* printer = State().GetViewAsDC();
    {
        CPrinterState::CViewAsDisplay scope;
        EXPECT_EQ(State().GetViewAsPrinted(), 0);
        EXPECT_STREQ(State().GetPrinterDeviceName(), "DISPLAY");
        EXPECT_EQ(State().GetViewAsDC()->GetDeviceCaps(LOGPIXELSY), 96);
    }
    EXPECT_EQ(State().GetViewAsPrinted(), 1);
    EXPECT_EQ(State().GetViewAsDC(), printer);
    EXPECT_STREQ(State().GetPrinterDeviceName(), "Office Laser");
    EXPECT_EQ(view_.updates, 2);
}

// A printer switch for a scope: its printer is current inside; handles a
// print dialog installed inside are freed at the end and the given ones
// installed again.
TEST_F(PrinterStateTest, APrinterSwitchScopesTheApplicationsSelection) {
    const platform::gdi::Printer pdf = platform::gdi::PdfPrinter();
    HGLOBAL names = DevNamesFor("winspool", pdf.name, pdf.port);
    {
        CPrinterState::CSwitchPrinter scope(State(), nullptr, names);
        EXPECT_EQ(app_->GetDevNames(), names);
        EXPECT_STREQ(State().GetPrinterDeviceName(), platform::gdi::kPdfPrinterName);
        EXPECT_EQ(State().GetViewAsDC()->GetDeviceCaps(LOGPIXELSY), 600);
        // What a print dialog inside the scope would leave behind.
        app_->SetDevNames(DevNamesFor("winspool", "Office Laser", "ipp://office"));
        app_->SetDevMode(::GlobalAlloc(GHND, sizeof(DEVMODEA)));
    }
    EXPECT_EQ(app_->GetDevNames(), names);
    EXPECT_EQ(app_->GetDevMode(), nullptr);
    EXPECT_STREQ(State().GetPrinterDeviceName(), platform::gdi::kPdfPrinterName);
    EXPECT_EQ(view_.updates, 2);
}

// The print loop's page sequence, with the patch after each page.
std::vector<UINT> PrintedPages(UINT from, UINT to, WORD copies, bool collate = true) {
    CPrintInfo info;
    info.SetMaxPage(9);
    PRINTDLGA& pd = info.m_pPD->m_pd;
    pd.Flags |= PD_PAGENUMS | (collate ? PD_COLLATE : 0);
    pd.nFromPage = static_cast<WORD>(from);
    pd.nToPage = static_cast<WORD>(to);
    pd.nCopies = copies;
    // The class library's loop keeps to the document's pages.
    to = std::min(to, 9u);
    const int step = to < from ? -1 : 1;
    std::vector<UINT> pages;
    for (info.m_nCurPage = from; info.m_nCurPage != to + step && pages.size() < 50; info.m_nCurPage += step) {
        pages.push_back(info.m_nCurPage);
        CKvPrevHook::MultipleCopiesPatch(nullptr, &info);
    }
    return pages;
}

TEST(PreviewHook, MultipleCopiesRepeatTheRange) {
    EXPECT_EQ(PrintedPages(1, 2, 3), (std::vector<UINT>{1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(PrintedPages(1, 2, 1), (std::vector<UINT>{1, 2}));
    EXPECT_EQ(PrintedPages(2, 1, 2), (std::vector<UINT>{2, 1, 2, 1}));
    EXPECT_EQ(PrintedPages(3, 12, 2), (std::vector<UINT>{3, 4, 5, 6, 7, 8, 9, 3, 4, 5, 6, 7, 8, 9}));
    // Uncollated copies are left to the print loop.
    EXPECT_EQ(PrintedPages(1, 2, 3, false), (std::vector<UINT>{1, 2}));
}

// Records the commands and keys it is sent.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

LRESULT CALLBACK HearingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) Heard().push_back("command " + std::to_string(LOWORD(wParam)));
    if (msg == WM_KEYDOWN || msg == WM_KEYUP) Heard().push_back((msg == WM_KEYDOWN ? "down " : "up ") + std::to_string(wParam));
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

// In print preview the paging keys page once per press and reach nobody
// else; other keys pass; without the hook the keys are the window's.
TEST_F(Sandbox, PreviewPagingKeysSendThePageCommands) {
    platform::testing::ControlParent::Options options;
    options.className = "PreviewHookTest";
    options.proc = HearingProc;
    platform::testing::ControlParent window(options);
    ::SetActiveWindow(window.Handle());
    ::SetFocus(window.Handle());
    Heard().clear();

    CKvPrevHook::HookPrintPreview();
    platform::testing::PressKey(VK_NEXT);
    platform::testing::PressKey(VK_DOWN);
    platform::testing::PressKey(VK_PRIOR);
    platform::testing::PressKey(VK_UP);
    platform::testing::PressKey('A');
    CKvPrevHook::UnhookPrintPreview();
    platform::testing::PressKey(VK_NEXT);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"command 58114", "command 58114", "command 58115", "command 58115",
                                                 "down 65", "up 65", "down 34", "up 34"}));
}

}  // namespace
