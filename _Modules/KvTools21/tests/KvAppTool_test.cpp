#include "KvAppTool.h"

#include <platform/test_folder.h>

#include <afxext.h>
#include <winreg.h>

#include <unistd.h>

namespace {

class AppToolTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        SetEnv("CVDESK_REGISTRY_DIR", Path("registry").c_str());
        SetEnv("CVDESK_WINDOWS_DIR", Path("windows").c_str());
    }
    CWinApp app{"Tool Test"};
};

TEST_F(AppToolTest, ProgramFileNameAndFolder) {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    const std::string host(exe);
    const std::string name = host.substr(host.rfind('/') + 1);
    EXPECT_EQ(std::string(CKvAppTool::GetExeName()), name);
    const CString path = CKvAppTool::GetExePath();
    const CString folder = CKvAppTool::GetAppDir();
    EXPECT_EQ(std::string(folder) + name, std::string(path));
    EXPECT_TRUE(folder.Right(1) == "\\" || folder.Right(1) == "/") << folder;
}

TEST_F(AppToolTest, ProfileValuesUnderAnotherRoot) {
    CWinApp* app = &this->app;
    EXPECT_TRUE(CKvAppTool::WriteProfileStringA(app, "A\\B", "X", "value", HKEY_LOCAL_MACHINE));
    EXPECT_TRUE(CKvAppTool::WriteProfileInt(app, "A\\B", "N", -5, HKEY_LOCAL_MACHINE));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "A\\B", &key), ERROR_SUCCESS);  // directly under the root
    RegCloseKey(key);
    EXPECT_EQ(CKvAppTool::GetProfileStringA(app, "A\\B", "X", "def", HKEY_LOCAL_MACHINE), "value");
    EXPECT_EQ(static_cast<int>(CKvAppTool::GetProfileIntA(app, "A\\B", "N", 7, HKEY_LOCAL_MACHINE)), -5);
    EXPECT_EQ(CKvAppTool::GetProfileStringA(app, "A\\B", "Missing", "the whole default", HKEY_LOCAL_MACHINE),
              "the whole default");
    EXPECT_EQ(CKvAppTool::GetProfileStringA(app, "No\\Key", "X", "d", HKEY_LOCAL_MACHINE), "d");
    EXPECT_EQ(CKvAppTool::GetProfileIntA(app, "No\\Key", "N", 9, HKEY_LOCAL_MACHINE), 9u);
    // A value that is no 4-byte number leaves the default.
    EXPECT_EQ(CKvAppTool::GetProfileIntA(app, "A\\B", "X", 3, HKEY_LOCAL_MACHINE), 3u);

    // The current user's root is the application's own profile.
    for (HKEY root : {static_cast<HKEY>(nullptr), HKEY_CURRENT_USER}) {
        EXPECT_TRUE(CKvAppTool::WriteProfileStringA(app, "options", "S", "text", root));
        EXPECT_TRUE(CKvAppTool::WriteProfileInt(app, "options", "I", 42, root));
    }
    EXPECT_EQ(app->GetProfileString("options", "S"), "text");
    EXPECT_EQ(CKvAppTool::GetProfileStringA(app, "options", "S", "d", HKEY_CURRENT_USER), "text");
    EXPECT_EQ(CKvAppTool::GetProfileIntA(app, "options", "I", 0, nullptr), 42u);
    HKEY none = nullptr;
    EXPECT_NE(RegOpenKeyA(HKEY_CURRENT_USER, "options", &none), ERROR_SUCCESS);

    EXPECT_FALSE(CKvAppTool::WriteProfileStringA(nullptr, "A", "X", "v", HKEY_LOCAL_MACHINE));
    EXPECT_FALSE(CKvAppTool::WriteProfileInt(nullptr, "A", "X", 1, nullptr));
    EXPECT_EQ(CKvAppTool::GetProfileStringA(nullptr, "A\\B", "X", "d", HKEY_LOCAL_MACHINE), "");
    EXPECT_EQ(CKvAppTool::GetProfileIntA(nullptr, "A\\B", "N", 4, HKEY_LOCAL_MACHINE), 0u);
}

TEST_F(AppToolTest, NoMainWindowMeansNoActiveDocument) {
    CWinApp* app = &this->app;
    EXPECT_EQ(CKvAppTool::GetActiveDocument(app), nullptr);
    EXPECT_EQ(CKvAppTool::GetActiveDocTemplate(app), nullptr);
    EXPECT_EQ(CKvAppTool::GetActiveDocument(nullptr), nullptr);
}

struct PlainView : CView {
    void OnDraw(CDC*) override {}
};

TEST_F(AppToolTest, TheActiveFramesDocument) {
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "main"));
    app.m_pMainWnd = frame;
    EXPECT_EQ(CKvAppTool::GetActiveDocument(&app), nullptr);  // a frame without a view

    auto* view = new PlainView;
    ASSERT_TRUE(view->Create(nullptr, "view", WS_CHILD, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
    CDocument document;
    document.m_bAutoDelete = FALSE;  // it lives on the stack
    document.AddView(view);
    frame->SetActiveView(view);
    EXPECT_EQ(CKvAppTool::GetActiveDocument(&app), &document);
    EXPECT_EQ(CKvAppTool::GetActiveDocTemplate(&app), nullptr);  // a document of no template
    document.RemoveView(view);
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
}

}  // namespace
