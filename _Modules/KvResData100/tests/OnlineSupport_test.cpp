// The support page's address, the switched-off log file, finding the
// installation disc through its package, and the library's module entry.
#include "ResEnvTestSupport.h"

#include <CDNotFoundDlg.h>
#include <KvResData100.h>
#include <LogFile.h>
#include <MsiInterface.h>
#include <OnlineSupport.h>
#include <RegistryUtil2.h>
#include <Variant.h>
#include <resource.h>

#include <afxcoll.h>
#include <afxwin.h>
#include <platform/testing.h>
#include <platform/text.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using resenv_test::ResEnvTest;

class OnlineSupportTest : public ResEnvTest {
protected:
    void SetUp() override {
        ResEnvTest::SetUp();
        SetEnv("CVDESK_OPEN_COMMAND", Recorder("open").c_str());
    }
    std::string Support() {
        return std::string(CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramSupportURL));
    }
};

TEST_F(OnlineSupportTest, OpensTheSupportPageWithEncodedPairs) {
    CStringArray pairs;
    for (const char* text : {"n1", "v1", "n2", "v 2&admin=1"}) pairs.Add(text);
    COnlineSupport::OnHelpSupport("resume editor", &pairs);
    EXPECT_EQ(Recorded("open"),
              std::vector<std::string>{Support() + "&context=resume+editor&n1=v1&n2=v+2%26admin%3d1"});

    COnlineSupport::OnHelpSupport("42");
    EXPECT_EQ(Recorded("open"), std::vector<std::string>{Support() + "&context=42"});

    // A last name without a value is left out.
    CStringArray odd;
    for (const char* text : {"a", "b", "c"}) odd.Add(text);
    COnlineSupport::OnHelpSupport("x", &odd);
    EXPECT_EQ(Recorded("open"), std::vector<std::string>{Support() + "&context=x&a=b"});
}

TEST_F(OnlineSupportTest, LogFileIsSwitchedOff) {
    const std::string path = platform::HostPath(std::string(CLogFile::GetFilePath()));
    EXPECT_EQ(std::string(CLogFile::GetFilePath()),
              std::string(CVariant::CompleteFilePath("logfile.txt", CVariant::fileUserData, FALSE)));
    std::ofstream(path) << "left by an earlier run";
    CLogFile& log = CLogFile::Get();
    EXPECT_FALSE(std::filesystem::exists(path));  // removed at start-up
    log.Out(__FILE__, __LINE__, "value %d", 7);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(KvResData100Module, InstanceHandleAndResourceChain) {
    const HINSTANCE module = CKvResData100::GetInstanceHandle();
    ASSERT_NE(module, nullptr);
    char path[MAX_PATH] = "";
    ASSERT_GT(GetModuleFileNameA(module, path, MAX_PATH), 0u);
    EXPECT_NE(std::string(path).find("KvResData100"), std::string::npos) << path;
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(IDD_ENV_CD_NOT_FOUND), RT_DIALOG), nullptr);
    // The library's strings are found from the program through the chain.
    CString text;
    EXPECT_TRUE(text.LoadString(IDS_ENV_RESOURCES_LABELS));
    EXPECT_EQ(std::string(text), "&Resources\n&Job Resources");
}

// Answers the disc dialog each time it shows: a location typed into its
// edit and OK, or Cancel for nullopt.  What the edit showed is recorded.
class DiscDialogScript {
public:
    explicit DiscDialogScript(std::vector<std::optional<std::string>> answers) {
        answers_.assign(answers.begin(), answers.end());
        shown_.clear();
        handled_ = nullptr;
        timer_ = ::SetTimer(nullptr, 0, 10, &DiscDialogScript::Tick);
    }
    ~DiscDialogScript() {
        ::KillTimer(nullptr, timer_);
        picture_.clear();
    }
    // The dialog is saved as a picture when it first shows.
    void SavePicture(const std::string& path) { picture_ = path; }
    const std::vector<std::string>& Shown() const { return shown_; }
    size_t Left() const { return answers_.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (handled_ && ::IsWindow(handled_)) return;  // still closing
        HWND dialog = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND w, LPARAM found) -> BOOL {
                if (!::IsWindowVisible(w) || !::GetDlgItem(w, IDC_ENV_CD_LOCATION)) return TRUE;
                *reinterpret_cast<HWND*>(found) = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&dialog));
        if (!dialog) return;
        handled_ = dialog;
        if (!picture_.empty()) {
            platform::testing::PumpUntilIdle();
            platform::testing::SaveWindowPng(dialog, picture_);
            picture_.clear();
        }
        char text[MAX_PATH] = "";
        ::GetDlgItemTextA(dialog, IDC_ENV_CD_LOCATION, text, MAX_PATH);
        shown_.push_back(text);
        std::optional<std::string> answer;
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        }
        if (answer) ::SetDlgItemTextA(dialog, IDC_ENV_CD_LOCATION, answer->c_str());
        ::PostMessageA(dialog, WM_COMMAND, answer ? IDOK : IDCANCEL, 0);
    }

    static inline std::deque<std::optional<std::string>> answers_;
    static inline std::vector<std::string> shown_;
    static inline HWND handled_ = nullptr;
    static inline std::string picture_;
    UINT_PTR timer_ = 0;
};

class DiscLocatorTest : public ResEnvTest {
protected:
    void SetUp() override {
        ResEnvTest::SetUp();
        Write("disc/setup/product.msi", "ProductCode={D15C-0001}\nProductName=Disc\n");
        signature.packagePath = "\\setup\\product.msi";
        signature.productCode = "{d15c-0001}";
    }
    std::string Stored() { return std::string(app.GetProfileString("options", "CDDrive", "")); }
    CCDNotFoundDlg::CD_SIGNATURE signature;
};

TEST_F(DiscLocatorTest, AsksUntilTheEnteredLocationHoldsThePackage) {
    {
        DiscDialogScript script({Path("nowhere"), Path("disc") + "\\\\"});
        script.SavePicture(KVRESDATA100_PICTURES "/cd_not_found.png");
        EXPECT_EQ(std::string(CCDNotFoundDlg::GetCDROMLocation(signature)), Path("disc"));
        EXPECT_EQ(script.Shown(), (std::vector<std::string>{"", Path("nowhere")}));
    }
    EXPECT_EQ(Stored(), Path("disc"));  // remembered

    // The remembered location is checked first and needs no question.
    {
        DiscDialogScript script({});
        EXPECT_EQ(std::string(CCDNotFoundDlg::GetCDROMLocation(signature)), Path("disc"));
        EXPECT_TRUE(script.Shown().empty());
    }
}

TEST_F(DiscLocatorTest, CancelGivesNothingAndKeepsTheStoredLocation) {
    app.WriteProfileString("options", "CDDrive", Path("old").c_str());
    DiscDialogScript script({std::nullopt});
    EXPECT_EQ(std::string(CCDNotFoundDlg::GetCDROMLocation(signature)), "");
    EXPECT_EQ(script.Shown(), std::vector<std::string>{Path("old")});
    EXPECT_EQ(Stored(), Path("old"));
}

TEST_F(DiscLocatorTest, PackageOfAnotherProductDoesNotMatch) {
    signature.productCode = "{OTHER}";
    DiscDialogScript script({Path("disc"), std::nullopt});
    EXPECT_EQ(std::string(CCDNotFoundDlg::GetCDROMLocation(signature)), "");
    EXPECT_EQ(script.Shown().size(), 2u);
}

TEST_F(DiscLocatorTest, SingleLetterIsADrive) {
    // The file system's root is drive C:, so a package below the root is
    // found on the drive by its absolute path.
    signature.packagePath = (Path("disc") + "/setup/product.msi").c_str();
    DiscDialogScript script({"c"});
    EXPECT_EQ(std::string(CCDNotFoundDlg::GetCDROMLocation(signature)), "c:");
    EXPECT_EQ(Stored(), "c:");
}

}  // namespace
