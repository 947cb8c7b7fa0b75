#include "KvMailApiSend.h"

#include <mapi.h>
#include <platform/test_folder.h>
#include <platform/testing.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// What a MIME parser reads from a message file: its body and, for each
// attachment, its name and bytes.
struct Parsed {
    std::string subject;
    std::string body;
    std::vector<std::pair<std::string, std::string>> attachments;
};

// Python's email package reads the message back: one line for the body
// and one per attachment, the texts in hexadecimal.
const char kParser[] = R"(import email, email.policy, sys
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
body = m.get_body(preferencelist=('plain',))
print('BODY', body.get_content().encode('utf-8').hex())
for part in m.iter_attachments():
    print('FILE', part.get_filename().encode('utf-8').hex(), part.get_content().hex())
)";

std::string FromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

class MailTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        fs::create_directories(Path("mail"));
        SetEnv("CVDESK_MAIL_DIR", Path("mail").c_str());
        platform::testing::ClearMailAnswer();
        SetEnv("CVDESK_WINDOWS_DIR", Path("windows").c_str());
        platform::testing::ClearRecordedMessageBoxes();
        parent_.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr);
    }
    void TearDown() override {
        // The warnings a test left unread are not the next test's.
        platform::testing::ClearRecordedMessageBoxes();
        platform::testing::ClearMailAnswer();
        parent_.DestroyWindow();
        TestFolder::TearDown();
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& box : platform::testing::RecordedMessageBoxes()) {
            EXPECT_TRUE(box.type & MB_ICONWARNING);
            texts.push_back(box.text);
        }
        return texts;
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(Path("mail"))) files.push_back(entry.path().string());
        return files;
    }
    Parsed Parse(const std::string& file) const {
        Write("parse.py", kParser);
        Parsed parsed;
        std::string command = "python3 '" + Path("parse.py") + "' '" + file + "'";
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        if (!pipe) return parsed;
        char line[65536];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n') text.pop_back();
            if (text.rfind("BODY ", 0) == 0) parsed.body = FromHex(text.substr(5));
            if (text.rfind("FILE ", 0) == 0) {
                size_t space = text.find(' ', 5);
                parsed.attachments.emplace_back(FromHex(text.substr(5, space - 5)), FromHex(text.substr(space + 1)));
            }
        }
        EXPECT_EQ(pclose(pipe), 0);
        return parsed;
    }
    static bool HavePython() { return std::system("python3 -c 'import email.policy' >/dev/null 2>&1") == 0; }

    CWnd parent_;
};

TEST_F(MailTest, AttachmentsArriveUnderTheirNamesAndTheFilesGo) {
    if (!HavePython()) GTEST_SKIP() << "python3 is needed to read the message back";
    Write("out/cv1.tmp", "%PDF-1.4 first");
    Write("out/cv2.tmp", std::string("binary\0\x01\xff bytes", 16));
    Write("out/letter.rtf", "{\\rtf1 letter}");
    CString paths[] = {Path("out/cv1.tmp").c_str(), Path("out/cv2.tmp").c_str()};
    CString names[] = {"My Resume.pdf", "R\xE9sum\xE9.doc"};
    CStringArray extra;
    extra.Add(Path("out/letter.rtf").c_str());

    CKvMailApiSend sender(3);
    ASSERT_TRUE(CKvMailApiSend::IsMapiAvailable(FALSE));
    EXPECT_TRUE(sender.SendAsAttachment(&parent_, paths, names, &extra, TRUE));
    EXPECT_TRUE(Messages().empty());

    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(sent[0].size() - 4), ".eml");
    const Parsed parsed = Parse(sent[0]);
    EXPECT_EQ(parsed.attachments, (std::vector<std::pair<std::string, std::string>>{
                                      {"My Resume.pdf", "%PDF-1.4 first"},
                                      {"R\xC3\xA9sum\xC3\xA9.doc", std::string("binary\0\x01\xff bytes", 16)},
                                      {"letter.rtf", "{\\rtf1 letter}"}}));
    for (const char* f : {"out/cv1.tmp", "out/cv2.tmp", "out/letter.rtf"}) EXPECT_FALSE(fs::exists(Path(f))) << f;

    // The parent is back to normal.
    EXPECT_TRUE(parent_.IsWindowEnabled());
    EXPECT_EQ(GetPropA(parent_.m_hWnd, "StayDisabled"), nullptr);
    EXPECT_NE(GetCapture(), parent_.m_hWnd);
}

TEST_F(MailTest, BodyTextIsTheMessage) {
    if (!HavePython()) GTEST_SKIP() << "python3 is needed to read the message back";
    CKvMailApiSend sender(0);
    char text[] = "Dear Sir,\r\nplease find my r\xE9sum\xE9 below.\r\n-- \r\nA. Sender";
    EXPECT_TRUE(sender.SendAsBodyText(&parent_, text));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    const Parsed parsed = Parse(sent[0]);
    EXPECT_EQ(parsed.body, "Dear Sir,\nplease find my r\xC3\xA9sum\xC3\xA9 below.\n-- \nA. Sender\n");
    EXPECT_TRUE(parsed.attachments.empty());
}

TEST_F(MailTest, ACancelledComposeWindowStillCountsAsSent) {
    Write("out/a.tmp", "a");
    platform::testing::SetMailAnswer(MAPI_USER_ABORT);
    CString path = Path("out/a.tmp").c_str(), name = "a.pdf";
    CKvMailApiSend sender(1);
    EXPECT_TRUE(sender.SendAsAttachment(&parent_, &path, &name, nullptr, TRUE));
    EXPECT_FALSE(fs::exists(Path("out/a.tmp")));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(MailTest, ErrorsShowTheirWarningAndKeepTheFiles) {
    Write("out/a.tmp", "a");
    CString path = Path("out/a.tmp").c_str(), name = "a.pdf";
    const std::map<ULONG, std::string> cases = {
        {MAPI_E_TOO_MANY_FILES, "There were too many file attachments. Message was not sent."},
        {MAPI_E_DISK_FULL, "An error occurred  while trying to send. Message was not sent."},
        {21, "An error occurred  while trying to send. Message was not sent."},
        {MAPI_E_LOGON_FAILURE, "There was no default logon, and the user failed to log on successfully when the logon dialog box was "
              "displayed. Message was not sent."},
    };
    for (const auto& [answer, text] : cases) {
        platform::testing::SetMailAnswer(answer);
        platform::testing::ClearRecordedMessageBoxes();
        CKvMailApiSend sender(1);
        EXPECT_FALSE(sender.SendAsAttachment(&parent_, &path, &name, nullptr, TRUE)) << answer;
        EXPECT_EQ(Messages(), std::vector<std::string>{text}) << answer;
        EXPECT_TRUE(fs::exists(Path("out/a.tmp")));
    }
    // A file that is not there is found missing before anything is sent.
    platform::testing::ClearMailAnswer();
    platform::testing::ClearRecordedMessageBoxes();
    CString missing = Path("out/none.tmp").c_str();
    CKvMailApiSend sender(1);
    EXPECT_FALSE(sender.SendAsAttachment(&parent_, &missing, &name, nullptr, FALSE));
    EXPECT_EQ(Messages(), std::vector<std::string>{"The specified attachment was not found. Message was not sent."});
    EXPECT_TRUE(Sent().empty());
    // More extra files than the count is refused.
    CStringArray extra;
    extra.Add(path);
    extra.Add(path);
    EXPECT_FALSE(sender.SendAsAttachment(&parent_, nullptr, nullptr, &extra, TRUE));
    EXPECT_TRUE(fs::exists(Path("out/a.tmp")));
}

TEST_F(MailTest, WithoutAMailProgramEveryStepWarns) {
    SetEnv("CVDESK_MAIL_DIR", nullptr);
    fs::create_directories(Path("bin"));
    SetEnv("PATH", Path("bin").c_str());  // no xdg-email

    EXPECT_FALSE(CKvMailApiSend::IsMapiAvailable(FALSE));
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(CKvMailApiSend::IsMapiAvailable(TRUE));
    const std::string notAvailable =
        "This feature requires a MAPI-compliant e-mail program.  Please re-install your e-mail client and try again.";
    EXPECT_EQ(Messages(), std::vector<std::string>{notAvailable});

    platform::testing::ClearRecordedMessageBoxes();
    CKvMailApiSend sender(0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Failed to load the MAPI DLL. This feature requires a "
                                                   "MAPI-compliant e-mail program.  Please re-install your e-mail "
                                                   "client and try again."});
    platform::testing::ClearRecordedMessageBoxes();
    char text[] = "x";
    EXPECT_FALSE(sender.SendAsBodyText(&parent_, text));
    EXPECT_EQ(Messages(), std::vector<std::string>{notAvailable});
}

TEST_F(MailTest, TheUsersOwnProfileSwitchTurnsMailOff) {
    WriteProfileStringA("Mail", "MAPI", "0");
    EXPECT_FALSE(CKvMailApiSend::IsMapiAvailable(FALSE));
    WriteProfileStringA("Mail", "MAPI", "1");
    EXPECT_TRUE(CKvMailApiSend::IsMapiAvailable(FALSE));
}

}  // namespace
