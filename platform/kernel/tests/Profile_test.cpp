// WIN.INI and private profile files: reading, listing, truncation, writing
// that keeps the rest of the file, and concurrent writers.
#include <windows.h>

#include <gtest/gtest.h>
#include <platform/test_folder.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvdesk-profile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        setenv("CVDESK_WINDOWS_DIR", (root_ + "/windows").c_str(), 1);
        ini_ = root_ + "/test.ini";
    }
    void TearDown() override {
        unsetenv("CVDESK_WINDOWS_DIR");
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& text) const { std::ofstream(ini_, std::ios::binary) << text; }
    std::string Read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Get(const char* section, const char* key, const char* def = "", DWORD size = 256) const {
        std::string buf(size, '\x7F');
        DWORD n = GetPrivateProfileStringA(section, key, def, buf.data(), size, ini_.c_str());
        return buf.substr(0, n);
    }

    std::string root_, ini_;
};

constexpr char kSample[] =
    "; settings of the test\r\n"
    "[Main]\r\n"
    "Name = John Smith  \r\n"
    "Quoted=\"  padded  \"\n"
    "Single='x'\r\n"
    "Empty=\r\n"
    "Count=42\r\n"
    "\r\n"
    "[Other]\r\n"
    "name=other\r\n";

TEST_F(ProfileTest, ReadsValuesTrimmedUnquotedAndWithoutRegardToCase) {
    Write(kSample);
    struct Row {
        const char* section;
        const char* key;
        const char* value;
    } const rows[] = {
        {"Main", "Name", "John Smith"}, {"main", "NAME", "John Smith"}, {"Main", "Quoted", "  padded  "},
        {"Main", "Single", "x"},        {"Main", "Empty", ""},          {"Other", "Name", "other"},
        {"Main", "Missing", "dflt"},    {"Nowhere", "Name", "dflt"},
    };
    for (const Row& r : rows) EXPECT_EQ(Get(r.section, r.key, "dflt"), r.value) << r.section << "." << r.key;
    EXPECT_EQ(Get("Main", "Missing", "trailing   "), "trailing");  // the default loses its trailing blanks
    EXPECT_EQ(Get("Main", "Missing", nullptr), "");
}

TEST_F(ProfileTest, ListsSectionsAndKeysDoubleNulTerminated) {
    Write(kSample);
    char buf[64];
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buf, sizeof buf, ini_.c_str()), 11u);
    EXPECT_EQ(std::string(buf, 12), std::string("Main\0Other\0\0", 12));
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buf, sizeof buf, ini_.c_str()), 11u);
    EXPECT_EQ(GetPrivateProfileStringA("Main", nullptr, "", buf, sizeof buf, ini_.c_str()), 31u);
    EXPECT_EQ(std::string(buf, 32), std::string("Name\0Quoted\0Single\0Empty\0Count\0\0", 32));
    EXPECT_EQ(GetPrivateProfileSectionA("Other", buf, sizeof buf, ini_.c_str()), 11u);
    EXPECT_EQ(std::string(buf, 12), std::string("name=other\0\0", 12));
}

TEST_F(ProfileTest, TruncationReturnsSizeMinusOneOrMinusTwo) {
    Write(kSample);
    // One value: cut and terminated, nSize - 1.
    EXPECT_EQ(Get("Main", "Name", "", 5), "John");
    // A list: the last string cut, two NULs, nSize - 2.
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buf, 8, ini_.c_str()), 6u);
    EXPECT_EQ(std::string(buf, 8), std::string("Main\0O\0\0", 8));
}

TEST_F(ProfileTest, IntegersAndMissingFiles) {
    Write("[N]\r\na=42\r\nb=-8\r\nc=0x1F\r\nd=55zz\r\ne=abc\r\nf= 7 \r\n");
    struct Row {
        const char* key;
        UINT value;
    } const rows[] = {{"a", 42}, {"b", static_cast<UINT>(-8)}, {"c", 31}, {"d", 55}, {"e", 0}, {"f", 7}, {"zz", 99}};
    for (const Row& r : rows) EXPECT_EQ(GetPrivateProfileIntA("N", r.key, 99, ini_.c_str()), r.value) << r.key;
    std::string missing = root_ + "/none.ini";
    char buf[16];
    EXPECT_EQ(GetPrivateProfileStringA("N", "a", "def", buf, sizeof buf, missing.c_str()), 3u);
    EXPECT_STREQ(buf, "def");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ProfileTest, WritesKeepTheRestOfTheFile) {
    Write(kSample);
    ASSERT_TRUE(WritePrivateProfileStringA("main", "name", "Jane", ini_.c_str()));  // keeps the key's spelling
    ASSERT_TRUE(WritePrivateProfileStringA("Main", "Added", "1", ini_.c_str()));    // after the last key
    ASSERT_TRUE(WritePrivateProfileStringA("New", "k", "v", ini_.c_str()));         // a new section at the end
    ASSERT_TRUE(WritePrivateProfileStringA("Main", "Single", nullptr, ini_.c_str()));  // deletes the key
    EXPECT_EQ(Read(ini_),
              "; settings of the test\r\n"
              "[Main]\r\n"
              "Name=Jane\r\n"
              "Quoted=\"  padded  \"\r\n"
              "Empty=\r\n"
              "Count=42\r\n"
              "Added=1\r\n"
              "\r\n"
              "[Other]\r\n"
              "name=other\r\n"
              "[New]\r\n"
              "k=v\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("Main", nullptr, nullptr, ini_.c_str()));  // deletes the section
    EXPECT_EQ(Read(ini_), "; settings of the test\r\n[Other]\r\nname=other\r\n[New]\r\nk=v\r\n");
    EXPECT_TRUE(WritePrivateProfileStringA("Absent", nullptr, nullptr, ini_.c_str()));
}

TEST_F(ProfileTest, CreatesFilesAndUsesTheWindowsFolderForBareNames) {
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", ini_.c_str()));
    EXPECT_EQ(Read(ini_), "[S]\r\nk=v\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", "app.ini"));
    EXPECT_EQ(Read(root_ + "/windows/app.ini"), "[S]\r\nk=v\r\n");
    ASSERT_TRUE(WriteProfileStringA("Desktop", "Wallpaper", "none"));
    EXPECT_EQ(Read(root_ + "/windows/win.ini"), "[Desktop]\r\nWallpaper=none\r\n");
    char buf[16];
    EXPECT_EQ(GetProfileStringA("desktop", "wallpaper", "", buf, sizeof buf), 4u);
    EXPECT_STREQ(buf, "none");
    EXPECT_EQ(GetProfileIntA("Desktop", "Missing", 3), 3u);
    std::string noFolder = root_ + "/no/such/x.ini";
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", noFolder.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(ProfileTest, WholeSections) {
    Write(kSample);
    ASSERT_TRUE(WritePrivateProfileSectionA("Other", "a=1\0b=2\0", ini_.c_str()));
    EXPECT_EQ(Get("Other", "b"), "2");
    EXPECT_EQ(Get("Other", "name", "gone"), "gone");
    ASSERT_TRUE(WritePrivateProfileSectionA("Fresh", "x=y\0", ini_.c_str()));
    EXPECT_EQ(Get("Fresh", "x"), "y");
    EXPECT_EQ(Get("Main", "Count"), "42");
}

TEST_F(ProfileTest, StructuresCarryAChecksum) {
    struct Point {
        std::int32_t x, y;
    } p{-3, 258}, q{};
    ASSERT_TRUE(WritePrivateProfileStructA("Win", "Pos", &p, sizeof p, ini_.c_str()));
    EXPECT_EQ(Get("Win", "Pos"), "FDFFFFFF02010000FD");  // bytes, then their sum's low byte
    ASSERT_TRUE(GetPrivateProfileStructA("Win", "Pos", &q, sizeof q, ini_.c_str()));
    EXPECT_EQ(q.x, -3);
    EXPECT_EQ(q.y, 258);
    EXPECT_FALSE(GetPrivateProfileStructA("Win", "Pos", &q, sizeof q - 1, ini_.c_str()));
    WritePrivateProfileStringA("Win", "Pos", "FDFFFFFF02010000FE", ini_.c_str());
    EXPECT_FALSE(GetPrivateProfileStructA("Win", "Pos", &q, sizeof q, ini_.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

TEST_F(ProfileTest, ConcurrentWritersInSeveralProcessesLoseNothing) {
    Write("[Keep]\r\nme=1\r\n");
    constexpr int kProcesses = 4, kKeys = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int k = 0; k < kKeys; ++k) {
                std::string key = "p" + std::to_string(p) + "k" + std::to_string(k);
                if (!WritePrivateProfileStringA("Shared", key.c_str(), "x", ini_.c_str())) _exit(1);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < kProcesses; ++p)
        for (int k = 0; k < kKeys; ++k) {
            std::string key = "p" + std::to_string(p) + "k" + std::to_string(k);
            EXPECT_EQ(Get("Shared", key.c_str(), "lost"), "x") << key;
        }
    EXPECT_EQ(Get("Keep", "me"), "1");
}


// WIN.INI's [intl] iCountry: the file's value when it has one, else the
// country of the locale that chooses the paper.
class IntlCountryTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        SetEnv("CVDESK_WINDOWS_DIR", (root_ + "/windows").c_str());
    }
};

TEST_F(IntlCountryTest, ComesFromTheLocaleThatChoosesThePaper) {
    struct Row {
        const char* lcAll;
        const char* lcPaper;
        const char* lang;
        UINT country;
    } const rows[] = {
        {nullptr, nullptr, "en_US.UTF-8", 1},
        {nullptr, nullptr, "en_CA.UTF-8", 2},
        {nullptr, nullptr, "fr_CA", 2},
        {nullptr, nullptr, "de_DE.UTF-8@euro", 49},
        {nullptr, nullptr, "en_GB.UTF-8", 44},
        {nullptr, nullptr, "fr_FR", 33},
        {nullptr, nullptr, "pt_BR.UTF-8", 55},
        {nullptr, nullptr, "ja_JP.UTF-8", 81},
        {nullptr, "de_AT.UTF-8", "en_US.UTF-8", 43},   // LC_PAPER before LANG
        {"fr_CH.UTF-8", "de_DE.UTF-8", "en_US", 41},   // LC_ALL before both
        {"", "en_IE.UTF-8", "en_US", 353},             // an empty variable does not count
        {nullptr, nullptr, "C", 1},
        {nullptr, nullptr, "C.UTF-8", 1},
        {nullptr, nullptr, "POSIX", 1},
        {nullptr, nullptr, "de", 1},                   // no territory
        {nullptr, nullptr, "xx_ZZ", 1},                // unknown territory
        {nullptr, nullptr, nullptr, 1},
    };
    for (const Row& r : rows) {
        SetEnv("LC_ALL", r.lcAll);
        SetEnv("LC_PAPER", r.lcPaper);
        SetEnv("LANG", r.lang);
        const std::string where = std::string(r.lcAll ? r.lcAll : "-") + "/" + (r.lcPaper ? r.lcPaper : "-") + "/" +
                                  (r.lang ? r.lang : "-");
        EXPECT_EQ(GetProfileIntA("intl", "iCountry", 0), r.country) << where;
        char text[16] = {};
        GetProfileStringA("INTL", "icountry", "", text, sizeof text);
        EXPECT_EQ(std::string(text), std::to_string(r.country)) << where;
    }
    // Only WIN.INI's own key has the default.
    SetEnv("LANG", "de_DE.UTF-8");
    EXPECT_EQ(GetProfileIntA("intl", "iMeasure", 7), 7u);
    EXPECT_EQ(GetPrivateProfileIntA("intl", "iCountry", 7, (root_ + "/test.ini").c_str()), 7u);
}

TEST_F(IntlCountryTest, WinIniValueWins) {
    SetEnv("LC_ALL", nullptr);
    SetEnv("LC_PAPER", nullptr);
    SetEnv("LANG", "de_DE.UTF-8");
    ASSERT_TRUE(WriteProfileStringA("intl", "iCountry", "44"));
    EXPECT_EQ(GetProfileIntA("intl", "iCountry", 0), 44u);
    ASSERT_TRUE(WriteProfileStringA("intl", "iCountry", nullptr));  // removed: the locale again
    EXPECT_EQ(GetProfileIntA("intl", "iCountry", 0), 49u);
}

}  // namespace
