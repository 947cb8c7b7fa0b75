// Printing on the default printer from a host: the control's own print key
// (F3) and PRINT_QLTEXTPAGES with the progress dialog (flag 2) open their
// job with the dialog "AbortDlg" of the control's module, owned by the
// host's top-level window, and write the document as a print document of
// the "Print to PDF" printer.
#include "tests/control/ControlTestSupport.h"

#include <platform/test_paths.h>
#include <dlfcn.h>

#include <fstream>
#include <iterator>

using namespace qlt_control_test;
using platform::testing::PumpUntilIdle;

namespace {

constexpr DISPID kDispPrintKeyOn = 3;

// The windows created while a hook is set: their captions and owners.
struct CreatedWindow {
    std::string caption;
    HWND owner;
};
std::vector<CreatedWindow> g_topLevels;
HHOOK g_topLevelHook = nullptr;
LRESULT CALLBACK RecordTopLevelCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        if (!(cs->style & WS_CHILD)) g_topLevels.push_back({cs->lpszName ? cs->lpszName : "", cs->hwndParent});
    }
    return ::CallNextHookEx(g_topLevelHook, code, wParam, lParam);
}

int PrintedPageCount(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int count = 0;
    for (size_t at = data.find("/Type /Page"); at != std::string::npos; at = data.find("/Type /Page", at + 1))
        if (data.compare(at, 12, "/Type /Pages") != 0) ++count;
    return count;
}

class ControlPrintTest : public QuilletControlTest {
protected:
    void SetUp() override {
        QuilletControlTest::SetUp();
        prints_ = dir_ / "prints";
        std::filesystem::create_directories(prints_);
        ::setenv("CVDESK_WINDOWS_DIR", (dir_ / "windows").c_str(), 1);
        ::setenv("CVDESK_PRINT_DIR", prints_.c_str(), 1);
        ASSERT_TRUE(::WriteProfileStringA("windows", "Device", "Print to PDF,WINSPOOL,PDF:"));
    }
    void TearDown() override {
        if (g_topLevelHook) ::UnhookWindowsHookEx(g_topLevelHook);
        g_topLevelHook = nullptr;
        QuilletControlTest::TearDown();
        ::unsetenv("CVDESK_PRINT_DIR");
        ::unsetenv("CVDESK_WINDOWS_DIR");
    }
    void WatchWindows() {
        g_topLevels.clear();
        g_topLevelHook = ::SetWindowsHookExA(WH_CBT, &RecordTopLevelCreation, nullptr, ::GetCurrentThreadId());
    }
    // The print document the job wrote.
    std::filesystem::path Printed() const { return prints_ / "Print File.pdf"; }
    // The progress dialog was made, owned by the host, and is gone with the
    // job, the host enabled again.
    void ExpectProgressDialogCameAndWent(CHostDialog& host) {
        bool shown = false;
        for (const CreatedWindow& w : g_topLevels)
            if (w.caption == "Print") {
                shown = true;
                EXPECT_EQ(w.owner, host.m_hWnd);
            }
        EXPECT_TRUE(shown) << "no progress dialog";
        EXPECT_EQ(::FindWindowA(nullptr, "Print"), nullptr);
        EXPECT_TRUE(::IsWindowEnabled(host.m_hWnd));
    }
    std::filesystem::path prints_;
};

TEST_F(ControlPrintTest, ThePrintKeyPrintsTheDocumentWithTheProgressDialog) {
    CHostDialog& host = Host();
    host.m_ctl1.SetProperty(DISPID_TEXT, VT_BSTR, "A page printed from the control's own key.");
    host.m_ctl1.SetProperty(kDispPrintKeyOn, VT_BOOL, TRUE);
    ::SetFocus(host.m_ctl1.m_hWnd);
    PumpUntilIdle(200);
    WatchWindows();
    HostKey(host.m_hWnd, VK_F3);
    ExpectProgressDialogCameAndWent(host);
    EXPECT_EQ(PrintedPageCount(Printed()), 1) << Printed();
    EXPECT_EQ(::GetFocus(), host.m_ctl1.m_hWnd);
}

TEST_F(ControlPrintTest, PrintingSelectedPagesWithTheProgressDialogPrintsThem) {
    CHostDialog& host = Host();
    host.m_ctl1.SetProperty(DISPID_TEXT, VT_BSTR, "Selected pages printed by the host.");
    void* module = ::dlopen(platform::testing::BuildPath("QUILLET_LIBRARY"), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr) << platform::testing::BuildPath("QUILLET_LIBRARY");
    using PrintPages = void (*)(IUnknown*, int32_t, int32_t, int32_t, int32_t, const char*, int32_t);
    auto print = reinterpret_cast<PrintPages>(::dlsym(module, "PRINT_QLTEXTPAGES"));
    ASSERT_NE(print, nullptr);
    WatchWindows();
    print(host.m_ctl1.GetControlUnknown(), 1440, 1440, 1440, 0, "x", 2);
    ExpectProgressDialogCameAndWent(host);
    EXPECT_EQ(PrintedPageCount(Printed()), 1) << Printed();
    ::dlclose(module);
}

}  // namespace
