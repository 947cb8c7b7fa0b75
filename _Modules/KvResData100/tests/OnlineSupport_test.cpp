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
#include <platform/test_paths.h>
#include <platform/testing.h>
#include <platform/text.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using resenv_test::DialogScript;
using resenv_test::ResEnvTest;

class OnlineSupportTest : public ResEnvTest {
protected:
    // The command that opens an address is replaced by a recorder, so no browser starts and the
    // tests can read the address that would have been opened.
    void SetUp() override {
        ResEnvTest::SetUp();
        SetEnv("CVDESK_OPEN_COMMAND", Recorder("open").c_str());
    }
    // The beginning of each expected address comes from the same parameter the library offers, so
    // the tests hold whatever address is set there.
    std::string Support() {
        return std::string(CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramSupportURL));
    }
};

TEST_F(OnlineSupportTest, OpensTheSupportPageWithEncodedPairs) {
    CStringArray pairs;
    // Names and values alternate in one flat array. The last value holds a space, an & and an =,
    // the characters that would break the address if they were not encoded.
    for (const char* text : {"n1", "v1", "n2", "v 2&admin=1"}) pairs.Add(text);
    COnlineSupport::OnHelpSupport("resume editor", &pairs);
    // The & becomes %26 and the = becomes %3d, so "admin=1" stays part of the value of n2 and does
    // not turn into a parameter of its own.
    EXPECT_EQ(Recorded("open"),
              std::vector<std::string>{Support() + "&context=resume+editor&n1=v1&n2=v+2%26admin%3d1"});

    COnlineSupport::OnHelpSupport("42");
    // Only the new address is expected, so Recorded must give just what was opened since it was
    // last asked.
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
    // The file has to be there before Get is called, or its removal could not be seen.
    std::ofstream(path) << "left by an earlier run";
    CLogFile& log = CLogFile::Get();
    EXPECT_FALSE(std::filesystem::exists(path));  // removed at start-up
    // With the log switched off, writing a line must not create the file again.
    log.Out(__FILE__, __LINE__, "value %d", 7);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(KvResData100Module, InstanceHandleAndResourceChain) {
    const HINSTANCE module = CKvResData100::GetInstanceHandle();
    ASSERT_NE(module, nullptr);
    char path[MAX_PATH] = "";
    ASSERT_GT(GetModuleFileNameA(module, path, MAX_PATH), 0u);
    // The handle must belong to the library itself and not to the test program, or its dialogs
    // would be looked for in the wrong module.
    EXPECT_NE(std::string(path).find("KvResData100"), std::string::npos) << path;
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(IDD_ENV_CD_NOT_FOUND), RT_DIALOG), nullptr);
    // The library's strings are found from the program through the chain.
    CString text;
    EXPECT_TRUE(text.LoadString(IDS_ENV_RESOURCES_LABELS));
    EXPECT_EQ(std::string(text), "&Resources\n&Job Resources");
}

class DiscLocatorTest : public ResEnvTest {
protected:
    void SetUp() override {
        ResEnvTest::SetUp();
        // The product code is in capitals here and in small letters in the signature, so a match
        // also shows that case is ignored.
        Write("disc/setup/product.msi", "ProductCode={D15C-0001}\nProductName=Disc\n");
        signature.packagePath = "\\setup\\product.msi";
        signature.productCode = "{d15c-0001}";
    }
    std::string Stored() { return std::string(app.GetProfileString("options", "CDDrive", "")); }
    // The step also notes in `shown` the text the field held when the dialog came up, before the
    // new text is entered.
    static DialogScript::Step Answer(std::string text) {
        return resenv_test::Answer(IDC_ENV_CD_LOCATION, text, &shown);
    }
    static DialogScript::Step Cancel() { return resenv_test::Cancel(IDC_ENV_CD_LOCATION, &shown); }
    void TearDown() override {
        // `shown` is static, as the helpers that fill it are, so it outlives the test object and
        // must be emptied for the next test.
        shown.clear();
        ResEnvTest::TearDown();
    }
    CCDNotFoundDlg::CD_SIGNATURE signature;
    static inline std::vector<std::string> shown;
};

TEST_F(DiscLocatorTest, AsksUntilTheEnteredLocationHoldsThePackage) {
    {
        DialogScript script(IDC_ENV_CD_LOCATION, {[this](HWND dialog) {
                                                      platform::testing::SaveWindowPng(
                                                          dialog, platform::testing::BuildPath("KVRESDATA100_PICTURES",
                                                                                               "/cd_not_found.png"));
                                                      // The step is made and run at once, because the
                                                      // dialog has to be saved as an image before it is
                                                      // answered.
                                                      Answer(Path("nowhere"))(dialog);
                                                  },
                                                  Answer(Path("disc") + "\\\\")});
        // The second answer ends in two backslashes, which the result and the stored location no
        // longer have.
        EXPECT_EQ(std::string(CCDNotFoundDlg::GetCDROMLocation(signature)), Path("disc"));
        // The second dialog starts with the location that was just refused, so that the user can
        // correct it.
        EXPECT_EQ(shown, (std::vector<std::string>{"", Path("nowhere")}));
    }
    EXPECT_EQ(Stored(), Path("disc"));  // remembered

    // The remembered location is checked first and needs no question.
    {
        DialogScript script(IDC_ENV_CD_LOCATION, {});
        EXPECT_EQ(std::string(CCDNotFoundDlg::GetCDROMLocation(signature)), Path("disc"));
        EXPECT_EQ(script.Shown(), 0);
    }
}

TEST_F(DiscLocatorTest, CancelGivesNothingAndKeepsTheStoredLocation) {
    // No package was written below this folder, so the stored location fails its check and is
    // offered in the dialog instead.
    app.WriteProfileString("options", "CDDrive", Path("old").c_str());
    DialogScript script(IDC_ENV_CD_LOCATION, {Cancel()});
    EXPECT_EQ(std::string(CCDNotFoundDlg::GetCDROMLocation(signature)), "");
    EXPECT_EQ(shown, std::vector<std::string>{Path("old")});
    EXPECT_EQ(Stored(), Path("old"));
}

TEST_F(DiscLocatorTest, PackageOfAnotherProductDoesNotMatch) {
    signature.productCode = "{OTHER}";
    DialogScript script(IDC_ENV_CD_LOCATION, {Answer(Path("disc")), Cancel()});
    // The package is at the right place but has another product code, so the question comes again;
    // without the cancel as second step the asking would not end.
    EXPECT_EQ(std::string(CCDNotFoundDlg::GetCDROMLocation(signature)), "");
    EXPECT_EQ(script.Shown(), 2);
}

TEST_F(DiscLocatorTest, SingleLetterIsADrive) {
    // The file system's root is drive C:, so a package below the root is
    // found on the drive by its absolute path.
    signature.packagePath = (Path("disc") + "/setup/product.msi").c_str();
    DialogScript script(IDC_ENV_CD_LOCATION, {Answer("c")});
    // The colon is added to the single letter, and the drive is both returned and stored in that
    // form.
    EXPECT_EQ(std::string(CCDNotFoundDlg::GetCDROMLocation(signature)), "c:");
    EXPECT_EQ(Stored(), "c:");
}

}  // namespace
