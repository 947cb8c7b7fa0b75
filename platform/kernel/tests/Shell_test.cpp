// ShellExecute through a recording opener, the special folders under an
// overridden home, SHCreateDirectoryEx, SHFileOperation and the path and
// string helpers.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cvdesk-shell-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "CVDESK_WINDOWS_DIR",
                              "CVDESK_OPEN_COMMAND", "CVDESK_PRINT_COMMAND"}) {
            const char* old = std::getenv(v);
            saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(v);
        }
        setenv("HOME", (root_ + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root_ + "/cache").c_str(), 1);
        setenv("CVDESK_WINDOWS_DIR", (root_ + "/windows").c_str(), 1);
        fs::create_directories(root_ + "/home");
        fs::create_directories(root_ + "/config");
    }
    void TearDown() override {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string Path(const std::string& name) const { return root_ + "/" + name; }
    void Write(const std::string& name, const std::string& text) const {
        fs::create_directories(fs::path(Path(name)).parent_path());
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return fs::exists(Path(name)); }

    // A script that writes its argument count and arguments, one a line.
    std::string Recorder(const std::string& name) const {
        std::string out = Path(name + ".out");
        Write(name, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + out +
                        ".tmp' && mv '" + out + ".tmp' '" + out + "'\n");
        chmod(Path(name).c_str(), 0755);
        return Path(name);
    }
    // What the recorder was given; it runs detached, so wait for it.
    std::vector<std::string> Recorded(const std::string& name) const {
        for (int i = 0; i < 500 && !Exists(name + ".out"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(Path(name + ".out"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::string root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

INT_PTR Result(HINSTANCE h) { return reinterpret_cast<INT_PTR>(h); }

TEST_F(ShellTest, OpensUrlsAsOneArgumentWithoutAShell) {
    setenv("CVDESK_OPEN_COMMAND", Recorder("open").c_str(), 1);
    std::string url = "https://example.com/a b?x=1&y=$(touch " + Path("pwned") + ");'\"";
    EXPECT_GT(Result(ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, 1)), 32);
    EXPECT_EQ(Recorded("open"), (std::vector<std::string>{"1", url}));
    EXPECT_FALSE(Exists("pwned"));
}

TEST_F(ShellTest, OpensDocumentsByTheirFullPath) {
    setenv("CVDESK_OPEN_COMMAND", Recorder("open").c_str(), 1);
    Write("docs/my letter.txt", "text");
    std::string windowsStyle = Path("docs") + "\\my letter.txt";
    EXPECT_GT(Result(ShellExecuteA(nullptr, nullptr, windowsStyle.c_str(), nullptr, nullptr, 1)), 32);
    EXPECT_EQ(Recorded("open"), (std::vector<std::string>{"1", fs::canonical(Path("docs/my letter.txt")).string()}));
}

TEST_F(ShellTest, InternetShortcutsOpenTheAddressTheyHold) {
    setenv("CVDESK_OPEN_COMMAND", Recorder("open").c_str(), 1);
    Write("link.URL", "[Other]\nURL=http://wrong.example/\n[InternetShortcut]\r\nURL=https://example.com/a?b=1\r\n");
    EXPECT_GT(Result(ShellExecuteA(nullptr, "open", Path("link.URL").c_str(), nullptr, nullptr, 1)), 32);
    EXPECT_EQ(Recorded("open"), (std::vector<std::string>{"1", "https://example.com/a?b=1"}));

    Write("empty.url", "[InternetShortcut]\nURL=\n");
    EXPECT_EQ(Result(ShellExecuteA(nullptr, "open", Path("empty.url").c_str(), nullptr, nullptr, 1)), SE_ERR_NOASSOC);
}

TEST_F(ShellTest, RelativeDocumentsResolveAgainstTheDirectory) {
    setenv("CVDESK_OPEN_COMMAND", Recorder("open").c_str(), 1);
    Write("docs/cv.pdf", "%PDF");
    EXPECT_GT(Result(ShellExecuteA(nullptr, "open", "cv.pdf", nullptr, Path("docs").c_str(), 1)), 32);
    EXPECT_EQ(Recorded("open"), (std::vector<std::string>{"1", fs::canonical(Path("docs/cv.pdf")).string()}));
}

TEST_F(ShellTest, RunsExecutablesWithWindowsArgumentSplitting) {
    std::string program = Recorder("tool");
    EXPECT_GT(Result(ShellExecuteA(nullptr, "open", program.c_str(), "a \"b c\" d\\\"e \"\" f\\\\", nullptr, 1)), 32);
    EXPECT_EQ(Recorded("tool"), (std::vector<std::string>{"5", "a", "b c", "d\"e", "", "f\\\\"}));
}

TEST_F(ShellTest, Errors) {
    setenv("CVDESK_OPEN_COMMAND", Recorder("open").c_str(), 1);
    Write("doc.txt", "x");
    struct Row {
        const char* verb;
        std::string file;
        INT_PTR result;
    } const rows[] = {
        {"open", Path("missing.txt"), SE_ERR_FNF},
        {"open", Path("nofolder/missing.txt"), SE_ERR_PNF},
        {"print", Path("doc.txt"), SE_ERR_NOASSOC},  // no print handler
        {"frobnicate", Path("doc.txt"), SE_ERR_NOASSOC},
        {"open", "", SE_ERR_FNF},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Result(ShellExecuteA(nullptr, r.verb, r.file.c_str(), nullptr, nullptr, 1)), r.result) << r.verb << " " << r.file;
    setenv("CVDESK_OPEN_COMMAND", Path("no-such-opener").c_str(), 1);
    EXPECT_EQ(Result(ShellExecuteA(nullptr, "open", Path("doc.txt").c_str(), nullptr, nullptr, 1)), SE_ERR_NOASSOC);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_ASSOCIATION));
}

TEST_F(ShellTest, PrintGoesToThePrintHandler) {
    setenv("CVDESK_PRINT_COMMAND", Recorder("print").c_str(), 1);
    Write("doc.txt", "x");
    EXPECT_GT(Result(ShellExecuteA(nullptr, "print", Path("doc.txt").c_str(), nullptr, nullptr, 1)), 32);
    EXPECT_EQ(Recorded("print"), (std::vector<std::string>{"1", fs::canonical(Path("doc.txt")).string()}));
}

TEST_F(ShellTest, ShellExecuteEx) {
    setenv("CVDESK_OPEN_COMMAND", Recorder("open").c_str(), 1);
    setenv("K2B_DOCS", Path("docs").c_str(), 1);
    Write("docs/a.txt", "x");
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_DOENVSUBST | SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = "%K2B_DOCS%/a.txt";
    EXPECT_TRUE(ShellExecuteExA(&info));
    EXPECT_GT(Result(info.hInstApp), 32);
    // The handle is signalled once the opener has finished.
    ASSERT_NE(info.hProcess, nullptr);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(Exists("open.out"));
    EXPECT_TRUE(CloseHandle(info.hProcess));
    EXPECT_EQ(Recorded("open").at(1), fs::canonical(Path("docs/a.txt")).string());
    info.fMask = 0;
    info.lpFile = "/nonexistent/file";
    EXPECT_FALSE(ShellExecuteExA(&info));
    EXPECT_EQ(Result(info.hInstApp), SE_ERR_PNF);
    info.cbSize = 4;
    EXPECT_FALSE(ShellExecuteExA(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    unsetenv("K2B_DOCS");
}

TEST_F(ShellTest, SpecialFoldersFollowTheXdgFolders) {
    Write("config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                                   "XDG_DESKTOP_DIR=\"" + Path("elsewhere/Desk") + "\"\n");
    struct Row {
        int csidl;
        DWORD type;
        std::string path;
    } const rows[] = {
        {CSIDL_PERSONAL, SHGFP_TYPE_CURRENT, Path("home/Dokumente")},
        {CSIDL_MYDOCUMENTS, SHGFP_TYPE_DEFAULT, Path("home/Documents")},
        {CSIDL_DESKTOPDIRECTORY, SHGFP_TYPE_CURRENT, Path("elsewhere/Desk")},
        {CSIDL_TEMPLATES, SHGFP_TYPE_CURRENT, Path("home/Templates")},
        {CSIDL_APPDATA, SHGFP_TYPE_CURRENT, Path("data")},
        {CSIDL_LOCAL_APPDATA, SHGFP_TYPE_CURRENT, Path("data")},
        {CSIDL_COMMON_APPDATA, SHGFP_TYPE_CURRENT, Path("data/cvdesk/common")},
        {CSIDL_INTERNET_CACHE, SHGFP_TYPE_CURRENT, Path("cache")},
        {CSIDL_PROFILE, SHGFP_TYPE_CURRENT, Path("home")},
        {CSIDL_WINDOWS, SHGFP_TYPE_CURRENT, Path("windows")},
        {CSIDL_SYSTEM, SHGFP_TYPE_CURRENT, Path("windows/system32")},
        {CSIDL_FONTS, SHGFP_TYPE_CURRENT, Path("data/fonts")},
    };
    for (const Row& r : rows) {
        char path[MAX_PATH];
        HRESULT hr = SHGetFolderPathA(nullptr, r.csidl | CSIDL_FLAG_CREATE, nullptr, r.type, path);
        EXPECT_EQ(hr, S_OK) << r.csidl;
        EXPECT_EQ(std::string(path), r.path) << r.csidl;
        EXPECT_TRUE(fs::is_directory(r.path)) << r.path;
    }
}

TEST_F(ShellTest, SpecialFolderResults) {
    char path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path), S_FALSE);  // does not exist yet
    EXPECT_EQ(std::string(path), Path("home/Documents"));
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_DONT_VERIFY, nullptr, 0, path), S_OK);
    EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_PERSONAL, FALSE));
    EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_PERSONAL, TRUE));
    EXPECT_TRUE(fs::is_directory(Path("home/Documents")));
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PRINTERS, nullptr, 0, path), E_INVALIDARG);
    EXPECT_EQ(SHGetFolderPathA(nullptr, 0x7F, nullptr, 0, path), E_INVALIDARG);
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, nullptr), E_INVALIDARG);
}

TEST_F(ShellTest, CreateDirectoryEx) {
    std::string nested = Path("a") + "\\b\\c";
    EXPECT_EQ(SHCreateDirectoryExA(nullptr, nested.c_str(), nullptr), ERROR_SUCCESS);
    EXPECT_TRUE(fs::is_directory(Path("a/b/c")));
    EXPECT_EQ(SHCreateDirectoryExA(nullptr, nested.c_str(), nullptr), ERROR_ALREADY_EXISTS);
    Write("file", "x");
    EXPECT_EQ(SHCreateDirectoryExA(nullptr, Path("file").c_str(), nullptr), ERROR_FILE_EXISTS);
    EXPECT_EQ(SHCreateDirectoryExA(nullptr, (Path("file") + "/sub").c_str(), nullptr), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(SHCreateDirectoryExA(nullptr, "relative\\dir", nullptr), ERROR_BAD_PATHNAME);
}

std::string List(std::initializer_list<std::string> items) {
    std::string list;
    for (const std::string& s : items) list += s + '\0';
    return list + '\0';
}

TEST_F(ShellTest, FileOperationCopiesMovesRenamesAndDeletes) {
    Write("src/a.txt", "A");
    Write("src/b.tmp", "B");
    Write("src/sub/c.txt", "C");
    auto run = [](UINT func, const std::string& from, const std::string& to, FILEOP_FLAGS flags = FOF_NOCONFIRMATION) {
        SHFILEOPSTRUCTA op{};
        op.wFunc = func;
        op.pFrom = from.c_str();
        op.pTo = to.empty() ? nullptr : to.c_str();
        op.fFlags = flags;
        return SHFileOperationA(&op);
    };
    fs::create_directories(Path("dst"));
    EXPECT_EQ(run(FO_COPY, List({Path("src/a.txt")}), List({Path("dst")})), 0);           // into a folder
    EXPECT_EQ(Read("dst/a.txt"), "A");
    EXPECT_EQ(run(FO_COPY, List({Path("src/a.txt")}), List({Path("dst/renamed.txt")})), 0);  // to a new name
    EXPECT_EQ(Read("dst/renamed.txt"), "A");
    EXPECT_EQ(run(FO_COPY, List({Path("src/a.txt"), Path("src/b.tmp")}), List({Path("multi")})), 0);
    EXPECT_EQ(Read("multi/b.tmp"), "B");
    EXPECT_EQ(run(FO_COPY, List({Path("src")}), List({Path("tree")})), 0);                 // a folder, recursively
    EXPECT_EQ(Read("tree/sub/c.txt"), "C");
    EXPECT_EQ(run(FO_COPY, List({Path("src") + "\\*.txt"}), List({Path("wild")})), 0);
    EXPECT_TRUE(Exists("wild/a.txt"));
    EXPECT_FALSE(Exists("wild/b.tmp"));
    EXPECT_EQ(run(FO_COPY, List({Path("dst/a.txt")}), List({Path("dst/a.txt")}), FOF_RENAMEONCOLLISION), 0);
    EXPECT_EQ(Read("dst/a - Copy.txt"), "A");
    EXPECT_EQ(run(FO_MOVE, List({Path("tree")}), List({Path("moved")})), 0);
    EXPECT_FALSE(Exists("tree"));
    EXPECT_EQ(Read("moved/sub/c.txt"), "C");
    EXPECT_EQ(run(FO_RENAME, List({Path("moved/sub/c.txt")}), List({"d.txt"})), 0);  // beside the source
    EXPECT_EQ(Read("moved/sub/d.txt"), "C");
    EXPECT_EQ(run(FO_DELETE, List({Path("src") + "/*.tmp"}), ""), 0);
    EXPECT_FALSE(Exists("src/b.tmp"));
    EXPECT_TRUE(Exists("src/a.txt"));
    EXPECT_EQ(run(FO_DELETE, List({Path("moved")}), ""), 0);
    EXPECT_FALSE(Exists("moved"));
}

TEST_F(ShellTest, FileOperationErrorsAndTheTrash) {
    Write("src/a.txt", "A");
    Write("src/sub/x", "x");
    auto run = [](UINT func, const std::string& from, const std::string& to, FILEOP_FLAGS flags = FOF_NOCONFIRMATION) {
        SHFILEOPSTRUCTA op{};
        op.wFunc = func;
        op.pFrom = from.c_str();
        op.pTo = to.c_str();
        op.fFlags = flags;
        return SHFileOperationA(&op);
    };
    EXPECT_EQ(run(FO_DELETE, List({Path("missing")}), ""), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(run(FO_COPY, List({Path("src/a.txt")}), List({Path("src/a.txt")})), DE_SAMEFILE);
    EXPECT_EQ(run(FO_COPY, List({Path("src")}), List({Path("src/sub/inner")})), DE_DESTSUBTREE);
    EXPECT_EQ(run(FO_COPY, std::string("\0", 1), List({Path("x")})), DE_INVALIDFILES);
    Write("other.txt", "O");
    EXPECT_EQ(run(FO_RENAME, List({Path("other.txt")}), List({Path("src/a.txt")})), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(run(FO_DELETE, List({Path("src/a.txt")}), "", FOF_ALLOWUNDO | FOF_NOCONFIRMATION), 0);
    EXPECT_FALSE(Exists("src/a.txt"));
    EXPECT_EQ(Read("data/Trash/files/a.txt"), "A");
    std::string info = Read("data/Trash/info/a.txt.trashinfo");
    EXPECT_NE(info.find("[Trash Info]\nPath=" + Path("src/a.txt") + "\n"), std::string::npos) << info;
}

TEST(ShellPath, CombineAppendAndCanonicalize) {
    struct Row {
        const char* dir;
        const char* file;
        const char* result;
    } const rows[] = {
        {"C:\\docs", "cv.txt", "C:\\docs\\cv.txt"},    {"C:\\docs\\", "cv.txt", "C:\\docs\\cv.txt"},
        {"/home/u", "cv.txt", "/home/u/cv.txt"},        {"/home/u", "a\\b", "/home/u/a/b"},  // one separator throughout
        {"C:\\docs", "..\\cv.txt", "C:\\cv.txt"},      {"C:\\a\\.\\b", "..\\c", "C:\\a\\c"},
        {"C:\\docs", "D:\\x.txt", "D:\\x.txt"},        {"C:\\docs", "\\root.txt", "C:\\root.txt"},
        {"/home/u", "/etc/x", "/etc/x"},                {"C:\\docs", nullptr, "C:\\docs"},
        {nullptr, "cv.txt", "cv.txt"},
    };
    for (const Row& r : rows) {
        char buf[MAX_PATH];
        EXPECT_EQ(PathCombineA(buf, r.dir, r.file), buf);
        EXPECT_STREQ(buf, r.result) << (r.dir ? r.dir : "") << " + " << (r.file ? r.file : "");
    }
    char buf[MAX_PATH] = "C:\\docs";
    EXPECT_TRUE(PathAppendA(buf, "\\letters\\a.txt"));  // a leading separator does not restart the path
    EXPECT_STREQ(buf, "C:\\docs\\letters\\a.txt");
    std::string tooLong(MAX_PATH, 'x');
    EXPECT_EQ(PathCombineA(buf, "C:\\", tooLong.c_str()), nullptr);
    EXPECT_STREQ(buf, "");
}

TEST(ShellPath, FileNameExtensionAndFolder) {
    struct Row {
        const char* path;
        const char* fileName;
        const char* extension;
        const char* withoutFileSpec;
        bool removed;
    } const rows[] = {
        {"C:\\a\\b.txt", "b.txt", ".txt", "C:\\a", true},  {"C:\\b.txt", "b.txt", ".txt", "C:\\", true},
        {"C:\\", "C:\\", "", "C:\\", false},                {"/home/u/cv.tar.gz", "cv.tar.gz", ".gz", "/home/u", true},
        {"/cv", "cv", "", "/", true},                       {"name", "name", "", "", true},
        {"C:\\dir\\", "dir\\", "", "C:\\dir", true},        {"C:\\my.dir\\file", "file", "", "C:\\my.dir", true},
        {"C:\\x\\file.a b", "file.a b", "", "C:\\x", true},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(PathFindFileNameA(r.path), r.fileName) << r.path;
        EXPECT_STREQ(PathFindExtensionA(r.path), r.extension) << r.path;
        char buf[MAX_PATH];
        std::strcpy(buf, r.path);
        EXPECT_EQ(PathRemoveFileSpecA(buf) != FALSE, r.removed) << r.path;
        EXPECT_STREQ(buf, r.withoutFileSpec) << r.path;
    }
}

TEST(ShellPath, EditsInPlace) {
    char buf[MAX_PATH];
    std::strcpy(buf, "C:\\a\\cv.doc");
    PathRemoveExtensionA(buf);
    EXPECT_STREQ(buf, "C:\\a\\cv");
    EXPECT_TRUE(PathRenameExtensionA(buf, ".pdf"));
    EXPECT_STREQ(buf, "C:\\a\\cv.pdf");
    PathStripPathA(buf);
    EXPECT_STREQ(buf, "cv.pdf");

    struct Sep {
        const char* in;
        const char* added;
        const char* removed;
    } const seps[] = {{"C:\\a", "C:\\a\\", "C:\\a"}, {"/home/u", "/home/u/", "/home/u"}, {"C:\\", "C:\\", "C:\\"},
                      {"/", "/", "/"}, {"C:\\a\\", "C:\\a\\", "C:\\a"}};
    for (const Sep& s : seps) {
        std::strcpy(buf, s.in);
        EXPECT_EQ(PathAddBackslashA(buf), buf + std::strlen(s.added));
        EXPECT_STREQ(buf, s.added);
        std::strcpy(buf, s.in);
        PathRemoveBackslashA(buf);
        EXPECT_STREQ(buf, s.removed) << s.in;
    }
    std::strcpy(buf, "C:\\Program Files\\x.exe");
    EXPECT_TRUE(PathQuoteSpacesA(buf));
    EXPECT_STREQ(buf, "\"C:\\Program Files\\x.exe\"");
    EXPECT_TRUE(PathUnquoteSpacesA(buf));
    EXPECT_STREQ(buf, "C:\\Program Files\\x.exe");
    std::strcpy(buf, "nospace");
    EXPECT_FALSE(PathQuoteSpacesA(buf));
    for (const char* rel : {"a\\b", "b.txt", ""}) EXPECT_TRUE(PathIsRelativeA(rel)) << rel;
    for (const char* abs : {"C:\\a", "\\a", "/a", "c:x"}) EXPECT_FALSE(PathIsRelativeA(abs)) << abs;
}

TEST(ShellPath, DiskQueriesAndStrings) {
    EXPECT_TRUE(PathFileExistsA("/"));
    EXPECT_EQ(PathIsDirectoryA("C:\\tmp"), FILE_ATTRIBUTE_DIRECTORY);  // the drive names the root
    EXPECT_FALSE(PathFileExistsA("/no/such/path"));
    EXPECT_FALSE(PathIsDirectoryA("/proc/self/cmdline"));

    const char* hay = "Curriculum Vit\xC6";
    EXPECT_EQ(StrStrIA(hay, "VIT\xE6"), hay + 11);
    EXPECT_EQ(StrStrIA(hay, "xyz"), nullptr);
    EXPECT_EQ(StrCmpIA("ABC", "abc"), 0);
    EXPECT_LT(StrCmpIA("abc", "ABD"), 0);
    EXPECT_EQ(StrCmpNA("abcdef", "abcxyz", 3), 0);
    EXPECT_NE(StrCmpNA("abcdef", "ABCxyz", 3), 0);
    EXPECT_EQ(StrCmpNIA("abcdef", "ABCxyz", 3), 0);
    char buf[32] = "  ;;name;  ";
    EXPECT_TRUE(StrTrimA(buf, " ;"));
    EXPECT_STREQ(buf, "name");
    EXPECT_FALSE(StrTrimA(buf, " "));
}

}  // namespace
