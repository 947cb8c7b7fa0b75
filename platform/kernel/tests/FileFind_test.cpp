// FindFirstFile patterns and the data found.
#include "TempFolder.h"

#include <windows.h>

#include <vector>

namespace {

// Checks which directory entries a FindFirstFile pattern matches, in what order they come, which
// errors arise, and what the returned data says. The fixture fills a temporary folder with a fixed
// set of names before each test. Find runs one whole search and returns the names, so most cases
// are plain table rows. Tests that look at attributes, sizes or closed handles call the API
// directly.
class FileFind : public TempFolder {
protected:
    // The base class must run first, because Write and Path work inside the folder it prepares.
    // Every file gets five bytes, the size DataDescribesTheEntry expects.
    void SetUp() override {
        TempFolder::SetUp();
        for (const char* name : {"a.txt", "B.TXT", "readme", "c.txt.bak", "d.html", ".hidden", "ab"}) Write(name, "12345");
        std::filesystem::create_directory(Path("sub"));
    }
    // Every name FindFirstFile and FindNextFile give for a pattern, or the
    // error of FindFirstFile.
    std::vector<std::string> Find(const std::string& pattern, DWORD* error = nullptr) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA(pattern.c_str(), &data);
        if (h == INVALID_HANDLE_VALUE) {
            if (error) *error = GetLastError();
            return names;
        }
        // The first entry already arrives with FindFirstFileA, so it is stored before
        // FindNextFileA overwrites data.
        do names.push_back(data.cFileName);
        while (FindNextFileA(h, &data));
        // Shows that the search ended because the names ran out and not through some other
        // failure. It is read before FindClose can change the last error.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(h));
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(FileFind, Patterns) {
    // Vectors compare in order, so this also fixes the sorting: letter case is ignored, which puts
    // "B.TXT" between "ab" and "c.txt.bak".
    const Names all = {".", "..", ".hidden", "a.txt", "ab", "B.TXT", "c.txt.bak", "d.html", "readme", "sub"};
    const struct {
        const char* pattern;
        Names names;
    } cases[] = {
        {"*", all},
        {"*.*", all},  // also the names without a dot
        {"*.txt", {"a.txt", "B.TXT"}},
        {"*.TXT", {"a.txt", "B.TXT"}},
        {"?.txt", {"a.txt", "B.TXT"}},
        {"*.", {".", "..", "ab", "readme", "sub"}},  // names without an extension
        {"a*", {"a.txt", "ab"}},
        {"ab?", {"ab"}},  // '?' at the end also matches nothing
        {"a?", {"ab"}},
        {"*.t?t", {"a.txt", "B.TXT"}},
        {"c.*", {"c.txt.bak"}},
        {"*txt*", {"a.txt", "B.TXT", "c.txt.bak"}},
        {"readme", {"readme"}},  // no wildcard: that one entry
        {"README", {"readme"}},
        {"sub", {"sub"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Find(Path(c.pattern)), c.names);
    }
    // Backslashes and a drive letter work as in the program's paths.
    EXPECT_EQ(Find("C:" + Root() + "\\*.txt"), (Names{"a.txt", "B.TXT"}));
}

TEST_F(FileFind, Errors) {
    const struct {
        std::string pattern;
        DWORD error;
    } cases[] = {
        {Path("*.doc"), ERROR_FILE_NOT_FOUND},
        {Path("nothing"), ERROR_FILE_NOT_FOUND},
        {Path("missing/*"), ERROR_PATH_NOT_FOUND},
        {Path("a.txt/*"), ERROR_PATH_NOT_FOUND},
        {Path("sub/"), ERROR_FILE_NOT_FOUND},
        {"", ERROR_PATH_NOT_FOUND},
    };
    // A missing entry in an existing folder is ERROR_FILE_NOT_FOUND; a folder part that is
    // missing, or is itself a file, gives ERROR_PATH_NOT_FOUND.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        DWORD error = 0;
        EXPECT_TRUE(Find(c.pattern, &error).empty());
        EXPECT_EQ(error, c.error);
    }
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(Path("*").c_str(), &data);
    ASSERT_TRUE(FindClose(h));
    // The folder has more entries, but the closed handle is refused before any of them can be
    // returned.
    EXPECT_FALSE(FindNextFileA(h, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FileFind, DataDescribesTheEntry) {
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(Path("a.txt").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_STREQ(data.cAlternateFileName, "");
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    FindClose(h);
    h = FindFirstFileA(Path(".hid*").c_str(), &data);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    FindClose(h);
    // A wildcard that matches just "sub": a directory reports its own attribute and a size of 0.
    h = FindFirstFileA(Path("su?").c_str(), &data);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(data.nFileSizeLow, 0u);
    FindClose(h);

    WIN32_FIND_DATAW wide;
    std::u16string spec = std::u16string(Root().begin(), Root().end()) + u"/*.html";
    h = FindFirstFileW(spec.c_str(), &wide);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::u16string(wide.cFileName), u"d.html");
    // "d.html" is the only match, so the search is over after the first entry.
    EXPECT_FALSE(FindNextFileW(h, &wide));
    FindClose(h);
}

}  // namespace
