#include "ExternalBrowser.h"
#include "KvAppTool.h"

#include <platform/test_folder.h>

#include <string>

namespace {

class ExternalBrowserTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        std::filesystem::create_directories(Path("tmp"));
        SetEnv("TMPDIR", Path("tmp").c_str());
        SetEnv("CVDESK_OPEN_COMMAND", Recorder("open").c_str());
    }
    std::string JobFile(int n, const char* extension) const {
        return Path("tmp/_JOB" + std::to_string(n) + extension);
    }
};

TEST_F(ExternalBrowserTest, AddressesGoThroughNumberedShortcutFiles) {
    const int before = CExternalBrowser::m_nWebPageNumber;
    EXPECT_TRUE(CExternalBrowser::ViewURLInBrowser("https://example.com/jobs?q=a b&x='$(id)'"));
    EXPECT_EQ(Read(JobFile(before + 1, ".URL")), "[InternetShortcut]\nURL=https://example.com/jobs?q=a b&x='$(id)'\n");
    EXPECT_EQ(Recorded("open"), (std::vector<std::string>{"https://example.com/jobs?q=a b&x='$(id)'"}));

    EXPECT_TRUE(CExternalBrowser::ViewURLInBrowser("mailto:help@example.com"));
    EXPECT_EQ(CExternalBrowser::m_nWebPageNumber, before + 2);
    EXPECT_EQ(Recorded("open"), (std::vector<std::string>{"mailto:help@example.com"}));
}

TEST_F(ExternalBrowserTest, DataFilesOpenAsTheyAre) {
    const int before = CExternalBrowser::m_nWebPageNumber;
    EXPECT_TRUE(CExternalBrowser::ViewDataInBrowser("<html>Hi</html>", ".htm"));
    const std::string file = JobFile(before + 1, ".htm");
    EXPECT_EQ(Read(file), "<html>Hi</html>");
    EXPECT_EQ(Recorded("open"), (std::vector<std::string>{std::filesystem::canonical(file).string()}));
    // An extension without a dot is appended as it is.
    CExternalBrowser::ViewDataInBrowser("x", "txt");
    EXPECT_TRUE(std::filesystem::exists(Path("tmp/_JOB" + std::to_string(before + 2) + "txt")));
    Recorded("open");
}

TEST_F(ExternalBrowserTest, OnlyWebMailAndOwnFilesAreOpened) {
    struct Case {
        std::string address;
        bool opened;
    } cases[] = {
        {"HTTP://EXAMPLE.COM/", true},
        {"", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"file:///etc/passwd", false},
        {"/etc/passwd", false},
        {"http://example.com/\rfile:///etc/passwd", false},
        {"file://" + std::string(CKvAppTool::GetAppDir()) + "help.htm", true},
        {std::string(CKvAppTool::GetAppDir()) + "..\\..\\etc\\passwd", false},
    };
    for (const Case& c : cases) {
        const int before = CExternalBrowser::m_nWebPageNumber;
        EXPECT_EQ(CExternalBrowser::ViewURLInBrowser(c.address.c_str()), c.opened) << c.address;
        // The shortcut file is written either way.
        EXPECT_TRUE(std::filesystem::exists(JobFile(before + 1, ".URL"))) << c.address;
        if (c.opened) {
            EXPECT_EQ(Recorded("open"), (std::vector<std::string>{c.address})) << c.address;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(Path("open.out")));
}

TEST_F(ExternalBrowserTest, AFileThatCannotBeWrittenRaisesTheFileException) {
    SetEnv("TMPDIR", Path("missing/folder").c_str());
    bool raised = false;
    try {
        CExternalBrowser::ViewURLInBrowser("https://example.com/");
    } catch (CFileException* e) {
        raised = true;
        e->Delete();
    }
    EXPECT_TRUE(raised);
}

}  // namespace
