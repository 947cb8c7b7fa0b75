// Files through their handles and by name: CreateFile's dispositions and
// share modes, reading, writing, the file pointer, locks, times, attributes,
// moving, copying and deleting.
#include "TempFolder.h"

#include <platform/test_skip.h>

#include <windows.h>

#include <sys/stat.h>

namespace {

using Files = TempFolder;

// Exercises the Win32 file calls on real files in a temporary folder and checks results, last
// errors and what is left on disk. This helper shortens CreateFileA to the arguments the tests
// vary; a share of 0 means exclusive use. Table-driven tests cover dispositions, share modes and
// seeks, and the others walk through one sequence of calls. Many steps build on the state left by
// earlier ones, such as open handles, the file pointer or held locks, so their order matters. Last
// errors are read before another call can replace them.
HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags = 0) {
    return CreateFileA(path.c_str(), access, share, nullptr, disposition, flags | FILE_ATTRIBUTE_NORMAL, nullptr);
}

// One row of the disposition table: whether a file holding "old" is there beforehand, and what the
// call must return and leave behind.
struct DispositionCase {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;  // the last error after the call
    const char* contents;  // the file's contents afterwards; null: no file
};

TEST_F(Files, CreationDispositions) {
    const DispositionCase cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(n));
        // Each row works on a name of its own, so that no row sees a file left by another. The
        // counter moves on only here, after the trace text has used it.
        std::string name = "f" + std::to_string(n++);
        if (c.exists) Write(name, "old");
        // A value no case expects. It proves that a successful open sets the last error too:
        // CREATE_ALWAYS and OPEN_ALWAYS succeed with ERROR_ALREADY_EXISTS when the file was there,
        // and with ERROR_SUCCESS when they made it.
        SetLastError(0xDEAD);
        HANDLE h = Open(Path(name), GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(h));
        }
        // Checked for failed opens as well: CREATE_NEW on an existing file must leave "old" in
        // place, and OPEN_EXISTING on a missing one must not create it.
        EXPECT_EQ(Exists(name), c.contents != nullptr);
        if (c.contents) {
            EXPECT_EQ(Read(name), c.contents);
        }
    }
}

TEST_F(Files, OpenErrors) {
    std::filesystem::create_directory(Path("dir"));
    // The parent folder is missing, which is reported differently from a missing file in a folder
    // that exists. The next case shows that CREATE_ALWAYS does not create the parent either.
    EXPECT_EQ(Open(Path("missing/f"), GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(Open(Path("missing/f"), GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(Open(Path("dir"), GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // With CREATE_NEW the taken name is what counts, so a folder gives ERROR_FILE_EXISTS here and
    // not the ERROR_ACCESS_DENIED of the plain open above.
    EXPECT_EQ(Open(Path("dir"), GENERIC_WRITE, 0, CREATE_NEW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(Open(Path("a*b"), GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
    // The last 0 is the disposition, and it is none of the five defined values.
    EXPECT_EQ(Open(Path("f"), GENERIC_WRITE, 0, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A folder opens for its handle with backup semantics.
    HANDLE dir = Open(Path("dir"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    ASSERT_NE(dir, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION info;
    ASSERT_TRUE(GetFileInformationByHandle(dir, &info));
    EXPECT_TRUE(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(dir);
}

// Two opens of the same file. The second succeeds only if the first handle's share mode allows its
// access and its own share mode allows the access the first already has.
struct ShareCase {
    DWORD firstAccess, firstShare, secondAccess, secondShare;
    bool secondOpens;
};

TEST_F(Files, ShareModesBetweenHandles) {
    const DWORD R = GENERIC_READ, W = GENERIC_WRITE, RW = R | W;
    const DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE, SD = FILE_SHARE_DELETE;
    // Traced for the fourth row: the first handle writes and shares reading, so the second may
    // read as far as the first is concerned; but the second shares only reading, which the
    // existing writer breaks. Adding FILE_SHARE_WRITE to the second, as in the fifth row, lets it
    // in.
    const ShareCase cases[] = {
        {R, SR, R, SR, true},            {R, SR, W, SR | SW, false},  // the first refuses writers
        {R, SR | SW, W, SR | SW, true},  {W, SR, R, SR, false},       // the second refuses the writer
        {W, SR, R, SR | SW, true},       {RW, 0, R, SR | SW, false},  // exclusive
        {0, 0, RW, 0, true},             // attributes only take no part in sharing
        {RW, 0, FILE_READ_ATTRIBUTES, 0, true},
        {R, SR, RW, SR | SW, false},     {R, SR | SW | SD, DELETE, SR | SW, true},
        {R, SR, DELETE, SR | SW | SD, false},
    };
    Write("f", "x");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(n++));
        HANDLE a = Open(Path("f"), c.firstAccess, c.firstShare, OPEN_EXISTING);
        ASSERT_NE(a, INVALID_HANDLE_VALUE);
        HANDLE b = Open(Path("f"), c.secondAccess, c.secondShare, OPEN_EXISTING);
        EXPECT_EQ(b != INVALID_HANDLE_VALUE, c.secondOpens);
        if (b == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        } else {
            CloseHandle(b);
        }
        // All rows use the same file, so a handle left open here would change the outcome of the
        // next row.
        CloseHandle(a);
    }
    // A sharing violation leaves the file alone: CREATE_ALWAYS does not empty it.
    HANDLE a = Open(Path("f"), R, SR, OPEN_EXISTING);
    EXPECT_EQ(Open(Path("f"), W, SR | SW, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Read("f"), "x");
    // Deleting and moving need the other handles to share deletion, and this one shares only
    // reading. Once it is closed, the same delete succeeds, which shows that the handle alone
    // stood in the way.
    EXPECT_FALSE(DeleteFileA(Path("f").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(MoveFileA(Path("f").c_str(), Path("g").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(a);
    EXPECT_TRUE(DeleteFileA(Path("f").c_str()));
}

TEST_F(Files, DeleteOnCloseWaitsForTheLastHandle) {
    HANDLE a = Open(Path("t"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, CREATE_NEW,
                    FILE_FLAG_DELETE_ON_CLOSE);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    // A handle without FILE_SHARE_DELETE cannot join one that will delete.
    EXPECT_EQ(Open(Path("t"), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING),
              INVALID_HANDLE_VALUE);
    // This handle has to share writing because the first one writes, and deletion because the
    // first one will delete.
    HANDLE b = Open(Path("t"), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    ASSERT_NE(b, INVALID_HANDLE_VALUE);
    // The handle that asked for deletion goes first. The file must still be there, because the
    // second handle keeps it in use until it is closed too.
    CloseHandle(a);
    EXPECT_TRUE(Exists("t"));
    CloseHandle(b);
    EXPECT_FALSE(Exists("t"));
}

TEST_F(Files, ReadOnlyFiles) {
    // The attribute applies to later opens. The handle that creates the file keeps the write
    // access it asked for, since otherwise a read-only file could never be given contents.
    HANDLE h = Open(Path("ro"), GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_READONLY);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written;
    EXPECT_TRUE(WriteFile(h, "abc", 3, &written, nullptr));  // the creating handle may write
    CloseHandle(h);
    EXPECT_EQ(GetFileAttributesA(Path("ro").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Open(Path("ro"), GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileA(Path("ro").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    HANDLE r = Open(Path("ro"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(r, INVALID_HANDLE_VALUE);
    CloseHandle(r);
    // The attribute has to be cleared first: the delete that was refused above succeeds
    // afterwards.
    ASSERT_TRUE(SetFileAttributesA(Path("ro").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA(Path("ro").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileA(Path("ro").c_str()));
}

TEST_F(Files, ReadAndWrite) {
    HANDLE h = Open(Path("rw"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    // The write left the file pointer at 11, so it must be moved back before there is anything to
    // read. From 6 on, 5 bytes remain of the 16 asked for.
    EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
    char buf[16] = {};
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    // ReadFile adds no terminator, so the text is built from the count it returned.
    EXPECT_EQ(std::string(buf, n), "world");
    // At the end: success with nothing read.
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 0u);

    // With OVERLAPPED: the given offset, and the file pointer follows.
    OVERLAPPED ov = {};
    ov.Offset = 2;
    ASSERT_TRUE(ReadFile(h, buf, 3, &n, &ov));
    EXPECT_EQ(std::string(buf, n), "llo");
    // InternalHigh receives the number of bytes transferred, the same 3 as in n.
    EXPECT_EQ(ov.InternalHigh, 3u);
    // A move of 0 from the current position changes nothing and just reports it: offset 2 plus 3
    // bytes read is 5.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 5u);
    // The structure is cleared before it is used again, so that no results of the last transfer
    // remain in it.
    ov = {};
    ov.Offset = 0;
    ASSERT_TRUE(WriteFile(h, "J", 1, &n, &ov));
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 1u);
    // Reading at the end through OVERLAPPED is ERROR_HANDLE_EOF.
    ov = {};
    ov.Offset = 100;
    // The file has 11 bytes, so offset 100 lies past its end. Unlike the plain read above, this
    // one fails, and a caller has to treat ERROR_HANDLE_EOF as the normal end.
    EXPECT_FALSE(ReadFile(h, buf, 3, &n, &ov));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HANDLE_EOF));
    CloseHandle(h);
    EXPECT_EQ(Read("rw"), "Jello world");

    HANDLE w = Open(Path("rw"), GENERIC_WRITE, 0, OPEN_EXISTING);
    // The access asked for at the open binds the handle, whatever the file itself would permit: a
    // write handle cannot read and a read handle cannot write.
    EXPECT_FALSE(ReadFile(w, buf, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(w);
    HANDLE r = Open(Path("rw"), GENERIC_READ, 0, OPEN_EXISTING);
    EXPECT_FALSE(WriteFile(r, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(GetFileType(r), static_cast<DWORD>(FILE_TYPE_DISK));
    CloseHandle(r);
    EXPECT_FALSE(ReadFile(r, buf, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Files, FilePointerAndSize) {
    HANDLE h = Open(Path("p"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    DWORD n;
    WriteFile(h, "0123456789", 10, &n, nullptr);
    // low and high together form one signed 64-bit distance when a high part is passed. withHigh
    // chooses between that and a null pointer, in which case low alone is signed.
    struct Case {
        LONG low;
        bool withHigh;
        LONG high;
        DWORD method;
        DWORD result;
        LONG highAfter;
        DWORD error;
    };
    // The rows share one handle and run in order: 3 from the start, then 2 further gives 5. The
    // file has 10 bytes, so -1 from the end is 9, while -20 would land at -10 and is refused.
    const Case cases[] = {
        {3, false, 0, FILE_BEGIN, 3, 0, NO_ERROR},
        {2, false, 0, FILE_CURRENT, 5, 0, NO_ERROR},
        {-1, false, 0, FILE_END, 9, 0, NO_ERROR},
        {-20, false, 0, FILE_END, INVALID_SET_FILE_POINTER, 0, ERROR_NEGATIVE_SEEK},
        {0, true, 1, FILE_BEGIN, 0, 1, NO_ERROR},  // 4 GiB, past the end
        {-1, true, 0, FILE_BEGIN, 0xFFFFFFFF, 0, NO_ERROR},  // a position that looks like failure
        {-1, true, -1, FILE_CURRENT, 0xFFFFFFFE, 0, NO_ERROR},  // back one byte
        {5, false, 0, 7, INVALID_SET_FILE_POINTER, 0, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " " + std::to_string(c.high));
        // A copy, because the call writes the new high part back through the pointer and the table
        // is const.
        LONG high = c.high;
        // 0xFFFFFFFF is both the failure value and a valid low part, so a caller can only tell
        // them apart by the last error. Success therefore has to replace this value with NO_ERROR.
        SetLastError(0xDEAD);
        EXPECT_EQ(SetFilePointer(h, c.low, c.withHigh ? &high : nullptr, c.method), c.result);
        EXPECT_EQ(GetLastError(), c.error);
        if (c.withHigh) {
            EXPECT_EQ(high, c.highAfter);
        }
    }
    // Without a high part a position past 4 GiB cannot be told: it fails.
    LONG high = 1;
    // A high part of 1 with a low part of 0 places the pointer at exactly 4 GiB.
    SetFilePointer(h, 0, &high, FILE_BEGIN);
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_NE(GetLastError(), static_cast<DWORD>(NO_ERROR));

    LARGE_INTEGER pos, moved;
    pos.QuadPart = 4;
    ASSERT_TRUE(SetFilePointerEx(h, pos, &moved, FILE_BEGIN));
    EXPECT_EQ(moved.QuadPart, 4);
    // The file is cut at the current pointer, which was just set to 4, so "456789" is dropped.
    ASSERT_TRUE(SetEndOfFile(h));
    // Starts with a value the call must overwrite, so the zero checked below cannot be left over.
    DWORD sizeHigh = 7;
    EXPECT_EQ(GetFileSize(h, &sizeHigh), 4u);
    EXPECT_EQ(sizeHigh, 0u);
    LARGE_INTEGER size;
    ASSERT_TRUE(GetFileSizeEx(h, &size));
    EXPECT_EQ(size.QuadPart, 4);
    EXPECT_TRUE(FlushFileBuffers(h));
    CloseHandle(h);
    EXPECT_EQ(Read("p"), "0123");
}

TEST_F(Files, ByteRangeLocks) {
    Write("l", std::string(100, 'x'));
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE a = Open(Path("l"), GENERIC_READ | GENERIC_WRITE, share, OPEN_EXISTING);
    HANDLE b = Open(Path("l"), GENERIC_READ | GENERIC_WRITE, share, OPEN_EXISTING);
    // The arguments are the offset and then the length, each as a low and a high part: 20 bytes
    // from 10, so bytes 10 to 29 are locked.
    ASSERT_TRUE(LockFile(a, 10, 0, 20, 0));
    EXPECT_FALSE(LockFile(a, 15, 0, 1, 0));  // overlapping, even through the same handle
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
    // This range would be 29 to 38 and shares byte 29 with the lock; the next one begins at 30 and
    // fits.
    EXPECT_FALSE(LockFile(b, 29, 0, 10, 0));
    EXPECT_TRUE(LockFile(b, 30, 0, 10, 0));  // adjacent ranges do not overlap

    char buf[8];
    DWORD n;
    OVERLAPPED ov = {};
    ov.Offset = 12;
    EXPECT_FALSE(ReadFile(b, buf, 4, &n, &ov));  // a's range refuses b
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
    EXPECT_TRUE(ReadFile(a, buf, 4, &n, &ov));
    // Eight bytes from 0 end at byte 7, before the lock that starts at 10.
    ov.Offset = 0;
    EXPECT_TRUE(ReadFile(b, buf, 8, &n, &ov));  // outside the range

    EXPECT_FALSE(UnlockFile(a, 10, 0, 19, 0));  // only the exact range unlocks
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_TRUE(UnlockFile(a, 10, 0, 20, 0));
    ov.Offset = 12;
    EXPECT_TRUE(ReadFile(b, buf, 4, &n, &ov));

    // A shared lock lets everyone read and nobody write.
    OVERLAPPED at = {};
    at.Offset = 50;
    // LockFileEx takes the offset from the OVERLAPPED and only the length as arguments: bytes 50
    // to 59. Without LOCKFILE_FAIL_IMMEDIATELY, a conflict would wait for the other lock and could
    // hang the test.
    ASSERT_TRUE(LockFileEx(a, LOCKFILE_FAIL_IMMEDIATELY, 0, 10, 0, &at));
    EXPECT_TRUE(LockFileEx(b, LOCKFILE_FAIL_IMMEDIATELY, 0, 10, 0, &at));
    // One byte of overlap with the shared locks is enough to refuse an exclusive one.
    EXPECT_FALSE(LockFileEx(b, LOCKFILE_FAIL_IMMEDIATELY | LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at));
    // The rule binds the holders too: this handle has a shared lock on byte 50 itself and still
    // may not write there.
    EXPECT_FALSE(WriteFile(a, "y", 1, &n, &at));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
    EXPECT_TRUE(ReadFile(b, buf, 1, &n, &at));

    // Closing a handle releases its locks.
    CloseHandle(a);
    EXPECT_TRUE(LockFile(b, 10, 0, 20, 0));
    CloseHandle(b);
}

TEST_F(Files, TimesAreFileTimesSince1601) {
    HANDLE h = Open(Path("t"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    // 2001-09-09 01:46:40 UTC is Unix time 1000000000.
    const ULONGLONG ticks = (1000000000ULL + 11644473600ULL) * 10000000ULL;
    // A FILETIME counts units of 100 nanoseconds since 1601. The seconds between 1601 and 1970
    // were added before multiplying, and the 64-bit result is split here into its low and high 32
    // bits.
    FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    // Null pointers leave the creation and access times alone; only the write time is set.
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
    FILETIME created, accessed, written;
    ASSERT_TRUE(GetFileTime(h, &created, &accessed, &written));
    EXPECT_EQ(written.dwLowDateTime, ft.dwLowDateTime);
    EXPECT_EQ(written.dwHighDateTime, ft.dwHighDateTime);
    CloseHandle(h);
    struct stat st;
    ASSERT_EQ(stat(Path("t").c_str(), &st), 0);
    // Checks the conversion from the other side: the Windows time must reach the disk as the Unix
    // second it was computed from.
    EXPECT_EQ(st.st_mtime, 1000000000);

    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(Path("t").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, ft.dwLowDateTime);
    EXPECT_EQ(data.nFileSizeLow, 0u);
    EXPECT_FALSE(GetFileAttributesExA(Path("t").c_str(), GetFileExMaxInfoLevel, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(Files, AttributesByName) {
    Write(".hidden", "");
    Write("plain", "abc");
    std::filesystem::create_directory(Path("dir"));
    // The leading dot alone makes the file hidden; no attribute was set.
    EXPECT_EQ(GetFileAttributesA(Path(".hidden").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetFileAttributesA(Path("plain").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA(Path("dir").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesA(Path("none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Here the folder part is missing, not just the last name, and the error changes accordingly.
    EXPECT_EQ(GetFileAttributesA(Path("none/x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    ASSERT_TRUE(SetFileAttributesA(Path("plain").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    // The archive attribute is accepted when set but not reported back; only read-only remains.
    EXPECT_EQ(GetFileAttributesA(Path("plain").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    struct stat st;
    stat(Path("plain").c_str(), &st);
    // 0222 covers the write permission of owner, group and others, and read-only must clear all
    // three.
    EXPECT_EQ(st.st_mode & 0222, 0u);
    // INVALID_FILE_ATTRIBUTES is the failure value of GetFileAttributes, so passing it back by
    // mistake has to be refused.
    EXPECT_FALSE(SetFileAttributesA(Path("plain").c_str(), INVALID_FILE_ATTRIBUTES));
}

TEST_F(Files, NamesMatchWithoutRegardToCase) {
    std::filesystem::create_directory(Path("Letters"));
    Write("Letters/Cover.TXT", "dear");
    // Both the folder and the file differ in case from the names on disk, and backslashes separate
    // them, so every part of the path has to be looked up.
    HANDLE h = Open(Root() + "\\LETTERS\\cover.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buf[8];
    DWORD n;
    ReadFile(h, buf, sizeof buf, &n, nullptr);
    EXPECT_EQ(std::string(buf, n), "dear");
    CloseHandle(h);
    // OPEN_ALWAYS opens the file that is there rather than making a twin.
    h = Open(Path("letters/COVER.txt"), GENERIC_READ, FILE_SHARE_READ, OPEN_ALWAYS);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(h);
    // One entry in the folder proves that the differently spelled open created nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("Letters")), {}), 1);
}

TEST_F(Files, TextOfNamesIsConvertedAtTheBoundary) {
    // 0xE9 is 'é' in Windows-1252; on disk the name is UTF-8.
    HANDLE a = Open(Path("caf\xE9.txt"), GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    CloseHandle(a);
    EXPECT_TRUE(Exists("caf\xC3\xA9.txt"));
    // Windows-1252 has neither of these two characters, so the name can only be passed through the
    // wide call. On disk each becomes three UTF-8 bytes.
    std::u16string wide = std::u16string(Root().begin(), Root().end()) + u"/\u65E5\u672C.txt";
    HANDLE w = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(w, INVALID_HANDLE_VALUE);
    CloseHandle(w);
    EXPECT_TRUE(Exists("\xE6\x97\xA5\xE6\x9C\xAC.txt"));
    EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(DeleteFileW(wide.c_str()));
}

TEST_F(Files, MoveFile) {
    Write("a", "A");
    Write("b", "B");
    // A plain move does not replace an existing target. Both files stay, which the replacing move
    // below relies on.
    EXPECT_FALSE(MoveFileA(Path("a").c_str(), Path("b").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_TRUE(MoveFileExA(Path("a").c_str(), Path("b").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(Exists("a"));
    EXPECT_EQ(Read("b"), "A");
    EXPECT_FALSE(MoveFileA(Path("nothing").c_str(), Path("c").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A new letter case is a rename, not a clash with itself.
    ASSERT_TRUE(MoveFileA(Path("b").c_str(), Path("B").c_str()));
    EXPECT_TRUE(Exists("B"));
    EXPECT_FALSE(Exists("b"));
    // Folders move too.
    std::filesystem::create_directory(Path("d"));
    Write("d/x", "X");
    ASSERT_TRUE(MoveFileA(Path("d").c_str(), Path("e").c_str()));
    EXPECT_EQ(Read("e/x"), "X");
    std::filesystem::create_directory(Path("f"));
    // MOVEFILE_REPLACE_EXISTING covers files only: even an empty folder is not replaced by a file.
    EXPECT_FALSE(MoveFileExA(Path("B").c_str(), Path("f").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(Files, MoveFileAcrossFileSystems) {
    // /dev/shm is a file system of its own on Linux; skip where it is not.
    struct stat shm, here;
    // The order of the tests matters: the device numbers are compared only when both stat calls
    // have filled their structures.
    if (stat("/dev/shm", &shm) != 0 || stat(Root().c_str(), &here) != 0 || shm.st_dev == here.st_dev)
        CVDESK_SKIP_NOT_OURS("no second file system");
    // The target lies in a folder shared by all processes, so the process id keeps test runs at
    // the same time apart.
    std::string target = "/dev/shm/cvdesk-move-" + std::to_string(getpid());
    Write("m", "moved");
    // A rename cannot cross file systems. Without MOVEFILE_COPY_ALLOWED the move fails and leaves
    // the source, which the next call then moves by copying and deleting.
    EXPECT_FALSE(MoveFileExA(Path("m").c_str(), target.c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SAME_DEVICE));
    ASSERT_TRUE(MoveFileExA(Path("m").c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED));
    EXPECT_FALSE(Exists("m"));
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "moved");
    // The target is outside the test's own folder, so it has to be removed here.
    std::filesystem::remove(target);
}

TEST_F(Files, ReplaceFileKeepsTheReplacedFilesNameAndPermissions) {
    Write("doc", "old");
    // The two files get different permissions, 0640 and 0600, so that the result shows whose were
    // kept.
    chmod(Path("doc").c_str(), 0640);
    Write("new", "replacement");
    chmod(Path("new").c_str(), 0600);
    struct stat before {};
    stat(Path("doc").c_str(), &before);
    // The arguments are the file to replace, its replacement and the name under which the old
    // contents are kept.
    ASSERT_TRUE(ReplaceFileA(Path("doc").c_str(), Path("new").c_str(), Path("doc.bak").c_str(), 0, nullptr, nullptr));
    EXPECT_EQ(Read("doc"), "replacement");
    EXPECT_EQ(Read("doc.bak"), "old");
    EXPECT_FALSE(Exists("new"));
    struct stat after {};
    stat(Path("doc").c_str(), &after);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // A different inode shows that another file now has the name, and that the new text was not
    // written into the old file.
    EXPECT_NE(after.st_ino, before.st_ino);

    // Failures leave both files as they were.
    Write("new", "second");
    // This handle does not share deletion, which blocks the replacement. It has to be closed
    // before the next case, so that the permissions alone cause that failure.
    HANDLE held = Open(Path("doc"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReplaceFileA(Path("doc").c_str(), Path("new").c_str(), nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNABLE_TO_REMOVE_REPLACED));
    CloseHandle(held);
    // 0440 has no write permission, which makes the file read-only.
    chmod(Path("doc").c_str(), 0440);
    EXPECT_FALSE(ReplaceFileA(Path("doc").c_str(), Path("new").c_str(), nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(ReplaceFileA(Path("none").c_str(), Path("new").c_str(), nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(Read("doc"), "replacement");
    EXPECT_EQ(Read("new"), "second");
}

TEST_F(Files, CopyFile) {
    Write("src", "data");
    chmod(Path("src").c_str(), 0444);
    ASSERT_TRUE(CopyFileA(Path("src").c_str(), Path("dst").c_str(), TRUE));
    EXPECT_EQ(Read("dst"), "data");
    // The source had no write permission, and the copy takes that over as its read-only attribute.
    EXPECT_EQ(GetFileAttributesA(Path("dst").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    // The copy must be writable again before it can be given the different contents that show
    // whether it gets overwritten.
    chmod(Path("dst").c_str(), 0644);
    Write("dst", "older");
    // The last argument TRUE means that an existing target is an error; with FALSE, as below, it
    // is overwritten.
    EXPECT_FALSE(CopyFileA(Path("src").c_str(), Path("dst").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_TRUE(CopyFileA(Path("src").c_str(), Path("dst").c_str(), FALSE));
    EXPECT_EQ(Read("dst"), "data");
    EXPECT_FALSE(CopyFileA(Path("none").c_str(), Path("x").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Files, Directories) {
    EXPECT_TRUE(CreateDirectoryA(Path("d").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(Path("d").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Only the last folder of a path is created; the missing "x" is not made along the way.
    EXPECT_FALSE(CreateDirectoryA(Path("x/y").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    Write("d/f", "");
    EXPECT_FALSE(RemoveDirectoryA(Path("d").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    // Each call keeps to its own kind: RemoveDirectory refuses a file, and DeleteFile refuses a
    // folder.
    EXPECT_FALSE(RemoveDirectoryA(Path("d/f").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    EXPECT_FALSE(DeleteFileA(Path("d").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The file has to go first, because only an empty folder can be removed.
    EXPECT_TRUE(DeleteFileA(Path("d/f").c_str()));
    EXPECT_TRUE(RemoveDirectoryA(Path("d").c_str()));
    EXPECT_FALSE(RemoveDirectoryA(Path("d").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
