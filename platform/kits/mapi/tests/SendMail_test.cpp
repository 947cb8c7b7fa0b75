#include <mapi.h>

#include <platform/test_folder.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SendMailTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        fs::create_directories(Path("mail"));
        fs::create_directories(Path("bin"));
        SetEnv("CVDESK_MAIL_DIR", Path("mail").c_str());
        platform::testing::ClearMailAnswer();
        SetEnv("CVDESK_WINDOWS_DIR", Path("windows").c_str());
        SetEnv("PATH", Path("bin").c_str());
    }
    void TearDown() override {
        platform::testing::ClearMailAnswer();
        TestFolder::TearDown();
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(Path("mail"))) files.push_back(e.path().string());
        return files;
    }
};

MapiRecipDesc Recipient(ULONG kind, const char* name, const char* address) {
    MapiRecipDesc r{};
    r.ulRecipClass = kind;
    r.lpszName = const_cast<LPSTR>(name);
    r.lpszAddress = const_cast<LPSTR>(address);
    return r;
}

TEST_F(SendMailTest, RefusesWhatCannotBeSent) {
    Write("a.txt", "a");
    MapiRecipDesc bad = Recipient(MAPI_ORIG, "x", "SMTP:x@example.com");
    MapiRecipDesc nameless = Recipient(MAPI_TO, "Nobody", nullptr);
    MapiRecipDesc option = Recipient(MAPI_TO, nullptr, "--attach");
    MapiFileDesc missing{};
    missing.lpszPathName = const_cast<LPSTR>("/no/such/file");
    MapiFileDesc folder{};
    const std::string folderPath = Path("mail");
    folder.lpszPathName = const_cast<LPSTR>(folderPath.c_str());

    struct Case {
        MapiMessage message;
        FLAGS flags;
        ULONG result;
    } cases[] = {
        {{0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 1, &bad, 0, nullptr}, MAPI_DIALOG,
         MAPI_E_BAD_RECIPTYPE},
        {{0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 1, &nameless, 0, nullptr}, MAPI_DIALOG,
         MAPI_E_UNKNOWN_RECIPIENT},
        {{0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 1, &option, 0, nullptr}, MAPI_DIALOG,
         MAPI_E_UNKNOWN_RECIPIENT},
        {{0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 2, nullptr, 0, nullptr}, MAPI_DIALOG,
         MAPI_E_INVALID_RECIPS},
        {{0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr}, 0, MAPI_E_INVALID_RECIPS},
        {{0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 1, &missing}, MAPI_DIALOG,
         MAPI_E_ATTACHMENT_NOT_FOUND},
        {{0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 1, &folder}, MAPI_DIALOG,
         MAPI_E_ATTACHMENT_NOT_FOUND},
        {{0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 1, nullptr}, MAPI_DIALOG,
         MAPI_E_ATTACHMENT_NOT_FOUND},
    };
    int row = 0;
    for (Case& c : cases) EXPECT_EQ(MAPISendMail(0, 0, &c.message, c.flags, 0), c.result) << "row " << row++;
    EXPECT_EQ(MAPISendMail(0, 0, nullptr, MAPI_DIALOG, 0), static_cast<ULONG>(MAPI_E_FAILURE));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SendMailTest, WritesAStandardMessage) {
    Write("cv.bin", "abc");
    MapiRecipDesc recipients[] = {Recipient(MAPI_TO, "Hiring \"Team\"", "SMTP:jobs@example.com"),
                                  Recipient(MAPI_CC, nullptr, "cc@example.com"),
                                  Recipient(MAPI_BCC, "J\xFCrgen", "j@example.com")};
    const std::string path = Path("cv.bin");
    MapiFileDesc file{};
    file.nPosition = static_cast<ULONG>(-1);
    file.lpszPathName = const_cast<LPSTR>(path.c_str());
    file.lpszFileName = const_cast<LPSTR>("..\\My CV.pdf");
    MapiMessage m{};
    m.lpszSubject = const_cast<LPSTR>("Application\r\nBcc: evil@example.com \x80");
    m.lpszNoteText = const_cast<LPSTR>("Hello=there\nline two");
    m.nRecipCount = 3;
    m.lpRecips = recipients;
    m.nFileCount = 1;
    m.lpFiles = &file;
    ASSERT_EQ(MAPISendMail(0, 0, &m, 0, 0), static_cast<ULONG>(SUCCESS_SUCCESS));
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    const std::string text = Read(sent[0]);
    EXPECT_NE(text.find("To: \"Hiring \\\"Team\\\"\" <jobs@example.com>\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Cc: cc@example.com\r\n"), std::string::npos);
    EXPECT_NE(text.find("Bcc: =?utf-8?B?SsO8cmdlbg==?= <j@example.com>\r\n"), std::string::npos);
    // The subject stays one header line.
    EXPECT_EQ(text.find("\r\nBcc: evil"), std::string::npos);
    EXPECT_NE(text.find("Subject: =?utf-8?B?"), std::string::npos);
    EXPECT_NE(text.find("X-Unsent: 1\r\n"), std::string::npos);
    EXPECT_NE(text.find("Hello=3Dthere\r\nline two"), std::string::npos);
    EXPECT_NE(text.find("Content-Disposition: attachment; filename=\"My CV.pdf\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("Content-Type: application/pdf;"), std::string::npos);
    EXPECT_NE(text.find("\r\n\r\nYWJj\r\n"), std::string::npos);  // "abc" in base64
}

TEST_F(SendMailTest, TheUserAnswersInTheComposeWindow) {
    MapiMessage m{};
    platform::testing::SetMailAnswer(MAPI_USER_ABORT);
    EXPECT_EQ(MAPISendMail(0, 0, &m, MAPI_DIALOG, 0), static_cast<ULONG>(MAPI_USER_ABORT));
    platform::testing::SetMailAnswer(MAPI_E_TEXT_TOO_LARGE);
    EXPECT_EQ(MAPISendMail(0, 0, &m, MAPI_DIALOG, 0), static_cast<ULONG>(MAPI_E_TEXT_TOO_LARGE));
    EXPECT_TRUE(Sent().empty());
    // Cleared, the message is sent; the environment scripts nothing.
    platform::testing::ClearMailAnswer();
    SetEnv("CVDESK_MAIL_ANSWER", "cancel");
    EXPECT_EQ(MAPISendMail(0, 0, &m, MAPI_DIALOG, 0), static_cast<ULONG>(SUCCESS_SUCCESS));
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(SendMailTest, TheDesktopMailProgramGetsTheMessageAsArguments) {
    SetEnv("CVDESK_MAIL_DIR", nullptr);
    const std::string out = Path("args.out");
    Write("bin/xdg-email", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out +
                               "'\nexit ${MAIL_EXIT:-0}\n");
    chmod(Path("bin/xdg-email").c_str(), 0755);
    Write("report.tmp", "r");
    const std::string path = Path("report.tmp");
    MapiFileDesc file{};
    file.lpszPathName = const_cast<LPSTR>(path.c_str());
    file.lpszFileName = const_cast<LPSTR>("report.tmp");
    MapiRecipDesc to = Recipient(MAPI_TO, nullptr, "a@example.com");
    MapiMessage m{};
    m.lpszSubject = const_cast<LPSTR>("$(touch pwned)");
    m.lpszNoteText = const_cast<LPSTR>("body; `id`");
    m.nRecipCount = 1;
    m.lpRecips = &to;
    m.nFileCount = 1;
    m.lpFiles = &file;
    ASSERT_EQ(MAPISendMail(0, 0, &m, MAPI_DIALOG, 0), static_cast<ULONG>(SUCCESS_SUCCESS));
    EXPECT_EQ(Read(out), "--utf8\n--subject\n$(touch pwned)\n--body\nbody; `id`\n--attach\n" + path + "\na@example.com\n");
    EXPECT_FALSE(fs::exists(Path("pwned")));

    SetEnv("MAIL_EXIT", "2");
    EXPECT_EQ(MAPISendMail(0, 0, &m, MAPI_DIALOG, 0), static_cast<ULONG>(MAPI_E_ATTACHMENT_NOT_FOUND));
    SetEnv("MAIL_EXIT", "3");
    EXPECT_EQ(MAPISendMail(0, 0, &m, MAPI_DIALOG, 0), static_cast<ULONG>(MAPI_E_FAILURE));
}

TEST_F(SendMailTest, TheLibraryIsThereWhileAMailProgramIs) {
    char found[MAX_PATH];
    // A mail folder counts as a mail program.
    HMODULE mapi = LoadLibraryA("MAPI32.DLL");
    ASSERT_NE(mapi, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(mapi, "MAPISendMail")), reinterpret_cast<void*>(&MAPISendMail));
    FreeLibrary(mapi);
    EXPECT_NE(SearchPathA(nullptr, "mapi32.dll", nullptr, MAX_PATH, found, nullptr), 0u);
    EXPECT_EQ(GetProfileIntA("Mail", "MAPI", 0), 1u);

    SetEnv("CVDESK_MAIL_DIR", nullptr);
    EXPECT_EQ(LoadLibraryA("MAPI32.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(SearchPathA(nullptr, "MAPI32.DLL", nullptr, MAX_PATH, found, nullptr), 0u);
    EXPECT_EQ(GetProfileIntA("Mail", "MAPI", 0), 0u);

    // The desktop's mail program counts as well.
    Write("bin/xdg-email", "#!/bin/sh\nexit 0\n");
    chmod(Path("bin/xdg-email").c_str(), 0755);
    EXPECT_EQ(GetProfileIntA("Mail", "MAPI", 0), 1u);
}

TEST(ErrorMode, KeepsAndAnswersTheMode) {
    const UINT old = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    EXPECT_EQ(GetErrorMode(), static_cast<UINT>(SEM_NOOPENFILEERRORBOX));
    EXPECT_EQ(SetErrorMode(old), static_cast<UINT>(SEM_NOOPENFILEERRORBOX));
}

}  // namespace
