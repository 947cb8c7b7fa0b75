// The runtime's path, file, string, number and formatting functions, and
// the 16-bit-era file calls.
#include "TempFolder.h"

#include <direct.h>
#include <io.h>
#include <tchar.h>
#include <windows.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

TEST(SplitPath, DriveFolderNameAndExtension) {
    const struct {
        const char* path;
        const char *drive, *dir, *fname, *ext;
    } cases[] = {
        {"C:\\Users\\me\\resume.doc", "C:", "\\Users\\me\\", "resume", ".doc"},
        {"c:/a/b.tar.gz", "c:", "/a/", "b.tar", ".gz"},
        {"file", "", "", "file", ""},
        {"file.", "", "", "file", "."},
        {".profile", "", "", "", ".profile"},
        {"dir.d\\name", "", "dir.d\\", "name", ""},
        {"C:", "C:", "", "", ""},
        {"\\\\server\\share\\x.txt", "", "\\\\server\\share\\", "x", ".txt"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _splitpath(c.path, drive, dir, fname, ext);
        EXPECT_STREQ(drive, c.drive);
        EXPECT_STREQ(dir, c.dir);
        EXPECT_STREQ(fname, c.fname);
        EXPECT_STREQ(ext, c.ext);
    }
    char fname[_MAX_FNAME];
    _splitpath("a\\b.c", nullptr, nullptr, fname, nullptr);  // any output may be skipped
    EXPECT_STREQ(fname, "b");
}

TEST(SplitPath, SafeFormChecksSizes) {
    char drive[3], dir[5], fname[8], ext[8];
    EXPECT_EQ(_splitpath_s("C:\\ab\\f.x", drive, 3, dir, 5, fname, 8, ext, 8), 0);
    EXPECT_EQ(_splitpath_s("C:\\abc\\f.x", drive, 3, dir, 4, fname, 8, ext, 8), ERANGE);
    EXPECT_STREQ(drive, "");  // every output is emptied
    EXPECT_STREQ(fname, "");
    EXPECT_EQ(_splitpath_s("x", drive, 3, nullptr, 4, fname, 8, ext, 8), EINVAL);
    EXPECT_EQ(_splitpath_s(nullptr, drive, 3, dir, 4, fname, 8, ext, 8), EINVAL);
    EXPECT_EQ(_splitpath_s("f.x", nullptr, 0, nullptr, 0, fname, 8, nullptr, 0), 0);
    EXPECT_STREQ(fname, "f");
}

TEST(MakePath, Joins) {
    const struct {
        const char *drive, *dir, *fname, *ext, *path;
    } cases[] = {
        {"C", "\\docs", "letter", "txt", "C:\\docs\\letter.txt"},
        {"C:", "\\docs\\", "letter", ".txt", "C:\\docs\\letter.txt"},
        {nullptr, "a/", "b", nullptr, "a/b"},
        {"", "", "name", "", "name"},
        {nullptr, nullptr, nullptr, "ext", ".ext"},
    };
    for (const auto& c : cases) {
        char path[_MAX_PATH];
        _makepath(path, c.drive, c.dir, c.fname, c.ext);
        EXPECT_STREQ(path, c.path);
    }
    char small[8];
    EXPECT_EQ(_makepath_s(small, sizeof small, "C", "\\dir", "name", "ext"), ERANGE);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(_makepath_s(small, sizeof small, nullptr, nullptr, "a", "b"), 0);
    EXPECT_STREQ(small, "a.b");
}

using CrtFiles = TempFolder;

TEST_F(CrtFiles, AccessModes) {
    Write("rw", "");
    Write("ro", "");
    chmod(Path("ro").c_str(), 0444);
    std::filesystem::create_directory(Path("dir"));
    const struct {
        const char* name;
        int mode;
        int result;
        int err;
    } cases[] = {
        {"rw", 0, 0, 0},  {"rw", 2, 0, 0},       {"rw", 4, 0, 0},       {"rw", 6, 0, 0},
        {"ro", 0, 0, 0},  {"ro", 2, -1, EACCES}, {"ro", 4, 0, 0},       {"ro", 6, -1, EACCES},
        {"dir", 6, 0, 0},  // folders are always readable and writable
        {"none", 0, -1, ENOENT}, {"rw", 1, -1, EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.mode));
        errno = 0;
        EXPECT_EQ(_access(Path(c.name).c_str(), c.mode), c.result);
        if (c.result) {
            EXPECT_EQ(errno, c.err);
        }
    }
    EXPECT_EQ(_chmod(Path("ro").c_str(), _S_IREAD | _S_IWRITE), 0);
    EXPECT_EQ(_access(Path("ro").c_str(), 2), 0);
}

TEST_F(CrtFiles, FoldersAndUnlink) {
    EXPECT_EQ(_mkdir(Path("d").c_str()), 0);
    EXPECT_EQ(_mkdir(Path("d").c_str()), -1);
    EXPECT_EQ(errno, EEXIST);
    Write("d/f", "");
    EXPECT_EQ(_rmdir(Path("d").c_str()), -1);
    EXPECT_EQ(errno, ENOTEMPTY);
    chmod(Path("d/f").c_str(), 0444);
    EXPECT_EQ(_unlink(Path("d/f").c_str()), -1);  // read-only
    EXPECT_EQ(errno, EACCES);
    chmod(Path("d/f").c_str(), 0644);
    EXPECT_EQ(_unlink((Root() + "\\D\\F").c_str()), 0);
    EXPECT_EQ(_rmdir(Path("d").c_str()), 0);
    EXPECT_EQ(_unlink(Path("d/f").c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(CrtFiles, CurrentFolderAndFullPath) {
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(_chdir(Root().c_str()), 0);
    char buffer[_MAX_PATH];
    EXPECT_EQ(_getcwd(buffer, _MAX_PATH), buffer);
    EXPECT_EQ(std::string(buffer), Root());
    EXPECT_EQ(_getcwd(buffer, static_cast<int>(Root().size())), nullptr);  // no room for the terminator
    EXPECT_EQ(errno, ERANGE);
    char* allocated = _getcwd(nullptr, 0);
    EXPECT_EQ(std::string(allocated), Root());
    free(allocated);
    EXPECT_EQ(std::string(_fullpath(buffer, "a\\..\\b", _MAX_PATH)), Root() + "/b");
    EXPECT_EQ(_fullpath(buffer, "b", 4), nullptr);
    EXPECT_EQ(errno, ERANGE);
    allocated = _fullpath(nullptr, nullptr, 0);
    EXPECT_EQ(std::string(allocated), Root());
    free(allocated);
    EXPECT_EQ(_getdrive(), 3);
    chdir(saved);
}

TEST_F(CrtFiles, DescriptorsAndFinding) {
    int fd = _open(Path("data.bin").c_str(), _O_CREAT | _O_RDWR | _O_BINARY, _S_IREAD | _S_IWRITE);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(_write(fd, "abcdef", 6), 6);
    EXPECT_EQ(_filelength(fd), 6);
    EXPECT_EQ(_lseek(fd, 2, SEEK_SET), 2);
    char buf[4];
    EXPECT_EQ(_read(fd, buf, 4), 4);
    EXPECT_EQ(_eof(fd), 1);
    EXPECT_EQ(_tell(fd), 6);
    EXPECT_EQ(_chsize(fd, 3), 0);
    EXPECT_EQ(_close(fd), 0);
    EXPECT_EQ(Read("data.bin"), "abc");
    EXPECT_EQ(_open(Path("data.bin").c_str(), _O_CREAT | _O_EXCL | _O_WRONLY, _S_IWRITE), -1);
    EXPECT_EQ(errno, EEXIST);

    Write("b.txt", "12");
    _finddata_t info;
    intptr_t h = _findfirst(Path("*.*").c_str(), &info);
    ASSERT_NE(h, -1);
    std::vector<std::string> names{info.name};
    while (_findnext(h, &info) == 0) {
        names.push_back(info.name);
        if (names.back() == "b.txt") {
            EXPECT_EQ(info.size, 2u);
            EXPECT_EQ(info.attrib, static_cast<unsigned>(_A_NORMAL));
            EXPECT_GT(info.time_write, 0);
        }
        if (names.back() == "..") {
            EXPECT_EQ(info.attrib, static_cast<unsigned>(_A_SUBDIR));
        }
    }
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_findclose(h), 0);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "b.txt", "data.bin"}));
    EXPECT_EQ(_findfirst(Path("*.none").c_str(), &info), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(CrtStrings, CaseInsensitiveComparison) {
    const struct {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"Resume", "RESUME", 0}, {"abc", "abd", -1}, {"B", "a", 1}, {"a", "ab", -1},
        {"_", "A", -1},  // compared in lower case: '_' (0x5F) sorts before 'a'
        {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        int r = _stricmp(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        EXPECT_EQ((_tcsicmp(c.a, c.b) > 0) - (_tcsicmp(c.a, c.b) < 0), c.sign);
    }
    EXPECT_EQ(_strnicmp("HELLOx", "helloy", 5), 0);
    EXPECT_NE(_strnicmp("HELLOx", "helloy", 6), 0);
    char s[] = "MiXed 123 \xC9";
    EXPECT_STREQ(_strlwr(s), "mixed 123 \xC9");
    EXPECT_STREQ(_strupr(s), "MIXED 123 \xC9");
    EXPECT_STREQ(_strrev(s), "\xC9 321 DEXIM");
    char* copy = _strdup("dup");
    EXPECT_STREQ(copy, "dup");
    free(copy);
}

TEST(CrtNumbers, ToText) {
    char buf[72];
    const struct {
        long long value;
        int radix;
        const char* itoa;
        const char* i64toa;
    } cases[] = {
        {0, 10, "0", "0"},
        {-42, 10, "-42", "-42"},
        {255, 16, "ff", "ff"},
        {-1, 16, "ffffffff", "ffffffffffffffff"},  // two's complement in other radixes
        {5, 2, "101", "101"},
        {35, 36, "z", "z"},
        {-2147483647LL - 1, 10, "-2147483648", "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_STREQ(_itoa(static_cast<int>(c.value), buf, c.radix), c.itoa);
        EXPECT_STREQ(_ltoa(static_cast<LONG>(c.value), buf, c.radix), c.itoa);
        EXPECT_STREQ(_i64toa(c.value, buf, c.radix), c.i64toa);
    }
    EXPECT_STREQ(_ultoa(4294967295u, buf, 10), "4294967295");
    EXPECT_STREQ(_ui64toa(18446744073709551615ull, buf, 10), "18446744073709551615");
    EXPECT_EQ(_atoi64("  -9223372036854775807x"), -9223372036854775807LL);
    EXPECT_EQ(_ttoi("12ab"), 12);
}

TEST(CrtFormat, SnprintfTruncation) {
    const struct {
        size_t count;
        int result;
        const char* stored;  // the bytes written, without a terminator unless shown
        size_t storedLength;
    } cases[] = {
        {10, 5, "hello\0", 6},  // fits with its terminator
        {5, 5, "hello", 5},     // fits exactly: no terminator
        {3, -1, "hel", 3},      // does not fit: cut, no terminator
        {0, -1, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        char buf[16];
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(_snprintf(buf, c.count, "%s", "hello"), c.result);
        EXPECT_EQ(std::string(buf, c.storedLength), std::string(c.stored, c.storedLength));
        EXPECT_EQ(buf[c.storedLength], '#');  // nothing written past that
    }
    char buf[64];
    EXPECT_EQ(_snprintf(buf, sizeof buf, "%I64d|%I64X|%I32u|%Iu|%%|%5.2f", -5000000000LL, 0xABCDEF012345ULL, 7u,
                        static_cast<size_t>(9), 3.14159),
              36);
    EXPECT_STREQ(buf, "-5000000000|ABCDEF012345|7|9|%| 3.14");
    EXPECT_EQ(_scprintf("%d-%s", 123, "abc"), 7);
}

using LegacyFiles = TempFolder;

TEST_F(LegacyFiles, HandlesOfTheSixteenBitCalls) {
    HFILE f = _lcreat(Path("old.dat").c_str(), 0);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "abcdefgh", 8), 8u);
    EXPECT_EQ(_llseek(f, 3, FILE_BEGIN), 3);
    EXPECT_EQ(_lwrite(f, "", 0), 0u);  // zero bytes cut the file here
    EXPECT_EQ(_llseek(f, 0, FILE_END), 3);
    // An HFILE is the kernel handle.
    EXPECT_EQ(GetFileSize(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(f)), nullptr), 3u);
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(_lclose(f), HFILE_ERROR);

    f = _lopen(Path("old.dat").c_str(), OF_READ | OF_SHARE_DENY_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lopen(Path("old.dat").c_str(), OF_WRITE), HFILE_ERROR);  // writers are denied
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    char buf[8];
    EXPECT_EQ(_lread(f, buf, sizeof buf), 3u);
    EXPECT_EQ(_hread(f, buf, 8), 0);
    EXPECT_EQ(_lwrite(f, "x", 1), static_cast<UINT>(HFILE_ERROR));
    _lclose(f);
    EXPECT_EQ(_lopen(Path("none").c_str(), OF_READ), HFILE_ERROR);
}

TEST_F(LegacyFiles, OpenFileStyles) {
    OFSTRUCT of = {};
    Write("exists.txt", "x");
    HFILE f = OpenFile(Path("exists.txt").c_str(), &of, OF_EXIST);
    EXPECT_NE(f, HFILE_ERROR);
    EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
    EXPECT_EQ(std::string(of.szPathName), Path("exists.txt"));
    EXPECT_EQ(OpenFile(Path("nothing.txt").c_str(), &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(OpenFile("..\\x\\y.txt", &of, OF_PARSE), 0);
    char full[MAX_PATH];
    GetFullPathNameA("../x/y.txt", MAX_PATH, full, nullptr);
    EXPECT_STREQ(of.szPathName, full);

    f = OpenFile(Path("new.txt").c_str(), &of, OF_CREATE | OF_READWRITE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_hwrite(f, "12345", 5), 5);
    _lclose(f);
    // Reopening uses the path kept in the structure; OF_VERIFY checks the
    // file has not changed since.
    f = OpenFile(nullptr, &of, OF_REOPEN | OF_READ | OF_VERIFY);
    ASSERT_NE(f, HFILE_ERROR);
    _lclose(f);
    EXPECT_EQ(OpenFile(Path("new.txt").c_str(), &of, OF_DELETE), 1);
    EXPECT_FALSE(Exists("new.txt"));
}

}  // namespace
