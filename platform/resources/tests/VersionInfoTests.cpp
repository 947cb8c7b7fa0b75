// VerQueryValue over hand-built VS_VERSIONINFO blocks, damaged ones
// included, and GetFileVersionInfo for loaded and unloaded modules.
#include "ResourceFixtures.h"
#include "VersionBlockBuilder.h"

#include <platform/test_paths.h>

#include <winver.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using namespace resources_test;
using namespace version_test;

namespace {

std::u16string WideValue(const void* block, const char16_t* path) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block, path, &value, &length)) return u"<none>";
    return std::u16string(static_cast<const char16_t*>(value));
}

std::string AnsiValue(const void* block, const char* path) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block, path, &value, &length)) return "<none>";
    EXPECT_EQ(length, std::strlen(static_cast<const char*>(value)) + 1) << path;
    return static_cast<const char*>(value);
}

TEST(VerQueryValueW, ReadsTheRootTranslationsAndStrings) {
    std::vector<unsigned char> block = SampleVersion(u"Sample");
    void* value = nullptr;
    UINT length = 0;

    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, value, sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, VS_FFI_SIGNATURE);
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0x00030004u);
    EXPECT_EQ(fixed.dwFileOS, VOS_NT_WINDOWS32);
    EXPECT_EQ(fixed.dwFileType, VFT_DLL);

    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    WORD translation[2];
    std::memcpy(translation, value, sizeof translation);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04b0);

    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904b0\\FileVersion", &value, &length));
    EXPECT_EQ(length, 8u);  // characters, terminator included
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(value)), u"1.2.3.4");
    // Keys compare without case.
    EXPECT_EQ(WideValue(block.data(), u"\\stringfileinfo\\040904B0\\companyname"), u"Caf\u00e9 \u20ac");
    EXPECT_EQ(WideValue(block.data(), u"\\StringFileInfo\\040904b0\\Comments"), u"");
    EXPECT_EQ(WideValue(block.data(), u"\\StringFileInfo\\040904b0\\LegalCopyright"), u"<none>");
    EXPECT_EQ(WideValue(block.data(), u"\\StringFileInfo\\040704b0\\FileVersion"), u"<none>");
}

TEST(VerQueryValueW, AnEmptyValueReadsAsAnEmptyString) {
    Block root{u"VS_VERSION_INFO", 0, FixedInfo(),
               {Group(u"StringFileInfo", {Group(u"040904b0", {Block{u"SpecialBuild", 1, {}, {}}})})}};
    std::vector<unsigned char> block = Serialize(root);
    void* value = nullptr;
    UINT length = 99;
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904b0\\SpecialBuild", &value, &length));
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(*static_cast<const char16_t*>(value), u'\0');
}

// Every prefix of a good block, its root length cut to fit as
// GetFileVersionInfo cuts it for a short buffer, in a buffer of exactly
// that size: lookups succeed or fail but never read past the end.
TEST(VerQueryValueW, TruncatedBlocksFailCleanly) {
    const std::vector<unsigned char> good = SampleVersion(u"Sample");
    const char16_t* paths[] = {u"\\", u"\\VarFileInfo\\Translation", u"\\StringFileInfo\\040904b0\\FileVersion",
                               u"\\StringFileInfo\\040904b0\\Comments"};
    for (size_t size = 2; size < good.size(); ++size) {
        std::vector<unsigned char> cut(good.begin(), good.begin() + size);
        WORD length = static_cast<WORD>(size);
        std::memcpy(cut.data(), &length, 2);
        for (const char16_t* path : paths) {
            void* value = nullptr;
            UINT valueLength = 0;
            if (VerQueryValueW(cut.data(), path, &value, &valueLength)) {
                EXPECT_GE(static_cast<unsigned char*>(value), cut.data());
                EXPECT_LE(static_cast<unsigned char*>(value) + valueLength, cut.data() + size);
            }
        }
    }
    // The translation block ends the tree, so a block cut inside it loses it.
    std::vector<unsigned char> cut(good.begin(), good.end() - 2);
    WORD length = static_cast<WORD>(cut.size());
    std::memcpy(cut.data(), &length, 2);
    void* value = nullptr;
    UINT valueLength = 0;
    EXPECT_FALSE(VerQueryValueW(cut.data(), u"\\VarFileInfo\\Translation", &value, &valueLength));
    EXPECT_TRUE(VerQueryValueW(cut.data(), u"\\StringFileInfo\\040904b0\\FileVersion", &value, &valueLength));
}

TEST(VerQueryValueW, DamagedBlocksFailCleanly) {
    auto withWord = [](std::vector<unsigned char> block, size_t at, WORD v) {
        std::memcpy(block.data() + at, &v, 2);
        return block;
    };
    const std::vector<unsigned char> good = SampleVersion(u"Sample");
    const size_t stringFileInfo = 40 + 52;  // root header and key, then the fixed information
    struct Case {
        const char* damage;
        std::vector<unsigned char> block;
        const char16_t* path;
    };
    std::vector<unsigned char> noTerminator(64, 'A');
    const Case cases[] = {
        {"root shorter than a header", withWord(good, 0, 4), u"\\"},
        {"fixed information cut short", withWord(good, 2, 20), u"\\"},
        {"child with length zero", withWord(good, stringFileInfo, 0), u"\\StringFileInfo\\040904b0\\FileVersion"},
        {"child longer than its parent", withWord(good, stringFileInfo, 0xFFF0),
         u"\\StringFileInfo\\040904b0\\FileVersion"},
        {"key without terminator", withWord(noTerminator, 0, 64), u"\\"},
        // The translation block closes the tree: 6 + 24 bytes of header and
        // key, 2 of padding, 4 of value.
        {"binary value longer than its block", withWord(good, good.size() - 36 + 2, 200),
         u"\\VarFileInfo\\Translation"},
    };
    for (const Case& c : cases) {
        void* value = nullptr;
        UINT length = 0;
        EXPECT_FALSE(VerQueryValueW(c.block.data(), c.path, &value, &length)) << c.damage;
        EXPECT_TRUE(VerQueryValueW(good.data(), c.path, &value, &length)) << c.damage;
    }
    void* value = nullptr;
    UINT length = 0;
    EXPECT_FALSE(VerQueryValueW(nullptr, u"\\", &value, &length));
}

// The test program's own version resource, found through its file name.
class ProgramVersion : public testing::Test {
protected:
    static std::string ProgramPath() {
        char path[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        return std::string(path, n > 0 ? static_cast<size_t>(n) : 0);
    }
    static std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

    ScopedResources resources_{{Numbered(16, 1, 0x0409, SampleVersion(u"Test program \u00e9"))}};
};

TEST_F(ProgramVersion, IsFoundByPathOrByNameWithAWindowsExtension) {
    const std::string path = ProgramPath();
    std::string windowsPath = "C:" + path;
    for (char& c : windowsPath)
        if (c == '/') c = '\\';
    for (const std::string& name : {path, windowsPath, BaseName(path), BaseName(path) + ".exe"}) {
        DWORD handle = 7;
        DWORD size = GetFileVersionInfoSizeA(name.c_str(), &handle);
        EXPECT_GT(size, 0u) << name;
        EXPECT_EQ(handle, 0u) << name;
    }
    std::u16string wide(path.begin(), path.end());
    EXPECT_GT(GetFileVersionInfoSizeW(wide.c_str(), nullptr), 0u);
}

TEST_F(ProgramVersion, AnsiQueriesReturnWindows1252InTheCallersBlock) {
    const std::string name = BaseName(ProgramPath());
    DWORD size = GetFileVersionInfoSizeA(name.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<unsigned char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(name.c_str(), 0, size, block.data()));

    EXPECT_EQ(AnsiValue(block.data(), "\\StringFileInfo\\040904b0\\FileDescription"), "Test program \xe9");
    EXPECT_EQ(AnsiValue(block.data(), "\\StringFileInfo\\040904b0\\CompanyName"), "Caf\xe9 \x80");
    EXPECT_EQ(AnsiValue(block.data(), "\\StringFileInfo\\040904b0\\FileVersion"), "1.2.3.4");
    EXPECT_EQ(AnsiValue(block.data(), "\\StringFileInfo\\040904b0\\Comments"), "");
    void* value = nullptr;
    UINT length = 0;
    char* text = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\FileVersion", &value, &length));
    text = static_cast<char*>(value);
    EXPECT_GE(reinterpret_cast<unsigned char*>(text), block.data());
    EXPECT_LE(reinterpret_cast<unsigned char*>(text) + length, block.data() + size);
    // The wide values stay readable in the same block.
    EXPECT_EQ(WideValue(block.data(), u"\\StringFileInfo\\040904b0\\FileDescription"), u"Test program \u00e9");
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
    EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(value)->dwProductVersionMS, 0x00050006u);

    // A hand-built block has no room for ANSI copies of its strings.
    std::vector<unsigned char> raw = SampleVersion(u"raw");
    EXPECT_FALSE(VerQueryValueA(raw.data(), "\\StringFileInfo\\040904b0\\FileVersion", &value, &length));
    EXPECT_TRUE(VerQueryValueA(raw.data(), "\\VarFileInfo\\Translation", &value, &length));
}

TEST_F(ProgramVersion, AShortBufferReceivesATruncatedBlock) {
    const std::string name = BaseName(ProgramPath());
    const size_t cut = 120;  // inside the string table
    std::vector<unsigned char> block(cut);
    ASSERT_TRUE(GetFileVersionInfoA(name.c_str(), 0, static_cast<DWORD>(cut), block.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
    EXPECT_FALSE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
    EXPECT_FALSE(GetFileVersionInfoA(name.c_str(), 0, 0, block.data()));
}

TEST(GetFileVersionInfo, LoadsAModuleForTheCallAndUnloadsItAfter) {
    const std::string path = platform::testing::BuildPath("RESOURCES_PROBE_PATH");
    ASSERT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the probe module must not be loaded yet";
    for (const std::string& name : {path, std::string("ResProbe.dll"), std::string("libResProbe.so")}) {
        DWORD size = GetFileVersionInfoSizeA(name.c_str(), nullptr);
        ASSERT_GT(size, 0u) << name;
        std::vector<unsigned char> block(size);
        ASSERT_TRUE(GetFileVersionInfoA(name.c_str(), 0, size, block.data())) << name;
        EXPECT_EQ(AnsiValue(block.data(), "\\StringFileInfo\\040904b0\\FileDescription"), "Probe module");
        EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "still loaded after " << name;
    }
}

TEST(GetFileVersionInfo, FilesWithoutVersionInformationFail) {
    char text[] = "/tmp/resources_test_XXXXXX";
    int fd = mkstemp(text);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "not a module\n", 13), 13);
    close(fd);
    Dl_info libc{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&std::printf), &libc), 0);
    struct Case {
        const char* what;
        std::string name;
        DWORD error;
    };
    const Case cases[] = {
        {"no such file", "/nonexistent/NoSuch.dll", ERROR_FILE_NOT_FOUND},
        {"no such module", "NoSuchModule.dll", ERROR_FILE_NOT_FOUND},
        {"a text file", text, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"a library without resources", libc.dli_fname, ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(GetFileVersionInfoSizeA(c.name.c_str(), nullptr), 0u) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        unsigned char block[256];
        EXPECT_FALSE(GetFileVersionInfoA(c.name.c_str(), 0, sizeof block, block)) << c.what;
    }
    unlink(text);
}

}  // namespace
