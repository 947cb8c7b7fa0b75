// Path names, the current, temporary, Windows and system folders, and
// volumes.
#include "TempFolder.h"

#include <windows.h>

#include <cstring>
#include <functional>
#include <map>
#include <unistd.h>

namespace {

// Runs the test with the current folder set to the temporary folder, and
// with the environment variables it changes put back afterwards.
class Paths : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        savedCwd_ = cwd;
        ASSERT_EQ(chdir(Root().c_str()), 0);
        Save("TMPDIR");
        Save("CVDESK_WINDOWS_DIR");
    }
    void TearDown() override {
        chdir(savedCwd_.c_str());
        for (auto& [name, value] : savedEnv_) {
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        TempFolder::TearDown();
    }
    void Save(const std::string& name) {
        const char* v = getenv(name.c_str());
        savedEnv_[name] = {v != nullptr, v ? v : ""};
    }

private:
    std::string savedCwd_;
    std::map<std::string, std::pair<bool, std::string>> savedEnv_;
};

TEST_F(Paths, FullPathNames) {
    const std::string cwd = Root();
    const struct {
        std::string in;
        std::string full;
        const char* filePart;  // null: none
    } cases[] = {
        {"a.txt", cwd + "/a.txt", "a.txt"},
        {"sub\\b.txt", cwd + "/sub/b.txt", "b.txt"},
        {".\\x\\..\\y", cwd + "/y", "y"},
        {"C:\\dir\\.\\f", "/dir/f", "f"},
        {"/a/b/../c", "/a/c", "c"},
        {"/a//b", "/a/b", "b"},
        {"/a/b/", "/a/b/", nullptr},
        {"/..", "/", nullptr},
        {"/../../x", "/x", "x"},
        {"/a/b.", "/a/b", "b"},  // trailing dots and spaces go
        {"/a/b. . ", "/a/b", "b"},
        {"/a./b", "/a/b", "b"},
        {"/a/...", "/a/...", "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        char buffer[MAX_PATH];
        char* filePart = reinterpret_cast<char*>(1);
        DWORD n = GetFullPathNameA(c.in.c_str(), MAX_PATH, buffer, &filePart);
        EXPECT_EQ(std::string(buffer), c.full);
        EXPECT_EQ(n, c.full.size());
        if (c.filePart) {
            ASSERT_NE(filePart, nullptr);
            EXPECT_STREQ(filePart, c.filePart);
            EXPECT_GE(filePart, buffer);
            EXPECT_LT(filePart, buffer + n);
        } else {
            EXPECT_EQ(filePart, nullptr);
        }
    }
    EXPECT_EQ(GetFullPathNameA("", MAX_PATH, nullptr, nullptr), 0u);
    char16_t wide[MAX_PATH];
    EXPECT_EQ(GetFullPathNameW(u"/x/./y", MAX_PATH, wide, nullptr), 4u);
    EXPECT_EQ(std::u16string(wide), u"/x/y");
}

// Every function that fills a caller's buffer: too small gives the size
// needed with its terminator and writes nothing; big enough gives the length.
TEST_F(Paths, BufferTooSmallReturnsTheSizeNeeded) {
    Write("file", "");
    setenv("CVDESK_WINDOWS_DIR", Path("win").c_str(), 1);
    setenv("TMPDIR", Root().c_str(), 1);
    const std::string file = Path("file");
    const struct {
        const char* name;
        std::function<DWORD(char*, DWORD)> call;
    } cases[] = {
        {"GetFullPathName", [&](char* b, DWORD n) { return GetFullPathNameA("file", n, b, nullptr); }},
        {"GetCurrentDirectory", [](char* b, DWORD n) { return GetCurrentDirectoryA(n, b); }},
        {"GetTempPath", [](char* b, DWORD n) { return GetTempPathA(n, b); }},
        {"GetWindowsDirectory", [](char* b, DWORD n) { return GetWindowsDirectoryA(b, n); }},
        {"GetSystemDirectory", [](char* b, DWORD n) { return GetSystemDirectoryA(b, n); }},
        {"GetLongPathName", [&](char* b, DWORD n) { return GetLongPathNameA(file.c_str(), b, n); }},
        {"GetShortPathName", [&](char* b, DWORD n) { return GetShortPathNameA(file.c_str(), b, n); }},
        {"SearchPath", [&](char* b, DWORD n) { return SearchPathA(Root().c_str(), "FILE", nullptr, n, b, nullptr); }},
        {"GetLogicalDriveStrings", [](char* b, DWORD n) { return GetLogicalDriveStringsA(n, b); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD needed = c.call(nullptr, 0);
        ASSERT_GT(needed, 1u);
        std::string buffer(needed + 4, '#');
        EXPECT_EQ(c.call(buffer.data(), needed - 1), needed);
        EXPECT_EQ(buffer, std::string(needed + 4, '#'));
        EXPECT_EQ(c.call(buffer.data(), needed), needed - 1);
        EXPECT_EQ(buffer[needed - 1], '\0');
    }
}

TEST_F(Paths, TempPath) {
    char buffer[MAX_PATH];
    setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(GetTempPathA(MAX_PATH, buffer), 9u);
    EXPECT_STREQ(buffer, "/var/tmp/");
    unsetenv("TMPDIR");
    GetTempPathA(MAX_PATH, buffer);
    EXPECT_STREQ(buffer, "/tmp/");
}

TEST_F(Paths, TempFileName) {
    char name[MAX_PATH];
    // With a number of its own: only the name, hexadecimal, prefix cut to 3.
    EXPECT_EQ(GetTempFileNameA(Root().c_str(), "resume", 0x1A2B, name), 0x1A2Bu);
    EXPECT_EQ(std::string(name), Root() + "/res1A2B.TMP");
    EXPECT_FALSE(Exists("res1A2B.TMP"));
    EXPECT_EQ(GetTempFileNameA(Root().c_str(), "x", 0x12345, name), 0x2345u);  // the low 16 bits
    // With zero: a new file each time.
    UINT first = GetTempFileNameA(Root().c_str(), "cv", 0, name);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(std::filesystem::exists(name));
    char second[MAX_PATH];
    ASSERT_NE(GetTempFileNameA((Root() + "\\").c_str(), "cv", 0, second), 0u);
    EXPECT_STRNE(name, second);
    char hex[8];
    snprintf(hex, sizeof hex, "%X", first);
    EXPECT_EQ(std::string(name), Root() + "/cv" + hex + ".TMP");

    EXPECT_EQ(GetTempFileNameA(Path("missing").c_str(), "cv", 0, name), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    std::string tooLong(MAX_PATH - 13, 'd');
    EXPECT_EQ(GetTempFileNameA(tooLong.c_str(), "cv", 1, name), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
}

TEST_F(Paths, WindowsAndSystemFoldersAreCreatedOnDemand) {
    const std::string win = Path("layer/windows");
    setenv("CVDESK_WINDOWS_DIR", win.c_str(), 1);
    char buffer[MAX_PATH];
    EXPECT_EQ(GetWindowsDirectoryA(buffer, MAX_PATH), win.size());
    EXPECT_EQ(std::string(buffer), win);
    EXPECT_TRUE(std::filesystem::is_directory(win));
    GetSystemDirectoryA(buffer, MAX_PATH);
    EXPECT_EQ(std::string(buffer), win + "/system32");
    EXPECT_TRUE(std::filesystem::is_directory(win + "/system32"));
    unsetenv("CVDESK_WINDOWS_DIR");
    setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    GetWindowsDirectoryA(buffer, MAX_PATH);
    EXPECT_EQ(std::string(buffer), Path("data") + "/cvdesk/windows");
    unsetenv("XDG_DATA_HOME");
}

TEST_F(Paths, CurrentDirectory) {
    std::filesystem::create_directory(Path("Sub"));
    Write("f", "");
    ASSERT_TRUE(SetCurrentDirectoryA("sub"));  // found without regard to case
    char buffer[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, buffer);
    EXPECT_EQ(std::string(buffer), Path("Sub"));
    EXPECT_FALSE(SetCurrentDirectoryA("nothing"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(SetCurrentDirectoryA("..\\f"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

TEST_F(Paths, LongAndShortNamesAreThePathItself) {
    std::filesystem::create_directory(Path("Folder"));
    Write("Folder/Name.txt", "");
    char buffer[MAX_PATH];
    ASSERT_GT(GetShortPathNameA((Root() + "\\folder\\NAME.TXT").c_str(), buffer, MAX_PATH), 0u);
    EXPECT_EQ(std::string(buffer), Path("Folder/Name.txt"));
    // The result may go into the buffer that holds the name.
    std::strcpy(buffer, Path("Folder/Name.txt").c_str());
    EXPECT_EQ(GetLongPathNameA(buffer, buffer, MAX_PATH), Path("Folder/Name.txt").size());
    EXPECT_EQ(GetLongPathNameA(Path("none").c_str(), buffer, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Paths, SearchPath) {
    std::filesystem::create_directory(Path("lib"));
    Write("lib/Phrases.dat", "");
    char buffer[MAX_PATH];
    char* filePart = nullptr;
    const std::string folders = Path("nowhere") + ";" + Path("lib");
    ASSERT_GT(SearchPathA(folders.c_str(), "phrases", ".dat", MAX_PATH, buffer, &filePart), 0u);
    EXPECT_EQ(std::string(buffer), Path("lib/Phrases.dat"));
    EXPECT_STREQ(filePart, "Phrases.dat");
    // The extension is added only to a name without one.
    EXPECT_EQ(SearchPathA(Path("lib").c_str(), "Phrases.dat", ".txt", MAX_PATH, buffer, nullptr),
              Path("lib/Phrases.dat").size());
    EXPECT_EQ(SearchPathA(Path("lib").c_str(), "other", ".dat", MAX_PATH, buffer, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Without folders: the current folder is among those searched.
    Write("here.ini", "");
    ASSERT_GT(SearchPathA(nullptr, "here.ini", nullptr, MAX_PATH, buffer, nullptr), 0u);
    EXPECT_EQ(std::string(buffer), Path("here.ini"));
}

TEST_F(Paths, Volumes) {
    EXPECT_EQ(GetLogicalDrives(), 1u << 2);
    char drives[8];
    EXPECT_EQ(GetLogicalDriveStringsA(sizeof drives, drives), 4u);
    EXPECT_EQ(std::string(drives, 5), std::string("C:\\\0", 5));

    EXPECT_EQ(GetDriveTypeA("C:\\"), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(GetDriveTypeA(nullptr), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(GetDriveTypeA(Path("missing\\").c_str()), static_cast<UINT>(DRIVE_NO_ROOT_DIR));

    char fsName[64] = {}, volume[64] = {};
    DWORD serial = 0, maxComponent = 0, flags = 0;
    ASSERT_TRUE(GetVolumeInformationA(Root().c_str(), volume, sizeof volume, &serial, &maxComponent, &flags, fsName,
                                      sizeof fsName));
    EXPECT_GT(std::strlen(fsName), 0u);
    EXPECT_GE(maxComponent, 255u);
    EXPECT_TRUE(flags & FILE_CASE_PRESERVED_NAMES);
    DWORD again = 0;
    GetVolumeInformationA(Root().c_str(), nullptr, 0, &again, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(again, serial);
    EXPECT_FALSE(GetVolumeInformationA(Root().c_str(), nullptr, 0, nullptr, nullptr, nullptr, fsName, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_LENGTH));
    EXPECT_FALSE(GetVolumeInformationA(Path("missing").c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    ULARGE_INTEGER available, total, totalFree;
    ASSERT_TRUE(GetDiskFreeSpaceExA(Root().c_str(), &available, &total, &totalFree));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(available.QuadPart, totalFree.QuadPart);
    EXPECT_LE(totalFree.QuadPart, total.QuadPart);
    Write("f", "");
    EXPECT_FALSE(GetDiskFreeSpaceExA(Path("f").c_str(), &available, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));

    // A handle's volume serial number is its folder's.
    HANDLE h = CreateFileA(Path("f").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    ASSERT_TRUE(GetFileInformationByHandle(h, &info));
    EXPECT_EQ(info.dwVolumeSerialNumber, serial);
    EXPECT_EQ(info.nNumberOfLinks, 1u);
    CloseHandle(h);
}

}  // namespace
