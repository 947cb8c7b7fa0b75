// Print preview of a two-page view: the pages side by side drawn by the
// view's OnPrint with the printer's metrics, the preview bar's buttons and
// their enabling, the page and zoom commands (also as the keyboard hook of
// the program sends them to the frame), keys and the scroll bar, Print, and
// the frame's menu, bars and view given back on Close.
#include "PrintingTestSupport.h"

#include <afxpriv.h>
#include <platform/comdlg/testing.h>
#include <platform/testing.h>

#include <gmock/gmock.h>

#include <cstdlib>

namespace printing_test {
namespace {

namespace pt = platform::testing;

class PrintPreviewTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        Doc()->m_nPages = 2;
        View()->previewPages = 2;
        printView = View();
        hMenu = ::GetMenu(Frame()->m_hWnd);
        ASSERT_NE(hMenu, nullptr);
        Command(ID_FILE_PRINT_PREVIEW);
        pt::PumpUntilIdle();
        ASSERT_NE(Preview(), nullptr);
        UpdateBar();
    }
    CPreviewView* Preview() {
        CView* pView = Frame()->GetActiveView();
        return pView != nullptr && pView->IsKindOf(RUNTIME_CLASS(CPreviewView)) ? static_cast<CPreviewView*>(pView)
                                                                                : nullptr;
    }
    HWND Bar() { return ::GetDlgItem(Frame()->m_hWnd, AFX_IDW_PREVIEW_BAR); }
    HWND Button(int nID) { return ::GetDlgItem(Bar(), nID); }
    bool Enabled(int nID) { return ::IsWindowEnabled(Button(nID)) != FALSE; }
    void UpdateBar() {
        Frame()->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        pt::PumpUntilIdle();
    }
    void ClickButton(int nID) {
        pt::Click(Button(nID));
        UpdateBar();
    }
    std::string StatusText() {
        CString text;
        Frame()->GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE)->GetWindowText(text);
        return text.GetString();
    }
    CPagesView* printView = nullptr;
    HMENU hMenu = nullptr;
};

TEST_F(PrintPreviewTest, ShowsTwoPagesDrawnByOnPrintWithThePrintersMetrics) {
    CPreviewView* preview = Preview();
    EXPECT_EQ(preview->GetPagesShown(), 2u);
    const CRect first = preview->GetPageRect(0), second = preview->GetPageRect(1);
    EXPECT_GT(second.left, first.right);  // side by side
    EXPECT_EQ(second.top, first.top);
    EXPECT_GT(first.Height(), first.Width());  // a portrait sheet
    EXPECT_EQ(StatusText(), "Pages 1-2");

    ::UpdateWindow(preview->m_hWnd);
    ASSERT_GE(printView->printed.size(), 2u);
    for (UINT i = 0; i < 2; ++i) {
        const PrintedPage& page = printView->printed[i];
        EXPECT_EQ(page.page, i + 1);
        EXPECT_TRUE(page.preview);
        EXPECT_TRUE(page.printing);
        EXPECT_EQ(page.logPixelsX, 600);
        EXPECT_EQ(page.rectDraw, CRect(0, 0, page.horzRes, page.rectDraw.bottom));
        EXPECT_EQ(page.printingOffset.x, page.physicalOffsetX);
    }
    EXPECT_EQ(printView->calls[0], "prepare");
    EXPECT_EQ(printView->calls[1], "begin");

    // The frame's menu and its own bars are away; the preview bar shows.
    EXPECT_EQ(::GetMenu(Frame()->m_hWnd), nullptr);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(Frame()->m_hWnd, AFX_IDW_PAGES_BAR)));
    EXPECT_FALSE(printView->IsWindowVisible());
    EXPECT_TRUE(::IsWindowVisible(Bar()));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(Frame()->m_hWnd, AFX_IDW_STATUS_BAR)));  // the page text
    // Both pages show: nowhere to go; zoom only in.
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_NEXT));
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_PREV));
    EXPECT_TRUE(Enabled(AFX_ID_PREVIEW_ZOOMIN));
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_ZOOMOUT));

    const std::string png = (folder / "preview.png").string();
    ASSERT_TRUE(pt::SaveWindowPng(Frame()->m_hWnd, png));
    if (const char* keep = std::getenv("PRINT_PREVIEW_PNG"); keep != nullptr && *keep != '\0')
        std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
}

TEST_F(PrintPreviewTest, PagesTurnByButtonCommandKeyAndScrollBar) {
    ClickButton(AFX_ID_PREVIEW_NUMPAGE);  // one page
    CPreviewView* preview = Preview();
    EXPECT_EQ(preview->GetPagesShown(), 1u);
    EXPECT_EQ(StatusText(), "Page 1");
    char text[32] = {};
    ::GetWindowTextA(Button(AFX_ID_PREVIEW_NUMPAGE), text, sizeof text);
    EXPECT_STREQ(text, "&Two Page");
    EXPECT_TRUE(Enabled(AFX_ID_PREVIEW_NEXT));
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_PREV));

    ClickButton(AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    EXPECT_EQ(StatusText(), "Page 2");
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_NEXT));  // the last page
    EXPECT_TRUE(Enabled(AFX_ID_PREVIEW_PREV));

    // The program's keyboard hook sends the commands to the active window.
    Frame()->SendMessage(WM_COMMAND, 0xE303);  // previous
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    Frame()->SendMessage(WM_COMMAND, 0xE302);  // next
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    Frame()->SendMessage(WM_COMMAND, 0xE302);  // nothing after the last
    EXPECT_EQ(preview->GetCurrentPage(), 2u);

    preview->SendMessage(WM_KEYDOWN, VK_PRIOR);
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    preview->SendMessage(WM_KEYDOWN, VK_NEXT);
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    preview->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1));
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    EXPECT_EQ(preview->GetScrollPos(SB_VERT), 1);
}

TEST_F(PrintPreviewTest, ZoomsByButtonAndClickAndScrollsWhileZoomed) {
    CPreviewView* preview = Preview();
    const int wholeWidth = preview->GetPageRect(0).Width();
    ClickButton(AFX_ID_PREVIEW_ZOOMIN);
    EXPECT_EQ(preview->GetZoomState(), static_cast<UINT>(CPreviewView::ZOOM_MIDDLE));
    EXPECT_EQ(preview->GetPagesShown(), 1u);
    EXPECT_GT(preview->GetPageRect(0).Width(), wholeWidth);
    ClickButton(AFX_ID_PREVIEW_ZOOMIN);
    EXPECT_EQ(preview->GetZoomState(), static_cast<UINT>(CPreviewView::ZOOM_IN));
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_ZOOMIN));
    EXPECT_TRUE(Enabled(AFX_ID_PREVIEW_ZOOMOUT));
    // Actual size: an inch of paper is an inch of screen, and it scrolls.
    const int screenDpi = CWindowDC(nullptr).GetDeviceCaps(LOGPIXELSX);
    CDC printer;
    ASSERT_TRUE(app.CreatePrinterDC(printer));
    const double inches = double(printer.GetDeviceCaps(PHYSICALWIDTH)) / printer.GetDeviceCaps(LOGPIXELSX);
    EXPECT_NEAR(preview->GetPageRect(0).Width(), inches * screenDpi, 2);
    const CRect before = preview->GetPageRect(0);
    preview->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_LT(preview->GetPageRect(0).top, before.top);

    ClickButton(AFX_ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(preview->GetZoomState(), static_cast<UINT>(CPreviewView::ZOOM_MIDDLE));
    ClickButton(AFX_ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(preview->GetZoomState(), static_cast<UINT>(CPreviewView::ZOOM_OUT));
    EXPECT_EQ(preview->GetPagesShown(), 2u);

    // A click on the second page zooms in on it.
    pt::Click(preview->m_hWnd, preview->GetPageRect(1).CenterPoint());
    EXPECT_EQ(preview->GetZoomState(), static_cast<UINT>(CPreviewView::ZOOM_MIDDLE));
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
}

TEST_F(PrintPreviewTest, CloseGivesTheFrameBackItsMenuBarsAndView) {
    struct Case {
        const char* how;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"the Close button", [this] { ClickButton(AFX_ID_PREVIEW_CLOSE); }},
        {"Escape", [this] {
             Preview()->SetFocus();
             pt::PressKey(VK_ESCAPE);
         }},
        {"closing the frame", [this] { Frame()->SendMessage(WM_CLOSE); }},
    };
    for (const Case& c : cases) {
        if (Preview() == nullptr) {
            Command(ID_FILE_PRINT_PREVIEW);
            pt::PumpUntilIdle();
        }
        ASSERT_NE(Preview(), nullptr) << c.how;
        printView->calls.clear();
        c.close();
        pt::PumpUntilIdle();
        ASSERT_NE(app.m_pMainWnd, nullptr) << c.how;  // only the preview closed
        EXPECT_EQ(Preview(), nullptr) << c.how;
        EXPECT_EQ(Frame()->GetActiveView(), printView) << c.how;
        EXPECT_TRUE(printView->IsWindowVisible()) << c.how;
        EXPECT_EQ(printView->GetDlgCtrlID(), AFX_IDW_PANE_FIRST) << c.how;
        EXPECT_EQ(::GetMenu(Frame()->m_hWnd), hMenu) << c.how;
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(Frame()->m_hWnd, AFX_IDW_PAGES_BAR))) << c.how;
        EXPECT_EQ(Bar(), nullptr) << c.how;
        EXPECT_EQ(printView->calls, std::vector<std::string>{"end"}) << c.how;
        EXPECT_EQ(Frame()->GetDefaultAccelerator(), Frame()->m_hAccelTable) << c.how;
    }
}

TEST_F(PrintPreviewTest, PrintClosesThePreviewAndPrints) {
    pt::PushPrintDialogAnswer(pt::PrintDialogAnswer{});
    ClickButton(AFX_ID_PREVIEW_PRINT);
    EXPECT_EQ(Preview(), nullptr);
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(PdfPageCount(pdfs[0]), 2);
}

}  // namespace
}  // namespace printing_test
