// WinHelpA without a help viewer: the errors a caller can tell apart.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(WinHelpTest, AMissingFileFailsWithFileNotFound) {
    struct Case {
        UINT command;
        ULONG_PTR data;
    } cases[] = {{HELP_CONTEXT, 1005}, {HELP_CONTENTS, 0}, {HELP_FINDER, 0}};
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(WinHelpA(nullptr, "NoSuchHelpFile.hlp", c.command, c.data)) << c.command;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << c.command;
    }
    // A secondary window's name after '>' is not part of the file name.
    SetLastError(0);
    EXPECT_FALSE(WinHelpA(nullptr, "NoSuchHelpFile.hlp>main", HELP_CONTEXT, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(WinHelpTest, NoFileNameIsAnInvalidParameterAndQuitSucceeds) {
    SetLastError(0);
    EXPECT_FALSE(WinHelpA(nullptr, nullptr, HELP_CONTENTS, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(WinHelpA(nullptr, "", HELP_CONTEXT, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(WinHelpA(nullptr, "Any.hlp", HELP_QUIT, 0));
}

TEST(WinHelpTest, AnExistingFileIsFoundButNotShown) {
    char folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
    ASSERT_NE(GetTempFileNameA(folder, "hlp", 0, path), 0u);
    SetLastError(0);
    EXPECT_FALSE(WinHelpA(nullptr, path, HELP_CONTENTS, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    DeleteFileA(path);
}

}  // namespace
