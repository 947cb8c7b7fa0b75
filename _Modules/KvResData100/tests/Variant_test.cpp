// Feature switches of the two editions, administrator policies (the user's
// before the machine's), paths completed by file kind and the folders they
// lie in.
#include "ResEnvTestSupport.h"

#include <FileLocationsDlg.h>
#include <MsiInterface.h>
#include <Variant.h>
#include <uisupport/DisplayUtils.h>

#include <afxwin.h>
#include <shlobj.h>
#include <platform/text.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

using resenv_test::ResEnvTest;

// The switches that answer the edition alone: S standard only, R the
// reduced edition only, A always, N never.
constexpr char kEditionSwitches[] =
    // 0         1         2         3         4
    // 0123456789012345678901234567890123456789012345
    "SSAA?AAAAASAAANAA?NN?SSSSNSRANN?AAA?AAS?SSSS??";

bool Expected(char rule, bool standard) {
    switch (rule) {
        case 'S': return standard;
        case 'R': return !standard;
        case 'A': return true;
        default: return false;
    }
}

std::string Mismatches(bool standard) {
    std::string wrong;
    for (int n = 0; n < 46; ++n) {
        const char rule = kEditionSwitches[n];
        if (rule == '?') continue;
        const bool on = CVariant::IsFeatureEnabled(static_cast<CVariant::feature>(n)) != FALSE;
        if (on != Expected(rule, standard)) wrong += " " + std::to_string(n);
    }
    return wrong;
}

class FeatureTest : public ResEnvTest {};

TEST_F(FeatureTest, StandardEditionWithoutPolicies) {
    EXPECT_EQ(Mismatches(true), "");
    struct Case {
        int feature;
        bool on;
    } cases[] = {
        {4, true},   {5, true},  {20, true}, {34, true}, {39, true}, {44, true}, {45, true},
        {17, HasEnoughDisplayColors() != FALSE},
        {35, false},  // no accessibility library here
        {46, false},  {-1, false}, {1000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVariant::IsFeatureEnabled(static_cast<CVariant::feature>(c.feature)) != FALSE, c.on) << c.feature;
}

TEST_F(FeatureTest, PoliciesSwitchFeaturesOff) {
    struct Case {
        const char* policy;
        std::vector<int> off;
    } cases[] = {
        {"DisableInternetFeatures", {4, 39}}, {"DisableSendMail", {5}}, {"DisableEnvelopes", {20}},
        {"DisablePassword", {34}},            {"DisableJobApp", {44}},  {"DisableiPhone", {45}},
    };
    const std::vector<int> governed = {4, 5, 20, 34, 39, 44, 45};
    for (const Case& c : cases) {
        SetPolicy(HKEY_LOCAL_MACHINE, c.policy, "1");
        for (int n : governed) {
            const bool expectOff = std::find(c.off.begin(), c.off.end(), n) != c.off.end();
            EXPECT_EQ(CVariant::IsFeatureEnabled(static_cast<CVariant::feature>(n)) != FALSE, !expectOff)
                << c.policy << " feature " << n;
        }
        SetPolicy(HKEY_LOCAL_MACHINE, c.policy, "0");
    }
}

TEST_F(FeatureTest, MailFollowsTheInstalledMailService) {
    SetEnv("CVDESK_MAIL_DIR", Path("mail").c_str());
    std::filesystem::create_directories(Path("mail"));
    EXPECT_TRUE(CVariant::IsFeatureEnabled(CVariant::featureMAPI));
    SetEnv("CVDESK_MAIL_DIR", nullptr);
    SetEnv("PATH", Path("nothing").c_str());
    EXPECT_FALSE(CVariant::IsFeatureEnabled(CVariant::featureMAPI));
}

// The edition is fixed when the installer interface is first made, so the
// reduced edition is looked at in a process of its own.
TEST(FeatureSwitches, ReducedEdition) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string folder = "/tmp/resenv-reduced-" + std::to_string(getpid());
            setenv("CVDESK_CONFIG_PRODUCTFLAVOR", "1", 1);
            setenv("CVDESK_REGISTRY_DIR", folder.c_str(), 1);
            setenv("CVDESK_MACHINE_REGISTRY_DIR", folder.c_str(), 1);
            std::string wrong = Mismatches(false);
            // Without any policy the online features follow the edition only.
            if (CVariant::IsFeatureEnabled(CVariant::featureJobs)) wrong += " 4";
            if (!CVariant::IsFeatureEnabled(CVariant::featureResources)) wrong += " 39";
            if (CVariant::IsFeatureEnabled(CVariant::featureJobApp)) wrong += " 44";
            if (CVariant::IsFeatureEnabled(CVariant::featureUpload)) wrong += " 45";
            if (CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramResourcesLabel) != "&Job Resources")
                wrong += " label";
            std::filesystem::remove_all(folder);
            std::fprintf(stderr, "wrong:%s\n", wrong.c_str());
            std::exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "wrong:\n");
}

class PolicyTest : public ResEnvTest {};

// A policy given as text, as a number, or absent (null).
struct PolicyValue {
    const char* text;
    DWORD type;
};

TEST_F(PolicyTest, UserHiveBeforeMachineHive) {
    const DWORD one = 1;
    struct Case {
        PolicyValue user;
        PolicyValue machine;
        bool on;
        bool present;
        int value;
    } cases[] = {
        {{"1", REG_SZ}, {"0", REG_SZ}, true, true, 1},
        {{"0", REG_SZ}, {"1", REG_SZ}, false, true, 0},  // the machine key is not looked at
        {{nullptr, 0}, {"1", REG_SZ}, true, true, 1},
        {{nullptr, 0}, {nullptr, 0}, false, false, 0},
        {{"", REG_DWORD}, {nullptr, 0}, false, false, 0},  // a number counts as absent
        {{"", REG_DWORD}, {"7", REG_SZ}, true, true, 7},
        {{"abc", REG_SZ}, {"1", REG_SZ}, false, true, 0},  // present, not a number
        {{"", REG_SZ}, {"1", REG_SZ}, false, true, 0},
        {{"2", REG_EXPAND_SZ}, {nullptr, 0}, true, true, 2},
        {{"-3", REG_SZ}, {nullptr, 0}, true, true, -3},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        PlatformRegistryReset();
        std::filesystem::remove_all(Path("registry"));
        std::filesystem::remove_all(Path("machine"));
        std::filesystem::create_directories(Path("registry"));
        std::filesystem::create_directories(Path("machine"));
        PlatformRegistryReset();
        for (auto [hive, value] : {std::pair{HKEY_CURRENT_USER, c.user}, std::pair{HKEY_LOCAL_MACHINE, c.machine}}) {
            if (!value.text) continue;
            if (value.type == REG_DWORD) SetPolicy(hive, "DisablePassword", &one, sizeof one, REG_DWORD);
            else
                SetPolicy(hive, "DisablePassword", value.text, static_cast<DWORD>(std::strlen(value.text) + 1),
                          value.type);
        }
        EXPECT_EQ(CPolicyReader::IsPolicyOn(CPolicyReader::DisablePassword) != FALSE, c.on);
        int number = 99;
        EXPECT_EQ(CPolicyReader::GetPolicy(CPolicyReader::DisablePassword, &number) != FALSE, c.present);
        EXPECT_EQ(number, c.value);
    }
}

TEST_F(PolicyTest, TextValueMustEndInZero) {
    SetPolicy(HKEY_CURRENT_USER, "DefaultFolder", "ab", 2, REG_SZ);  // no terminator
    SetPolicy(HKEY_LOCAL_MACHINE, "DefaultFolder", "/srv/machine");
    CString text = "old";
    ASSERT_TRUE(CPolicyReader::GetPolicy(CPolicyReader::DefaultFolder, &text));
    EXPECT_EQ(std::string(text), "/srv/machine");
    text = "old";
    EXPECT_FALSE(CPolicyReader::GetPolicy(static_cast<CPolicyReader::NAME>(8), &text));
    EXPECT_EQ(std::string(text), "");
}

class PathTest : public ResEnvTest {
protected:
    static std::string Complete(const char* name, int type, BOOL check = FALSE) {
        return std::string(CVariant::CompleteFilePath(name, static_cast<CVariant::fileType>(type), check));
    }
    std::string UserFolder() { return Path("data") + "\\Varmel\\" + std::string(CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramProductName)); }
};

TEST_F(PathTest, CompletedByFileKind) {
    const std::string exe(CVariant::GetExeLocation());
    const std::string code(CMsiInterface::GetMsiInterface().GetProductCode());
    struct Case {
        int type;
        const char* name;
        std::string path;
    } cases[] = {
        {0, "samples.lib", exe + "\\samples.lib"},
        {1, "samples.lib", exe + "\\samples.lib"},
        {7, "samples.lib", exe + "\\samples.lib"},  // any other kind: program files
        {2, "user.dic", UserFolder() + "\\user.dic"},
        {3, "update.exe", Path("tmp/") + code + "\\Download\\update.exe"},
        {4, "scratch.tmp", Path("tmp") + "\\scratch.tmp"},
        {4, "", Path("tmp") + "\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(Complete(c.name, c.type), c.path) << c.type << " " << c.name;
    // The folders of the per-user data and of the downloads now exist.
    EXPECT_TRUE(std::filesystem::is_directory(platform::HostPath(UserFolder())));
    EXPECT_TRUE(std::filesystem::is_directory(Path("tmp/") + code + "/Download"));
    EXPECT_EQ(exe.back() == '\\' || exe.back() == '/', false);
}

TEST_F(PathTest, UserDataStaysWhereItWasKept) {
    // The program folder of the tests is writable, so it is the old place.
    const std::string exe(CVariant::GetExeLocation());
    const std::string name = "resenv-" + std::to_string(getpid()) + ".dat";
    const std::string legacy = platform::HostPath(exe + "\\" + name);
    Write("unused", "");
    std::ofstream(legacy) << "old";
    EXPECT_EQ(Complete(name.c_str(), CVariant::fileUserData), exe + "\\" + name);
    Complete("x", CVariant::fileUserData);  // makes the per-user folder
    std::ofstream(platform::HostPath(UserFolder() + "\\" + name)) << "new";
    EXPECT_EQ(Complete(name.c_str(), CVariant::fileUserData), UserFolder() + "\\" + name);
    std::filesystem::remove(legacy);
}

TEST_F(PathTest, MissingRequiredFileWarnsAndThrows) {
    const std::string expected = Path("tmp") + "\\missing.dat";
    try {
        Complete("missing.dat", CVariant::fileTemp, TRUE);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_lOsError, -1);
        e->Delete();
    }
    auto boxes = platform::testing::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Could not find required file " + expected + ".\nPlease reinstall this program and try again.");
    EXPECT_TRUE(boxes[0].type & MB_ICONEXCLAMATION);

    Write("tmp/there.dat", "x");
    EXPECT_EQ(Complete("there.dat", CVariant::fileTemp, TRUE), Path("tmp") + "\\there.dat");

    platform::testing::ClearRecordedMessageBoxes();
    EXPECT_TRUE(CVariant::FileExist(Path("tmp/there.dat").c_str(), TRUE));
    EXPECT_FALSE(CVariant::FileExist(Path("tmp/nope.dat").c_str(), FALSE));
    EXPECT_TRUE(platform::testing::RecordedMessageBoxes().empty());
    EXPECT_FALSE(CVariant::FileExist(Path("tmp/nope.dat").c_str(), TRUE));
    boxes = platform::testing::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot read file " + Path("tmp/nope.dat") + " or the file is not valid.");
}

TEST_F(PathTest, UserLocation) {
    const std::string documents = Path("home/Documents");
    EXPECT_EQ(std::string(CVariant::GetSpecialFolderLocation(CSIDL_PERSONAL)), documents);
    EXPECT_EQ(std::string(CVariant::GetSpecialFolderLocation(CSIDL_APPDATA)), Path("data"));
    struct Case {
        const char* option;      // "UserLocation"
        const char* defaultPath; // "DefaultPath"
        const char* policy;      // "DefaultFolder", user hive
        std::string location;
    } cases[] = {
        {nullptr, nullptr, nullptr, documents},
        {"C:\\Users\\x\\", nullptr, nullptr, "C:\\Users\\x"},
        {nullptr, "/srv/docs\\", nullptr, "/srv/docs"},
        {nullptr, "/srv/docs", "/srv/policy/", "/srv/policy"},
        {nullptr, "/srv/docs", "", documents},  // an empty policy fixes the documents folder
    };
    for (const Case& c : cases) {
        app.WriteProfileString("options", "UserLocation", c.option ? c.option : "");
        app.WriteProfileString("options", "DefaultPath", c.defaultPath ? c.defaultPath : "");
        if (c.policy) SetPolicy(HKEY_CURRENT_USER, "DefaultFolder", c.policy);
        EXPECT_EQ(std::string(CVariant::GetUserLocation()), c.location);
    }
}

TEST_F(PathTest, FoldersAndAssociations) {
    CVariant::EnsureFolderExists((Path("made") + "\\a\\b\\c\\").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(Path("made/a/b/c")));
    CVariant::EnsureFolderExists("");  // nothing happens

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".rsm", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(CVariant::IsFileAssociationAvailable(".rsm"));
    EXPECT_FALSE(CVariant::IsFileAssociationAvailable(".nothing"));
    EXPECT_TRUE(CVariant::IsWin32());
}

}  // namespace
