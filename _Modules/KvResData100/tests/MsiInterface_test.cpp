// The installed product's properties by number, its data folders, the
// owner of the installer's dialogs, the internet module's start
// parameters, package queries and installer error texts.
#include "ResEnvTestSupport.h"

#include <MsiInterface.h>
#include <KvHTTP_Util.h>
#include <Variant.h>

#include <afxcoll.h>
#include <msi.h>
#include <msiquery.h>
#include <platform/kits/installer.h>
#include <platform/text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using resenv_test::ResEnvTest;

// A second instance beside the singleton, to reach the protected parts and
// to see the edition the environment names at construction.
struct MsiProbe : CMsiInterface {
    using CMsiInterface::GetBrand;
    using CMsiInterface::GetParentFolder;
    using CMsiInterface::GetVersionMajor;
};

std::string Config(const char* name) { return *platform::installer::Property(name); }

std::string DataFolder() { return platform::AnsiPathFromHost(platform::installer::DataFolder()); }

class MsiInterfaceTest : public ResEnvTest {
protected:
    CMsiInterface& msi = CMsiInterface::GetMsiInterface();
    std::string Param(int n) { return std::string(msi.GetParam(static_cast<CMsiInterface::PARAM>(n))); }
};

TEST_F(MsiInterfaceTest, PropertiesByNumber) {
    SetEnv("CVDESK_CONFIG_PRODUCTVERSION", "12.5.0.3");
    const std::string base = Config("BaseURL");
    const std::string query = "?Ver=12.5.0.3&Prod=" + std::string(CKvHTTP_Util::URLEncode(Config("ProductCode").c_str())) +
                              "&pid=" + Config("ProductID");
    struct Case {
        int param;
        std::string value;
    } cases[] = {
        {0, Config("ProductName")},
        {1, "12.5.0.3"},
        {5, base + "freeupdates/" + query},
        {6, base + "support/" + query},
        {7, base + "boot/release/masterboot.asp" + query},
        {8, base + "boot/booterr/" + query + "&n=%d&m=%s"},
        {9, ""},
        {10, base + "resource/" + query},
        {11, base + "fileinfo/"},
        {12, base + "upload/" + query},
        {13, "Varmel\\" + Config("ProductName") + "\\11"},  // fixed at start-up from version 11.0.1.0
        {14, "6035"},                                    // the standard edition of the maker's own brand
        {15, "&Resources"},
        {16, ""},
        {-1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Param(c.param), c.value) << "parameter " << c.param;
    EXPECT_EQ(msi.GetParamInt(CMsiInterface::paramSplashImage), 6035);
    EXPECT_EQ(msi.GetParamInt(CMsiInterface::paramProductName), 0);
    EXPECT_EQ(std::string(msi.GetProductCode()), Config("ProductCode"));
    EXPECT_EQ(msi.GetProductFlavor(), CMsiInterface::flavorStandard);
}

TEST_F(MsiInterfaceTest, AddressValuesAreURLEncoded) {
    // A version text with a blank, '&', '=' and '#' stays one value.
    SetEnv("CVDESK_CONFIG_PRODUCTVERSION", "11.0 beta&x=1#top");
    const std::string support = Param(CMsiInterface::paramSupportURL);
    const std::string tail = "?Ver=11.0+beta%26x%3d1%23top&Prod=%7b";
    EXPECT_NE(support.find(tail), std::string::npos) << support;
    EXPECT_EQ(support.find('{'), std::string::npos) << support;
    EXPECT_EQ(support.find('#'), std::string::npos) << support;
}

TEST_F(MsiInterfaceTest, ResourcesLabelFollowsTheInternetFeatures) {
    SetPolicy(HKEY_CURRENT_USER, "DisableInternetFeatures", "1");
    EXPECT_EQ(Param(CMsiInterface::paramResourcesLabel), "&Job Resources");
}

TEST_F(MsiInterfaceTest, AboutTextAndTemporaryFolder) {
    const std::string about = Param(CMsiInterface::paramAboutText);
    const std::string head = Config("ProductName") + ", Version " + Config("ProductVersion") + "\n\n" +
                             Param(CMsiInterface::paramCopyright) + "\n\n";
    EXPECT_EQ(about.substr(0, head.size()), head);
    EXPECT_NE(about.find("trademarks"), std::string::npos);

    // The temporary folder is made when missing and named without a final "\".
    const std::string temp = Param(CMsiInterface::paramTempFolder);
    EXPECT_EQ(temp, Path("tmp/") + Config("ProductCode"));
    EXPECT_TRUE(std::filesystem::is_directory(temp));
}

TEST_F(MsiInterfaceTest, VersionMajor) {
    struct Case {
        const char* version;
        unsigned major;
    } cases[] = {{" 14.0.11.0 ", 14}, {"", 0}, {"12", 12}, {"beta.1", 0}, {"11.0", 11}};
    MsiProbe probe;
    for (const Case& c : cases) {
        SetEnv("CVDESK_CONFIG_PRODUCTVERSION", c.version);
        EXPECT_EQ(probe.GetVersionMajor(), c.major) << "'" << c.version << "'";
    }
}

TEST_F(MsiInterfaceTest, SplashImageByFlavorAndBrand) {
    struct Case {
        const char* flavor;
        const char* brand;
        const char* image;
    } cases[] = {{"1", "1", "6084"}, {"1", "0", "6083"}, {"0", "1", "6035"}, {"0", "0", "6036"}};
    for (const Case& c : cases) {
        SetEnv("CVDESK_CONFIG_PRODUCTFLAVOR", c.flavor);
        SetEnv("CVDESK_CONFIG_BRAND", c.brand);
        MsiProbe probe;
        EXPECT_EQ(std::string(probe.GetParam(CMsiInterface::paramSplashImage)), c.image) << c.flavor << c.brand;
        // The co-published brand names both publishers in the about text.
        const std::string about(probe.GetParam(CMsiInterface::paramAboutText));
        EXPECT_EQ(about.find("co-publisher") != std::string::npos, *c.brand == '0') << about;
    }
}

TEST_F(MsiInterfaceTest, DataFoldersByNumber) {
    const std::string data = DataFolder();
    struct Case {
        int folder;
        std::string plain;
        std::string withBackslash;
    } cases[] = {
        {0, data, data + "\\"},
        {1, data + "\\pwx", data + "\\pwx\\"},
        {2, data + "\\graphics", data + "\\graphics\\"},
        {3, data + "\\htmlData", data + "\\htmlData\\"},
        {4, data + "\\jobint", data + "\\jobint\\"},
        {5, data + "\\lex", data + "\\lex\\"},
        {6, data + "\\themes", data + "\\themes\\"},
        {7, data + "\\thes", data + "\\thes\\"},
        {8, data + "\\video", data + "\\video\\"},
        {9, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        const auto folder = static_cast<CMsiInterface::FOLDER>(c.folder);
        EXPECT_EQ(std::string(msi.GetFolder(folder, FALSE)), c.plain) << c.folder;
        EXPECT_EQ(std::string(msi.GetFolder(folder, TRUE)), c.withBackslash) << c.folder;
    }
    // The lexicons the spelling library reads are there.
    EXPECT_TRUE(std::filesystem::is_directory(platform::HostPath(std::string(msi.GetFolder(CMsiInterface::folderLex, TRUE)))));

    struct Parent {
        const char* path;
        const char* parent;
    } parents[] = {{"C:\\a\\b.txt", "C:\\a\\"}, {"C:\\a\\", "C:\\a\\"}, {"/x/y/z", "/x/y/"}, {"name", ""}};
    for (const Parent& p : parents) EXPECT_EQ(std::string(MsiProbe::GetParentFolder(p.path)), p.parent) << p.path;
}

TEST_F(MsiInterfaceTest, CaptureUIMakesTheMainWindowTheOwnerAndGivesItBack) {
    HWND before = reinterpret_cast<HWND>(0x40);
    MsiSetInternalUI(INSTALLUILEVEL_BASIC, &before);
    {
        MsiProbe probe;
        // Without a main window the installer has no owner afterwards.
        EXPECT_TRUE(probe.CaptureUI(nullptr));
        HWND owner = nullptr;
        EXPECT_EQ(MsiSetInternalUI(INSTALLUILEVEL_NOCHANGE, &owner), INSTALLUILEVEL_DEFAULT);
        EXPECT_EQ(owner, nullptr);
        MsiSetInternalUI(INSTALLUILEVEL_NOCHANGE, &owner);
    }
    // The destructor hands back the level and the owner found before.
    HWND owner = nullptr;
    EXPECT_EQ(MsiSetInternalUI(INSTALLUILEVEL_NOCHANGE, &owner), INSTALLUILEVEL_BASIC);
    EXPECT_EQ(owner, reinterpret_cast<HWND>(0x40));
    MsiSetInternalUI(INSTALLUILEVEL_DEFAULT, &before);

    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Main"));
    app.m_pMainWnd = frame;
    {
        MsiProbe probe;
        EXPECT_TRUE(probe.CaptureUI(nullptr));
        HWND current = nullptr;
        MsiSetInternalUI(INSTALLUILEVEL_NOCHANGE, &current);
        EXPECT_EQ(current, frame->GetSafeHwnd());
        MsiSetInternalUI(INSTALLUILEVEL_NOCHANGE, &current);
    }
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
}

TEST_F(MsiInterfaceTest, StartParametersOfTheInternetModule) {
    CMapStringToString params;
    params.SetAt("ProductName", "old");
    params.SetAt("Own", "kept");
    msi.GetBootEx2Params(params);
    EXPECT_EQ(params.GetCount(), 7);
    CString value;
    struct Case {
        const char* key;
        std::string value;
    } cases[] = {
        {"ProductCode", Config("ProductCode")},
        {"ProductVersion", Param(1)},
        {"ProductName", Param(0)},
        {"ProductCopyright", Param(2)},
        {"URLSupport", Param(6)},
        {"Own", "kept"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(params.Lookup(c.key, value)) << c.key;
        EXPECT_EQ(std::string(value), c.value) << c.key;
    }
    ASSERT_TRUE(params.Lookup("PaletteHandle", value));
    EXPECT_GT(std::stoll(std::string(value)), 0);
}

class MsiQueryTest : public ResEnvTest {};

TEST_F(MsiQueryTest, PackagePropertiesAndSummary) {
    Write("disc/setup.msi",
          "ProductCode={ABC-1}\nProductName=Disc\n[SummaryInformation]\n2=\n9={ABC-1}\n14=200\n"
          "12=2024/03/05 14:30:15\n");
    const CKvMsiQuery2 query(Path("disc/setup.msi").c_str());
    ASSERT_TRUE(query.IsValid());
    EXPECT_EQ(std::string(query.GetProperty("ProductCode")), "{ABC-1}");
    EXPECT_EQ(std::string(query.GetProperty("Missing")), "");
    EXPECT_EQ(std::string(query.GetProperty("x' or '1'='1")), "");
    EXPECT_EQ(std::string(query.GetSummaryPropertyStr(PID_REVNUMBER)), "{ABC-1}");
    EXPECT_EQ(std::string(query.GetSummaryPropertyStr(PID_PAGECOUNT)), "200");
    EXPECT_FALSE(std::string(query.GetSummaryPropertyStr(PID_CREATE_DTM)).empty());
    BOOL found = TRUE;
    EXPECT_EQ(query.GetSummaryPropertyInt(PID_TITLE, &found), 0);  // empty text
    EXPECT_FALSE(found);
    EXPECT_EQ(query.GetSummaryPropertyInt(PID_PAGECOUNT, &found), 200);
    EXPECT_TRUE(found);
    EXPECT_EQ(query.GetSummaryPropertyInt(PID_PAGECOUNT), 200);

    const CMsiQuery2 same(Path("disc/setup.msi").c_str());
    EXPECT_EQ(std::string(same.GetProperty("ProductName")), "Disc");

    const CKvMsiQuery2 missing(Path("disc/none.msi").c_str());
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(std::string(missing.GetProperty("ProductCode")), "");
    EXPECT_EQ(std::string(missing.GetSummaryPropertyStr(PID_REVNUMBER)), "");
    found = TRUE;
    EXPECT_EQ(missing.GetSummaryPropertyInt(PID_PAGECOUNT, &found), 0);
    EXPECT_FALSE(found);
}

TEST(MsiErrorText, KnownCodesThenTheGenericText) {
    struct Case {
        UINT code;
        const char* text;
    } cases[] = {
        {0, "The action completed successfully."},
        {1605, "This action is only valid for products that are currently installed."},
        {3010, "A restart is required to complete the install."},
        {1617, "Windows Installer Error:  1617"},
        {42, "Windows Installer Error:  42"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(GetMsiErrorText(c.code)), c.text) << c.code;
}

}  // namespace
