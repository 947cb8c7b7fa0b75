#include "PrintView.h"
#include "ResUiTestResources.h"
#include "resource.h"
#include "ResUiTestSupport.h"
#include "../../Quillet/tests/CommandOutput.h"

#include <afxext.h>
#include <afxpriv.h>
#include <platform/comdlg/testing.h>
#include <platform/test_paths.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace pt = platform::testing;
using namespace resui_test;

// A list of text items printed one wrapped item after another; it records
// the width each printed page gave it.
class CListPrintView : public CPrintView {
    DECLARE_DYNCREATE(CListPrintView)

public:
    CListPrintView() : CPrintView(IDD_RESUI_LIST_FORM) {}

    static std::vector<std::string> s_items;
    static BOOL s_prepare;
    static int s_indent;
    std::vector<int> widths;    // characters per line of each printed page
    std::vector<unsigned> pages;  // the pages printed, in order

    // Wraps items with a given width, as printing would.
    std::vector<std::string> Wrap(const char* text, int width, int indent = 0) {
        s_indent = indent;
        SetCharsPerLine(width);
        m_lines.RemoveAll();
        AddItem(text);
        std::vector<std::string> lines;
        while (!m_lines.IsEmpty()) lines.emplace_back(m_lines.RemoveTail().GetString());
        s_indent = 0;
        return lines;
    }
    unsigned PageCount() const { return m_nPageCount; }

protected:
    BOOL PrepareOutput(BOOL) override { return s_prepare; }
    int GetNewLineIndent() override { return s_indent; }
    BOOL GetOutputLine(CString& line, BOOL bRestart) override {
        if (bRestart) {
            m_next = 0;
            m_lines.RemoveAll();
            m_nNextLine = 0;
        }
        while (m_lines.IsEmpty()) {
            if (m_next >= s_items.size()) return FALSE;
            AddItem(s_items[m_next++].c_str());
        }
        line = m_lines.RemoveTail();
        ++m_nNextLine;
        return TRUE;
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        pages.push_back(pInfo->m_nCurPage);
        CPrintView::OnPrint(pDC, pInfo);
        widths.push_back(GetCharsPerLine());
    }

private:
    size_t m_next = 0;
};

IMPLEMENT_DYNCREATE(CListPrintView, CPrintView)
std::vector<std::string> CListPrintView::s_items;
BOOL CListPrintView::s_prepare = TRUE;
int CListPrintView::s_indent = 0;

class CListDoc : public CDocument {
    DECLARE_DYNCREATE(CListDoc)
};
IMPLEMENT_DYNCREATE(CListDoc, CDocument)

std::vector<std::string> Items(int count) {
    std::vector<std::string> items;
    char text[32];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(text, sizeof text, "Item %03d", i);
        items.emplace_back(text);
    }
    return items;
}

class PrintViewTest : public resui_test::Sandbox {
protected:
    void SetUp() override {
        Sandbox::SetUp();
        CListPrintView::s_items = Items(3);
        CListPrintView::s_prepare = TRUE;
        app_->AddDocTemplate(new CSingleDocTemplate(IDR_RESUI_LIST, RUNTIME_CLASS(CListDoc), RUNTIME_CLASS(CFrameWnd),
                                                    RUNTIME_CLASS(CListPrintView)));
        app_->m_nCmdShow = SW_SHOWNORMAL;
        app_->OnFileNew();
        ASSERT_NE(app_->m_pMainWnd, nullptr);
        app_->m_pMainWnd->MoveWindow(0, 0, 800, 600);
        pt::PumpUntilIdle();
        ASSERT_NE(View(), nullptr);
    }
    CFrameWnd* Frame() { return static_cast<CFrameWnd*>(app_->m_pMainWnd); }
    CListPrintView* View() {
        CWnd* pane = Frame()->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        return pane != nullptr && pane->IsKindOf(RUNTIME_CLASS(CListPrintView)) ? static_cast<CListPrintView*>(pane)
                                                                                 : nullptr;
    }
    void Command(UINT id) {
        Frame()->SendMessage(WM_COMMAND, id);
        pt::PumpUntilIdle();
    }
    // The PDF files, once `count` of them are complete.
    std::vector<std::filesystem::path> WaitForPrinted(size_t count) {
        for (int i = 0; i < 500; ++i) {
            auto files = Printed();
            if (files.size() >= count) {
                std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
                    return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
                });
                return files;
            }
            pt::PumpUntilIdle(10);
            ::Sleep(10);
        }
        return Printed();
    }
    CPreviewView* Preview() {
        CView* view = Frame()->GetActiveView();
        return view != nullptr && view->IsKindOf(RUNTIME_CLASS(CPreviewView)) ? static_cast<CPreviewView*>(view)
                                                                             : nullptr;
    }
};

// Wrapping at the width: at the last space, hard without one, line feeds
// end lines, carriage returns vanish, continuation lines are indented;
// a width of no characters wraps as one, an indent as wide as the line
// leaves one character for the text.
TEST_F(PrintViewTest, ItemsWrapIntoLinesOfTheWidth) {
    using Lines = std::vector<std::string>;
    CListPrintView* view = View();
    struct Case {
        const char* text;
        int width;
        int indent;
        Lines lines;
    } cases[] = {
        {"hello world again", 10, 0, {"hello", "world", "again"}},
        {"abcdefghij", 5, 0, {"abcde", "fghij", ""}},
        {"one\r\ntwo", 20, 0, {"one", "two"}},
        {"", 20, 0, {""}},
        {"ends\n", 20, 2, {"ends", "  "}},
        {"abcde\nf", 5, 0, {"abcde", "", "f"}},
        {"a\rbc de\rf gh", 6, 0, {"abc", "def", "gh"}},  // give-back counts the text, not the line
        {"tea  for two", 4, 0, {"tea", "for", "two"}},
        {"one two three", 8, 2, {"one two", "  three"}},
        {"abc", 0, 0, {"a", "b", "c", ""}},
        {"abc", -3, 0, {"a", "b", "c", ""}},
        {"abcd", 2, 5, {"ab", " c", " d", " "}},
    };
    for (const auto& c : cases) EXPECT_EQ(view->Wrap(c.text, c.width, c.indent), c.lines) << c.text << " / " << c.width;
}

// Printing to the PDF printer: every item once and in order, a footer on
// every page, and production started again from the first line.
TEST_F(PrintViewTest, PrintsTheListOnPagesWithFooters) {
    CListPrintView::s_items = Items(120);
    pt::PushPrintDialogAnswer({});
    Command(ID_FILE_PRINT);
    const auto pdfs = WaitForPrinted(1);
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string text = CommandOutput("pdftotext -layout '" + pdfs[0].string() + "' -");
    const int pageCount = std::atoi(CommandOutput("pdfinfo '" + pdfs[0].string() + "' | sed -n 's/^Pages: *//p'").c_str());
    ASSERT_GE(pageCount, 2);
    EXPECT_EQ(View()->PageCount(), static_cast<unsigned>(pageCount));
    size_t at = 0;
    for (const auto& item : CListPrintView::s_items) {
        const size_t found = text.find(item, at);
        ASSERT_NE(found, std::string::npos) << item;
        at = found + item.size();
        EXPECT_EQ(text.find(item, at), std::string::npos) << item << " printed twice";
    }
    for (int page = 1; page <= pageCount; ++page)
        EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos) << page;
    // The width comes from the printer's page: 6.5 inches of the fixed font.
    ASSERT_FALSE(View()->widths.empty());
    EXPECT_GT(View()->widths[0], 40);
    EXPECT_LT(View()->widths[0], 100);

    // Printing page 2 alone gives the lines of page 2 and its footer.
    const std::string firstPage = CommandOutput("pdftotext -f 1 -l 1 '" + pdfs[0].string() + "' -");
    size_t perPage = 0;
    while (perPage < CListPrintView::s_items.size() && firstPage.find(CListPrintView::s_items[perPage]) != std::string::npos)
        ++perPage;
    ASSERT_GT(perPage, 10u);
    View()->pages.clear();
    pt::PushPrintDialogAnswer({"", PD_PAGENUMS, 2, 2});
    Command(ID_FILE_PRINT);
    EXPECT_EQ(View()->pages, (std::vector<unsigned>{2}));
    const auto again = WaitForPrinted(2);
    ASSERT_EQ(again.size(), 2u);
    const std::string second = CommandOutput("pdftotext '" + again[1].string() + "' -");
    EXPECT_EQ(second.find(CListPrintView::s_items[perPage - 1]), std::string::npos);
    EXPECT_NE(second.find(CListPrintView::s_items[perPage]), std::string::npos);
    EXPECT_NE(second.find(CListPrintView::s_items[2 * perPage - 1]), std::string::npos);
    EXPECT_EQ(second.find(CListPrintView::s_items[2 * perPage]), std::string::npos);
    EXPECT_NE(second.find("Page 2"), std::string::npos);
}

// Copies: each of them once, whether collated (the range again, made by
// the view) or not (each page again, made by the print loop).
TEST_F(PrintViewTest, PrintsEveryCopyOnce) {
    CListPrintView::s_items = Items(70);  // two pages
    struct Case {
        bool collate;
        std::vector<unsigned> pages;
    } cases[] = {{true, {1, 2, 1, 2, 1, 2}}, {false, {1, 1, 1, 2, 2, 2}}};
    size_t printed = 0;
    for (const auto& c : cases) {
        View()->pages.clear();
        pt::PrintDialogAnswer answer;
        answer.copies = 3;
        answer.collate = c.collate;
        pt::PushPrintDialogAnswer(answer);
        Command(ID_FILE_PRINT);
        EXPECT_EQ(View()->pages, c.pages) << c.collate;
        const auto pdfs = WaitForPrinted(++printed);
        ASSERT_EQ(pdfs.size(), printed);
        EXPECT_EQ(CommandOutput("pdfinfo '" + pdfs.back().string() + "' | sed -n 's/^Pages: *//p'"), "6\n") << c.collate;
    }
}

// Preview of a list that ends on page 2 shows two pages; margins that
// fill the page's width still preview, one character to a line.
TEST_F(PrintViewTest, PreviewsTheListAlsoWithoutRoomForText) {
    CListPrintView* view = View();  // the preview takes the view's place
    CListPrintView::s_items = Items(70);
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(Preview(), nullptr);
    ::UpdateWindow(Preview()->m_hWnd);
    pt::PumpUntilIdle();
    EXPECT_EQ(view->PageCount(), 2u);
    EXPECT_TRUE(pt::SaveWindowPng(Frame()->m_hWnd,
                                  platform::testing::BuildPath("KVRESDATA100_PICTURES", "/print_preview.png")));
    Command(AFX_ID_PREVIEW_CLOSE);
    ASSERT_EQ(Preview(), nullptr);

    // Page set-up accepts margins that fill the width.
    {
        resenv_test::DialogScript script(IDC_PAGESETUP_WIDTH, {[](HWND h) {
            Type(h, IDC_PAGESETUP_WIDTH, "8.5");
            Type(h, IDC_PAGESETUP_LEFT, "4.25");
            Type(h, IDC_PAGESETUP_RIGHT, "4.25");
            Press(h, IDOK);
        }});
        Command(ID_FILE_PAGE_SETUP);
        EXPECT_EQ(script.Shown(), 1);
    }
    EXPECT_EQ(app_->GetProfileInt("options", "LeftMargin", 0) + app_->GetProfileInt("options", "RightMargin", 0),
              app_->GetProfileInt("options", "PageWidth", 0));
    CListPrintView::s_items = {"ab cd"};
    view->widths.clear();
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(Preview(), nullptr);
    ::UpdateWindow(Preview()->m_hWnd);
    pt::PumpUntilIdle();
    ASSERT_FALSE(view->widths.empty());
    EXPECT_EQ(view->widths[0], 1);
    EXPECT_EQ(view->PageCount(), 1u);
    EXPECT_EQ(view->Wrap("ab cd", view->widths[0]), (std::vector<std::string>{"a", "b", " ", "c", "d", ""}));
    Command(AFX_ID_PREVIEW_CLOSE);

    // Cancelled output shows no preview.
    CListPrintView::s_prepare = FALSE;
    Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(Preview(), nullptr);
}

// Export: 80 characters to a line, CR LF after each, the default name the
// title up to its first cut character; a file that cannot be made is
// reported.
TEST_F(PrintViewTest, ExportsTheLinesToATextFile) {
    CListPrintView::s_items = {"first", std::string(85, 'x')};
    View()->GetDocument()->SetTitle("My Resume 2");
    // Without an answer the dialog is cancelled, showing the name offered.
    std::string offered;
    pt::SetCommonDialogObserver([&](HWND dialog, pt::CommonDialogKind) {
        char name[MAX_PATH] = {};
        ::GetDlgItemTextA(dialog, edt1, name, sizeof name);
        offered = name;
    });
    Command(IDM_RESUI_EXPORT);
    pt::SetCommonDialogObserver({});
    EXPECT_EQ(offered, "My.txt");
    EXPECT_TRUE(Printed().empty());

    const auto target = folder_ / "export.txt";
    pt::PushFileDialogAnswer(target.string());
    Command(IDM_RESUI_EXPORT);
    std::ifstream in(target, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "first\r\n" + std::string(80, 'x') + "\r\nxxxxx\r\n");
    const auto dialogs = pt::RecordedCommonDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].title, "File Export");
    EXPECT_EQ(dialogs[0].filter, "ASCII Text File (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_EQ(dialogs[0].flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));

    pt::ClearRecordedMessageBoxes();
    pt::PushFileDialogAnswer((folder_ / "no-such-folder" / "x.txt").string());
    Command(IDM_RESUI_EXPORT);
    EXPECT_EQ(pt::RecordedMessageBoxes().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "no-such-folder"));
}

}  // namespace
