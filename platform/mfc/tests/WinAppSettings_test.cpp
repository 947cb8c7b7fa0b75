// The application's settings (registry and .INI file), the recent-file
// list and its menu, the command line, and the registration of file types.
#include <afxwin.h>
#include <afxadv.h>
#include <platform/registry_testing.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DocViewResources.h"

namespace {

class CSettingsApp : public CWinApp {
public:
    CSettingsApp() : CWinApp("Job Desk") {}
};

class WinAppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("winapp-" + std::to_string(::GetCurrentProcessId()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "registry");
        std::filesystem::create_directories(folder / "windows");
        for (int i = 0; i < 2; ++i) {
            const char* value = std::getenv(kFolderVariables[i]);
            saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        setenv("CVDESK_REGISTRY_DIR", (folder / "registry").c_str(), 1);
        setenv("CVDESK_WINDOWS_DIR", (folder / "windows").c_str(), 1);
        PlatformRegistryReset();
        ASSERT_TRUE(AfxWinInit(::GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL));
    }
    void TearDown() override {
        // The folders the process had before: the tests after this one
        // keep using the registry they were given, not this test's folder.
        PlatformRegistryReset();
        for (int i = 0; i < 2; ++i) {
            if (saved[i]) setenv(kFolderVariables[i], saved[i]->c_str(), 1);
            else unsetenv(kFolderVariables[i]);
        }
        std::filesystem::remove_all(folder);
    }
    static constexpr const char* kFolderVariables[2] = {"CVDESK_REGISTRY_DIR", "CVDESK_WINDOWS_DIR"};
    CSettingsApp app;
    std::filesystem::path folder;
    std::optional<std::string> saved[2];
};

TEST_F(WinAppSettingsTest, SettingsRoundTripInTheRegistryAndInTheIniFile) {
    for (bool registry : {false, true}) {
        SCOPED_TRACE(registry ? "registry" : ".INI file");
        if (registry) app.SetRegistryKey("Test Company");
        EXPECT_EQ(app.GetProfileInt("Window", "Width", 640), 640u) << "absent: the default";
        EXPECT_STREQ(app.GetProfileString("Window", "Title", "none"), "none");
        EXPECT_TRUE(app.WriteProfileInt("Window", "Width", 1024));
        EXPECT_TRUE(app.WriteProfileInt("Window", "Left", -20));
        EXPECT_TRUE(app.WriteProfileString("Window", "Title", "My Resume"));
        BYTE bytes[] = {0x00, 0x7F, 0xFF, 0x10};
        EXPECT_TRUE(app.WriteProfileBinary("Window", "Place", bytes, sizeof bytes));
        EXPECT_EQ(app.GetProfileInt("Window", "Width", 0), 1024u);
        EXPECT_EQ(static_cast<int>(app.GetProfileInt("Window", "Left", 0)), -20);
        EXPECT_STREQ(app.GetProfileString("Window", "Title"), "My Resume");
        LPBYTE data = nullptr;
        UINT size = 0;
        ASSERT_TRUE(app.GetProfileBinary("Window", "Place", &data, &size));
        ASSERT_EQ(size, sizeof bytes);
        EXPECT_EQ(std::vector<BYTE>(data, data + size), std::vector<BYTE>(bytes, bytes + sizeof bytes));
        delete[] data;
        // A NULL value removes the entry, a NULL entry the section.
        EXPECT_TRUE(app.WriteProfileString("Window", "Title", nullptr));
        EXPECT_STREQ(app.GetProfileString("Window", "Title", "gone"), "gone");
        EXPECT_TRUE(app.WriteProfileString("Window", nullptr, nullptr));
        EXPECT_EQ(app.GetProfileInt("Window", "Width", 5), 5u);
    }
    // The registry keeps them under the company and the application.
    EXPECT_STREQ(app.m_pszRegistryKey, "Test Company");
    EXPECT_STREQ(app.m_pszProfileName, "Job Desk");
    HKEY key = nullptr;
    app.WriteProfileInt("Section", "Value", 3);
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test Company\\Job Desk\\Section", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
}

TEST_F(WinAppSettingsTest, BinarySettingsThatAreNotOursAreRefused) {
    // In the .INI file a binary value is letters 'A'..'P'.
    app.WriteProfileString("Window", "Place", "ZZ");
    LPBYTE data = nullptr;
    UINT size = 0;
    EXPECT_FALSE(app.GetProfileBinary("Window", "Place", &data, &size));
    EXPECT_EQ(data, nullptr);
    app.WriteProfileString("Window", "Place", "ABC");
    EXPECT_FALSE(app.GetProfileBinary("Window", "Place", &data, &size)) << "an odd number of letters";
}

TEST_F(WinAppSettingsTest, TheRecentFileListKeepsTheLatestFirstAndShowsThemInTheMenu) {
    app.SetRegistryKey("Test Company");
    app.LoadStdProfileSettings(3);
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    CRecentFileList& list = *app.m_pRecentFileList;
    for (const char* f : {"/docs/a.rtf", "/docs/b.rtf", "/docs/c.rtf", "/docs/a.rtf", "/docs/d & e.rtf"})
        app.AddToRecentFileList(f);
    EXPECT_STREQ(list[0], "/docs/d & e.rtf");
    EXPECT_STREQ(list[1], "/docs/a.rtf") << "a file opened again moves up";
    EXPECT_STREQ(list[2], "/docs/c.rtf");
    EXPECT_EQ(list.GetSize(), 3) << "b fell off the end";

    // The menu: "&1 name" items in place of the placeholder.
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, ID_FILE_OPEN, "&Open");
    menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_APP_EXIT, "E&xit");
    CCmdUI state;
    state.m_pMenu = &menu;
    state.m_nIndex = 1;
    state.m_nID = ID_FILE_MRU_FILE1;
    state.m_nIndexMax = menu.GetMenuItemCount();
    ::SetCurrentDirectoryA("/tmp");
    list.UpdateMenu(&state);
    ASSERT_EQ(menu.GetMenuItemCount(), 6u);
    CString text;
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&1 /docs/d && e.rtf") << "'&' is shown, not a mnemonic";
    menu.GetMenuString(3, text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&3 /docs/c.rtf");
    EXPECT_EQ(menu.GetMenuItemID(2), ID_FILE_MRU_FILE1 + 1);

    // Written to the profile and read back by the next run.
    app.SaveStdProfileSettings();
    EXPECT_STREQ(app.GetProfileString("Recent File List", "File1"), "/docs/d & e.rtf");
    app.LoadStdProfileSettings(3);
    EXPECT_STREQ((*app.m_pRecentFileList)[2], "/docs/c.rtf");

    // An empty list greys the placeholder.
    CRecentFileList empty(0, "Empty", "File%d", 4);
    CMenu menu2;
    menu2.CreatePopupMenu();
    menu2.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    CCmdUI state2;
    state2.m_pMenu = &menu2;
    state2.m_nID = ID_FILE_MRU_FILE1;
    state2.m_nIndexMax = 1;
    empty.UpdateMenu(&state2);
    EXPECT_TRUE(menu2.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);
}

TEST_F(WinAppSettingsTest, TheCommandLineNamesWhatToDo) {
    struct Case {
        const char* line;
        int command;
        const char* file;
        const char* printer;
        BOOL embedded;
        BOOL splash;
    };
    const Case cases[] = {
        {"", CCommandLineInfo::FileNew, "", "", FALSE, TRUE},
        {"letter.rtf", CCommandLineInfo::FileOpen, "letter.rtf", "", FALSE, TRUE},
        {"\"/home/me/My Letters/cover letter.rtf\"", CCommandLineInfo::FileOpen,
         "/home/me/My Letters/cover letter.rtf", "", FALSE, TRUE},
        {"/p letter.rtf", CCommandLineInfo::FilePrint, "letter.rtf", "", FALSE, TRUE},
        {"-pt letter.rtf \"Office Printer\" driver port", CCommandLineInfo::FilePrintTo, "letter.rtf",
         "Office Printer", FALSE, TRUE},
        {"/Embedding", CCommandLineInfo::FileNew, "", "", TRUE, FALSE},
        {"/Register", CCommandLineInfo::AppRegister, "", "", FALSE, TRUE},
        {"/Unregserver", CCommandLineInfo::AppUnregister, "", "", FALSE, TRUE},
        {"/dde", CCommandLineInfo::FileDDE, "", "", FALSE, TRUE},
        {"/home/me/letter.rtf", CCommandLineInfo::FileOpen, "/home/me/letter.rtf", "", FALSE, TRUE},  // a path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        app.m_lpCmdLine = const_cast<LPSTR>(c.line);
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(static_cast<int>(info.m_nShellCommand), c.command);
        EXPECT_STREQ(info.m_strFileName, c.file);
        EXPECT_STREQ(info.m_strPrinterName, c.printer);
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
        EXPECT_EQ(info.m_bShowSplash, c.splash);
    }
}

class CTypeDoc : public CDocument {
    DECLARE_DYNCREATE(CTypeDoc)
};
IMPLEMENT_DYNCREATE(CTypeDoc, CDocument)

TEST_F(WinAppSettingsTest, FileTypesAreRegisteredAndUnregistered) {
    app.AddDocTemplate(new CMultiDocTemplate(IDR_NOTE, RUNTIME_CLASS(CTypeDoc), RUNTIME_CLASS(CMDIChildWnd),
                                             RUNTIME_CLASS(CView)));
    app.RegisterShellFileTypes(TRUE);
    auto valueOf = [](const char* key) {
        HKEY h = nullptr;
        if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return std::string("<none>");
        char value[512] = {};
        DWORD size = sizeof value, type = 0;
        ::RegQueryValueExA(h, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(value), &size);
        ::RegCloseKey(h);
        return std::string(value);
    };
    EXPECT_EQ(valueOf(".note"), "Notes.Document");
    EXPECT_EQ(valueOf("Notes.Document"), "Note Document");
    const std::string open = valueOf("Notes.Document\\shell\\open\\command");
    EXPECT_NE(open.find("\"%1\""), std::string::npos) << open;
    EXPECT_NE(valueOf("Notes.Document\\shell\\print\\command").find("/p \"%1\""), std::string::npos);
    app.UnregisterShellFileTypes();
    EXPECT_EQ(valueOf(".note"), "<none>");
    EXPECT_EQ(valueOf("Notes.Document"), "<none>");
}

}  // namespace
