// Files, directories, paths, temporary files and volumes.
//
// Paths passed in accept '\' and '/' and an optional drive letter ("C:\x" names /x);
// paths returned are the operating system's, with '/' separators.  The ANSI
// forms take and give Windows-1252 text, the wide forms UTF-16.  File names
// are matched without regard to case when the exact name does not exist, as
// on Windows.
#pragma once
#include <winbase.h>

// Access rights specific to files.
#ifndef FILE_READ_DATA
#define FILE_READ_DATA 0x0001
// The pairs that share a value are one bit read in two ways, by whether the handle names a file or
// a directory: 0x0001 is reading data or listing, 0x0002 writing data or adding a file, 0x0004
// appending or adding a subdirectory, 0x0020 executing or traversing.
#define FILE_LIST_DIRECTORY 0x0001
#define FILE_WRITE_DATA 0x0002
#define FILE_ADD_FILE 0x0002
#define FILE_APPEND_DATA 0x0004
#define FILE_ADD_SUBDIRECTORY 0x0004
#define FILE_READ_EA 0x0008
#define FILE_WRITE_EA 0x0010
#define FILE_EXECUTE 0x0020
#define FILE_TRAVERSE 0x0020
#define FILE_DELETE_CHILD 0x0040
#define FILE_READ_ATTRIBUTES 0x0080
#define FILE_WRITE_ATTRIBUTES 0x0100
// 0x1FF is the nine specific rights above taken together, 0x0001 up to 0x0100. A new specific
// right would need this mask widened too.
#define FILE_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x1FF)
// The file-specific part is 0x0001 | 0x0080 | 0x0008 = 0x0089.
#define FILE_GENERIC_READ (STANDARD_RIGHTS_READ | FILE_READ_DATA | FILE_READ_ATTRIBUTES | FILE_READ_EA | SYNCHRONIZE)
// The file-specific part is 0x0002 | 0x0100 | 0x0010 | 0x0004 = 0x0116. It has no bit in common
// with the 0x0089 of FILE_GENERIC_READ, but both masks hold SYNCHRONIZE, so a plain overlap test
// cannot tell reading from writing; test the specific bits.
#define FILE_GENERIC_WRITE \
    (STANDARD_RIGHTS_WRITE | FILE_WRITE_DATA | FILE_WRITE_ATTRIBUTES | FILE_WRITE_EA | FILE_APPEND_DATA | SYNCHRONIZE)
#define FILE_GENERIC_EXECUTE (STANDARD_RIGHTS_EXECUTE | FILE_READ_ATTRIBUTES | FILE_EXECUTE | SYNCHRONIZE)
#endif
#ifndef STANDARD_RIGHTS_EXECUTE
// FILE_GENERIC_EXECUTE above already names this macro. That works because a macro body is expanded
// where it is used, not where it is defined. The guard is separate so that a header which supplied
// the group above without this name still gets it.
#define STANDARD_RIGHTS_EXECUTE READ_CONTROL
#endif
#ifndef FILE_ATTRIBUTE_SPARSE_FILE
// This attribute and the two below have a guard each, so an earlier header may define some of them
// and not the others.
#define FILE_ATTRIBUTE_SPARSE_FILE 0x00000200
#endif
#ifndef FILE_ATTRIBUTE_NOT_CONTENT_INDEXED
#define FILE_ATTRIBUTE_NOT_CONTENT_INDEXED 0x00002000
#endif
#ifndef FILE_ATTRIBUTE_ENCRYPTED
#define FILE_ATTRIBUTE_ENCRYPTED 0x00004000
#endif

// CreateFile creation dispositions.
#define CREATE_NEW 1
// The dispositions are consecutive numbers, not bits: 1 | 2 would read as OPEN_EXISTING. Compare
// them with == or a switch. This one empties a file that exists, where CREATE_NEW fails.
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
// Needs both an existing file and write access, unlike CREATE_ALWAYS, which makes the file when it
// is absent.
#define TRUNCATE_EXISTING 5

// CreateFile flags.
#define FILE_FLAG_WRITE_THROUGH 0x80000000
// These flags travel in the same argument as the FILE_ATTRIBUTE_ values. They start at 0x00100000,
// well above the attributes defined here, so the two sets can be combined with |.
#define FILE_FLAG_OVERLAPPED 0x40000000
#define FILE_FLAG_NO_BUFFERING 0x20000000
#define FILE_FLAG_RANDOM_ACCESS 0x10000000
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000
// Ties the file's life to its handles: the name goes when the last one closes, so no separate
// DeleteFile is needed.
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000
// On Windows this is the flag that lets CreateFile open a directory.
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000
#define FILE_FLAG_POSIX_SEMANTICS 0x01000000
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000
#define FILE_FLAG_OPEN_NO_RECALL 0x00100000

// SetFilePointer move methods.
#define FILE_BEGIN 0
// The distance is signed, so with this method or FILE_END a negative value moves towards the start
// of the file.
#define FILE_CURRENT 1
#define FILE_END 2

// GetFileType results.
#define FILE_TYPE_UNKNOWN 0x0000
#define FILE_TYPE_DISK 0x0001
#define FILE_TYPE_CHAR 0x0002
// 3 is a value of its own and not DISK | CHAR, so compare the type with == after masking off
// FILE_TYPE_REMOTE, which is a separate bit.
#define FILE_TYPE_PIPE 0x0003
#define FILE_TYPE_REMOTE 0x8000

// MoveFileEx flags.
#define MOVEFILE_REPLACE_EXISTING 0x00000001
// Lets a move to another file system be done as a copy followed by a delete. Such a move is not
// one step, unlike a rename within a file system.
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004
#define MOVEFILE_WRITE_THROUGH 0x00000008
#define MOVEFILE_CREATE_HARDLINK 0x00000010
#define MOVEFILE_FAIL_IF_NOT_TRACKABLE 0x00000020

// ReplaceFile flags.
#define REPLACEFILE_WRITE_THROUGH 0x00000001
#define REPLACEFILE_IGNORE_MERGE_ERRORS 0x00000002
#define REPLACEFILE_IGNORE_ACL_ERRORS 0x00000004

// LockFileEx flags.
#define LOCKFILE_FAIL_IMMEDIATELY 0x00000001
// Without this bit the lock is shared, and without LOCKFILE_FAIL_IMMEDIATELY the call waits, so
// flags of 0 ask for a shared lock and wait for it.
#define LOCKFILE_EXCLUSIVE_LOCK 0x00000002

// GetDriveType results.
#define DRIVE_UNKNOWN 0
// A root that does not exist gives 1, not 0, so testing the result for non-zero does not show that
// the drive is there.
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

// GetVolumeInformation file-system flags.
#define FILE_CASE_SENSITIVE_SEARCH 0x00000001
// Keeping the case of names and telling names apart by case are separate properties: a file system
// can store "Readme" as written and still find it as "README".
#define FILE_CASE_PRESERVED_NAMES 0x00000002
#define FILE_UNICODE_ON_DISK 0x00000004
#define FILE_PERSISTENT_ACLS 0x00000008
#define FILE_FILE_COMPRESSION 0x00000010
#define FILE_VOLUME_QUOTAS 0x00000020
#define FILE_SUPPORTS_SPARSE_FILES 0x00000040
#define FILE_SUPPORTS_REPARSE_POINTS 0x00000080
#define FILE_VOLUME_IS_COMPRESSED 0x00008000
#define FILE_READ_ONLY_VOLUME 0x00080000
#define FILE_SUPPORTS_HARD_LINKS 0x00400000

// OpenFile styles.
#define OFS_MAXPATHNAME 128
// The access modes are the numbers 0, 1 and 2 in the low two bits. OF_READ is 0 and cannot be
// tested with &; mask with 3 and compare.
#define OF_READ 0x00000000
#define OF_WRITE 0x00000001
#define OF_READWRITE 0x00000002
#define OF_SHARE_COMPAT 0x00000000
// The sharing modes are one field under the mask 0x70, not separate bits: OF_SHARE_DENY_READ
// (0x30) contains the bits of both OF_SHARE_EXCLUSIVE (0x10) and OF_SHARE_DENY_WRITE (0x20). Mask
// first, then compare.
#define OF_SHARE_EXCLUSIVE 0x00000010
#define OF_SHARE_DENY_WRITE 0x00000020
#define OF_SHARE_DENY_READ 0x00000030
#define OF_SHARE_DENY_NONE 0x00000040
// From here on each style is a single bit that can be added to an access mode and a sharing mode.
#define OF_PARSE 0x00000100
#define OF_DELETE 0x00000200
#define OF_VERIFY 0x00000400
#define OF_CANCEL 0x00000800
#define OF_CREATE 0x00001000
#define OF_PROMPT 0x00002000
#define OF_EXIST 0x00004000
#define OF_REOPEN 0x00008000

// The record OpenFile fills for its caller, and reads back for OF_REOPEN. Its fields add up to 1 +
// 1 + 2 + 2 + 2 + 128 = 136 bytes, which still fits the one-byte length in cBytes.
typedef struct _OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    // A WORD, while GetLastError gives a DWORD, so only the low 16 bits of an error code fit here.
    WORD nErrCode;
    WORD Reserved1;
    WORD Reserved2;
    // Holds 127 chars and the terminator, less than half of MAX_PATH, so a path that other calls
    // here accept may be too long for OpenFile.
    CHAR szPathName[OFS_MAXPATHNAME];
} OFSTRUCT, *LPOFSTRUCT, *POFSTRUCT;

// One match of a search, in ANSI text. FindFirstFileA and FindNextFileA write into the caller's
// copy, so anything to be kept must be copied out before the next call.
typedef struct _WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    // The size is ((UINT64)nFileSizeHigh << 32) | nFileSizeLow. A file of 5,368,709,120 bytes has
    // 1 here and 0x40000000 in the low half. The high half comes first, so on a little-endian
    // machine the two fields cannot be read as one 64-bit integer.
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    // The bare name without its folder. To open the match, join it to the folder part of the
    // search pattern.
    CHAR cFileName[MAX_PATH];
    // An 8.3 name needs at most 8 + 1 + 3 = 12 chars and a terminator, so 14 is enough.
    CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

// The same fields with UTF-16 names. The name arrays make its size differ from the ANSI record, so
// one cannot be cast to the other. MAX_PATH counts 16-bit units here, and a character outside the
// basic plane takes two of them.
typedef struct _WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
} WIN32_FIND_DATAW, *PWIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;

// The unsuffixed record is the ANSI one, to agree with the inline FindFirstFile and FindNextFile
// at the end of this header. Changing one side alone would stop callers compiling.
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;
typedef PWIN32_FIND_DATAA PWIN32_FIND_DATA;
typedef LPWIN32_FIND_DATAA LPWIN32_FIND_DATA;

// The level tells GetFileAttributesEx which record its untyped pointer refers to.
// GetFileExMaxInfoLevel is the bound after the last real level, not a level to ask for.
typedef enum _GET_FILEEX_INFO_LEVELS {
    GetFileExInfoStandard,
    GetFileExMaxInfoLevel
} GET_FILEEX_INFO_LEVELS;

// The record for GetFileExInfoStandard. It is passed as LPVOID, so the compiler does not catch a
// wrong type. Its fields match the start of the find records, in the same order.
typedef struct _WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
} WIN32_FILE_ATTRIBUTE_DATA, *LPWIN32_FILE_ATTRIBUTE_DATA;

// Describes an open file. The volume serial number stands between the times and the size, so
// unlike WIN32_FILE_ATTRIBUTE_DATA this record does not share the start of the find records.
typedef struct _BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    // More than 1 means that other names lead to the same contents, so deleting one name does not
    // free the data.
    DWORD nNumberOfLinks;
    // The two index halves together with dwVolumeSerialNumber identify the file. To learn whether
    // two handles name the same file, compare all three fields; the index alone can repeat on
    // another volume.
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
} BY_HANDLE_FILE_INFORMATION, *PBY_HANDLE_FILE_INFORMATION, *LPBY_HANDLE_FILE_INFORMATION;

extern "C" {
// Opening, reading and writing.  Share modes are enforced between the
// handles of this process; a file opened without FILE_SHARE_DELETE cannot be
// deleted or renamed while it is open.
PLATFORM_API HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                                       LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                                       DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
// Failure is INVALID_HANDLE_VALUE, not NULL, so a test against NULL misses it. The result goes
// back through CloseHandle.
PLATFORM_API HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                                       LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                                       DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
// At the end of a disk file a synchronous read succeeds with a count of 0, so a read loop must
// test the count as well as the result. A count below the request is not an error.
PLATFORM_API BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                                  LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped);
PLATFORM_API BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                                   LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
// The result is only the low half of the new position, and failure is 0xFFFFFFFF, which is also
// the low half of a real position such as 0x1FFFFFFFF. When passing a high half, call
// SetLastError(NO_ERROR) first and check GetLastError after that value. With a NULL high pointer
// the distance is a signed 32-bit number.
PLATFORM_API DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                                         DWORD dwMoveMethod);
// Gives success and position separately, so no position can be mistaken for a failure.
PLATFORM_API BOOL WINAPI SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove,
                                          PLARGE_INTEGER lpNewFilePointer, DWORD dwMoveMethod);
// Has the same ambiguity as SetFilePointer: a file of 4,294,967,295 bytes returns the value that
// also means failure, and only the last error tells them apart. GetFileSizeEx avoids this.
PLATFORM_API DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
PLATFORM_API BOOL WINAPI GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize);
// Cuts or extends the file at the current file pointer, so the pointer must be set first. To make
// a file 100 bytes long, seek to 100 from FILE_BEGIN and then call this.
PLATFORM_API BOOL WINAPI SetEndOfFile(HANDLE hFile);
PLATFORM_API BOOL WINAPI FlushFileBuffers(HANDLE hFile);
// FILE_TYPE_UNKNOWN is both a possible answer and the failure value; the last error separates the
// two.
PLATFORM_API DWORD WINAPI GetFileType(HANDLE hFile);
PLATFORM_API BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                                     LPFILETIME lpLastWriteTime);
// A NULL pointer leaves that time as it is. A FILETIME counts 100-nanosecond steps in UTC, so one
// second is 10,000,000.
PLATFORM_API BOOL WINAPI SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                                     const FILETIME* lpLastWriteTime);
PLATFORM_API BOOL WINAPI GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation);

// Byte-range locks: exclusive for LockFile; LockFileEx also takes shared
// locks and can wait.  A locked range refuses reads and writes through other
// handles with ERROR_LOCK_VIOLATION.
PLATFORM_API BOOL WINAPI LockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh,
                                  DWORD nNumberOfBytesToLockLow, DWORD nNumberOfBytesToLockHigh);
// The range must be one that was locked, exactly. After locking bytes 0 to 99 and 100 to 199
// separately, a single unlock of 0 to 199 does not match; each needs its own call.
PLATFORM_API BOOL WINAPI UnlockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh,
                                    DWORD nNumberOfBytesToUnlockLow, DWORD nNumberOfBytesToUnlockHigh);
// The start of the range comes from Offset and OffsetHigh in lpOverlapped, not from the file
// pointer, so that record is needed even for a handle opened without FILE_FLAG_OVERLAPPED. Only
// the length is passed as arguments.
PLATFORM_API BOOL WINAPI LockFileEx(HANDLE hFile, DWORD dwFlags, DWORD dwReserved, DWORD nNumberOfBytesToLockLow,
                                    DWORD nNumberOfBytesToLockHigh, LPOVERLAPPED lpOverlapped);
PLATFORM_API BOOL WINAPI UnlockFileEx(HANDLE hFile, DWORD dwReserved, DWORD nNumberOfBytesToUnlockLow,
                                      DWORD nNumberOfBytesToUnlockHigh, LPOVERLAPPED lpOverlapped);

// Files by name.
PLATFORM_API BOOL WINAPI DeleteFileA(LPCSTR lpFileName);
PLATFORM_API BOOL WINAPI DeleteFileW(LPCWSTR lpFileName);
// Has no flags, so it cannot ask to replace an existing target; that takes MoveFileEx with
// MOVEFILE_REPLACE_EXISTING.
PLATFORM_API BOOL WINAPI MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
PLATFORM_API BOOL WINAPI MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
PLATFORM_API BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
PLATFORM_API BOOL WINAPI MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags);
// Puts the replacement file in the place of the replaced one in one step:
// the replaced file (which must exist) keeps its name, permissions, owner
// and group where they may be set, and gets the replacement's contents; a
// symbolic link stays and its file is replaced.  With a backup name the
// old contents are kept under it first.  Fails, with both files as they
// were, on ERROR_UNABLE_TO_REMOVE_REPLACED (the replaced file is in use
// without sharing deletion, or the backup could not be made) and
// ERROR_UNABLE_TO_MOVE_REPLACEMENT (another file system, or the rename
// failed).  lpExclude and lpReserved must be NULL.
PLATFORM_API BOOL WINAPI ReplaceFileA(LPCSTR lpReplacedFileName, LPCSTR lpReplacementFileName,
                                      LPCSTR lpBackupFileName, DWORD dwReplaceFlags, LPVOID lpExclude,
                                      LPVOID lpReserved);
// The file to be replaced comes first and the new contents second, the reverse of the
// source-then-target order of MoveFile and CopyFile. Swapping them replaces the wrong file.
PLATFORM_API BOOL WINAPI ReplaceFileW(LPCWSTR lpReplacedFileName, LPCWSTR lpReplacementFileName,
                                      LPCWSTR lpBackupFileName, DWORD dwReplaceFlags, LPVOID lpExclude,
                                      LPVOID lpReserved);
// Note the sense of the last argument: FALSE overwrites an existing target, TRUE refuses to.
PLATFORM_API BOOL WINAPI CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
PLATFORM_API BOOL WINAPI CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists);

// Attributes: read-only is the absence of the owner's write permission,
// hidden a name that starts with '.'.
PLATFORM_API DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName);
// Failure is INVALID_FILE_ATTRIBUTES, which has all bits set, so a test for
// FILE_ATTRIBUTE_DIRECTORY succeeds for a missing file unless that value is ruled out first.
PLATFORM_API DWORD WINAPI GetFileAttributesW(LPCWSTR lpFileName);
PLATFORM_API BOOL WINAPI GetFileAttributesExA(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId,
                                              LPVOID lpFileInformation);
PLATFORM_API BOOL WINAPI GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId,
                                              LPVOID lpFileInformation);
// Takes the complete set of attributes, not a change to it. To alter one, read the current value,
// change the bit and pass the whole back.
PLATFORM_API BOOL WINAPI SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes);
PLATFORM_API BOOL WINAPI SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes);

// Directories.
PLATFORM_API BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
// Makes only the last folder of the path; its parents must exist already. A caller content with an
// existing folder checks for ERROR_ALREADY_EXISTS.
PLATFORM_API BOOL WINAPI CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
// Works on an empty folder only, so remove the contents first.
PLATFORM_API BOOL WINAPI RemoveDirectoryA(LPCSTR lpPathName);
PLATFORM_API BOOL WINAPI RemoveDirectoryW(LPCWSTR lpPathName);
// On success the result is the length without the terminator; when the buffer is too small it is
// the size needed with it. For "/tmp" a buffer of 5 gives 4 and a buffer of 4 gives 5, so success
// means a result that is neither 0 nor at least nBufferLength.
PLATFORM_API DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
PLATFORM_API DWORD WINAPI GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer);
// The current folder belongs to the whole process, so a change here alters what relative paths
// mean in other threads too.
PLATFORM_API BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName);
PLATFORM_API BOOL WINAPI SetCurrentDirectoryW(LPCWSTR lpPathName);

// Finding files: '*' and '?' match without regard to case; "*.*" matches
// every name.
PLATFORM_API HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
// Starts a search and already delivers the first match, so a loop must use the record before it
// calls FindNextFile. Failure is INVALID_HANDLE_VALUE.
PLATFORM_API HANDLE WINAPI FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData);
// FALSE ends the loop; ERROR_NO_MORE_FILES marks the normal end, and another last error a real
// failure.
PLATFORM_API BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
PLATFORM_API BOOL WINAPI FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData);
// Search handles are closed here and not with CloseHandle.
PLATFORM_API BOOL WINAPI FindClose(HANDLE hFindFile);

// Paths.
PLATFORM_API DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer,
                                           LPSTR* lpFilePart);
// On return lpFilePart points into lpBuffer at the last component, so it is valid only as long as
// that buffer. The path is worked out from text and the file need not exist.
PLATFORM_API DWORD WINAPI GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer,
                                           LPWSTR* lpFilePart);
PLATFORM_API DWORD WINAPI GetLongPathNameA(LPCSTR lpszShortPath, LPSTR lpszLongPath, DWORD cchBuffer);
PLATFORM_API DWORD WINAPI GetLongPathNameW(LPCWSTR lpszShortPath, LPWSTR lpszLongPath, DWORD cchBuffer);
PLATFORM_API DWORD WINAPI GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer);
PLATFORM_API DWORD WINAPI GetShortPathNameW(LPCWSTR lpszLongPath, LPWSTR lpszShortPath, DWORD cchBuffer);
// lpExtension includes its dot and is added only when lpFileName has no extension. A result of 0
// means not found; otherwise the length rule of GetCurrentDirectory applies.
PLATFORM_API DWORD WINAPI SearchPathA(LPCSTR lpPath, LPCSTR lpFileName, LPCSTR lpExtension, DWORD nBufferLength,
                                      LPSTR lpBuffer, LPSTR* lpFilePart);
PLATFORM_API DWORD WINAPI SearchPathW(LPCWSTR lpPath, LPCWSTR lpFileName, LPCWSTR lpExtension, DWORD nBufferLength,
                                      LPWSTR lpBuffer, LPWSTR* lpFilePart);

// Temporary files.
PLATFORM_API DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
PLATFORM_API DWORD WINAPI GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);
// With uUnique 0 a free name is chosen and an empty file is created to hold it, which the caller
// must delete; with another number only the name is formed. No buffer size is passed, so
// lpTempFileName must have room for MAX_PATH chars.
PLATFORM_API UINT WINAPI GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique,
                                          LPSTR lpTempFileName);
PLATFORM_API UINT WINAPI GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique,
                                          LPWSTR lpTempFileName);

// The layer's Windows folder ($CVDESK_WINDOWS_DIR, or
// $XDG_DATA_HOME/cvdesk/windows) and its system32 folder, created on demand.
PLATFORM_API UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize);
// The buffer comes before the size here, the other way round from GetCurrentDirectory and
// GetTempPath. The size counts 16-bit units, not bytes.
PLATFORM_API UINT WINAPI GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize);
PLATFORM_API UINT WINAPI GetSystemWindowsDirectoryA(LPSTR lpBuffer, UINT uSize);
PLATFORM_API UINT WINAPI GetSystemWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize);
PLATFORM_API UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize);
PLATFORM_API UINT WINAPI GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize);

// Volumes.  There is one drive, C:, which is the root of the file system;
// the other functions take any folder and describe the file system it is on.
PLATFORM_API UINT WINAPI GetDriveTypeA(LPCSTR lpRootPathName);
PLATFORM_API UINT WINAPI GetDriveTypeW(LPCWSTR lpRootPathName);
// Each output may be NULL when it is not wanted. The two text buffers have their own sizes, in
// chars.
PLATFORM_API BOOL WINAPI GetVolumeInformationA(LPCSTR lpRootPathName, LPSTR lpVolumeNameBuffer,
                                               DWORD nVolumeNameSize, LPDWORD lpVolumeSerialNumber,
                                               LPDWORD lpMaximumComponentLength, LPDWORD lpFileSystemFlags,
                                               LPSTR lpFileSystemNameBuffer, DWORD nFileSystemNameSize);
PLATFORM_API BOOL WINAPI GetVolumeInformationW(LPCWSTR lpRootPathName, LPWSTR lpVolumeNameBuffer,
                                               DWORD nVolumeNameSize, LPDWORD lpVolumeSerialNumber,
                                               LPDWORD lpMaximumComponentLength, LPDWORD lpFileSystemFlags,
                                               LPWSTR lpFileSystemNameBuffer, DWORD nFileSystemNameSize);
// The first figure is what the caller may use and the last what is free in all; quotas or reserved
// space can make the first smaller, so check it before a large write.
PLATFORM_API BOOL WINAPI GetDiskFreeSpaceExA(LPCSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                                             PULARGE_INTEGER lpTotalNumberOfBytes,
                                             PULARGE_INTEGER lpTotalNumberOfFreeBytes);
PLATFORM_API BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                                             PULARGE_INTEGER lpTotalNumberOfBytes,
                                             PULARGE_INTEGER lpTotalNumberOfFreeBytes);
// Free bytes are the product of the first three outputs and must be multiplied in 64 bits: 8
// sectors of 512 bytes and 2,000,000 clusters make 8,192,000,000, beyond a DWORD.
// GetDiskFreeSpaceEx gives bytes directly.
PLATFORM_API BOOL WINAPI GetDiskFreeSpaceA(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster,
                                           LPDWORD lpBytesPerSector, LPDWORD lpNumberOfFreeClusters,
                                           LPDWORD lpTotalNumberOfClusters);
// A bit mask with A: in bit 0, so C: alone is 1 << 2 = 4. This differs from _getdrive, which
// numbers C: as 3.
PLATFORM_API DWORD WINAPI GetLogicalDrives();
// Writes a list in which each root ends with a NUL and one more NUL ends the list. A single
// three-char root therefore needs 3 + 1 + 1 = 5 chars.
PLATFORM_API DWORD WINAPI GetLogicalDriveStringsA(DWORD nBufferLength, LPSTR lpBuffer);
PLATFORM_API DWORD WINAPI GetLogicalDriveStringsW(DWORD nBufferLength, LPWSTR lpBuffer);

// The 16-bit-era file functions over the same file handles: an HFILE is the
// kernel handle's value as an int.
PLATFORM_API HFILE WINAPI OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT uStyle);
// Failure is HFILE_ERROR, -1. Since an HFILE is the handle's value as an int, the same file can
// also be passed to ReadFile and the rest after a cast back to HANDLE.
PLATFORM_API HFILE WINAPI _lopen(LPCSTR lpPathName, int iReadWrite);
PLATFORM_API HFILE WINAPI _lcreat(LPCSTR lpPathName, int iAttribute);
// The count is unsigned, so failure shows as (UINT)HFILE_ERROR, not as a negative number; 0 means
// the end of the file.
PLATFORM_API UINT WINAPI _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes);
PLATFORM_API UINT WINAPI _lwrite(HFILE hFile, LPCSTR lpBuffer, UINT uBytes);
// Takes and returns a signed count, so here failure can be tested as -1 directly.
PLATFORM_API LONG WINAPI _hread(HFILE hFile, LPVOID lpBuffer, LONG lBytes);
PLATFORM_API LONG WINAPI _hwrite(HFILE hFile, LPCSTR lpBuffer, LONG lBytes);
// iOrigin takes 0, 1 and 2 with the meanings of FILE_BEGIN, FILE_CURRENT and FILE_END. The
// position comes back as a LONG, which holds at most 2,147,483,647.
PLATFORM_API LONG WINAPI _llseek(HFILE hFile, LONG lOffset, int iOrigin);
// Returns 0 on success and HFILE_ERROR on failure, the opposite sense to the BOOL of CloseHandle.
PLATFORM_API HFILE WINAPI _lclose(HFILE hFile);
}

// The unsuffixed names of this ANSI program.
inline HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                         LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                         DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
    // These wrappers are inline functions, not macros, so a class may have a member called
    // CreateFile or DeleteFile without its name being rewritten. They pass their arguments on
    // unchanged, and results and last errors are those of the ANSI function.
    return CreateFileA(lpFileName, dwDesiredAccess, dwShareMode, lpSecurityAttributes, dwCreationDisposition,
                       dwFlagsAndAttributes, hTemplateFile);
}
inline BOOL DeleteFile(LPCSTR lpFileName) { return DeleteFileA(lpFileName); }
inline BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
    return MoveFileA(lpExistingFileName, lpNewFileName);
}
inline BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    return MoveFileExA(lpExistingFileName, lpNewFileName, dwFlags);
}
inline BOOL CopyFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
    return CopyFileA(lpExistingFileName, lpNewFileName, bFailIfExists);
}
inline DWORD GetFileAttributes(LPCSTR lpFileName) { return GetFileAttributesA(lpFileName); }
// lpFileInformation stays untyped here as well; for GetFileExInfoStandard pass a
// WIN32_FILE_ATTRIBUTE_DATA.
inline BOOL GetFileAttributesEx(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation) {
    return GetFileAttributesExA(lpFileName, fInfoLevelId, lpFileInformation);
}
inline BOOL SetFileAttributes(LPCSTR lpFileName, DWORD dwFileAttributes) {
    return SetFileAttributesA(lpFileName, dwFileAttributes);
}
inline BOOL CreateDirectory(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
    return CreateDirectoryA(lpPathName, lpSecurityAttributes);
}
inline BOOL RemoveDirectory(LPCSTR lpPathName) { return RemoveDirectoryA(lpPathName); }
inline DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer) {
    return GetCurrentDirectoryA(nBufferLength, lpBuffer);
}
inline BOOL SetCurrentDirectory(LPCSTR lpPathName) { return SetCurrentDirectoryA(lpPathName); }
// Takes the ANSI record, which is what WIN32_FIND_DATA names. The handle goes to FindClose, which
// needs no wrapper because it has no text argument and so no A and W forms.
inline HANDLE FindFirstFile(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    return FindFirstFileA(lpFileName, lpFindFileData);
}
inline BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    return FindNextFileA(hFindFile, lpFindFileData);
}
inline DWORD GetFullPathName(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
    return GetFullPathNameA(lpFileName, nBufferLength, lpBuffer, lpFilePart);
}
inline DWORD GetLongPathName(LPCSTR lpszShortPath, LPSTR lpszLongPath, DWORD cchBuffer) {
    return GetLongPathNameA(lpszShortPath, lpszLongPath, cchBuffer);
}
inline DWORD GetShortPathName(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer) {
    return GetShortPathNameA(lpszLongPath, lpszShortPath, cchBuffer);
}
inline DWORD SearchPath(LPCSTR lpPath, LPCSTR lpFileName, LPCSTR lpExtension, DWORD nBufferLength, LPSTR lpBuffer,
                        LPSTR* lpFilePart) {
    return SearchPathA(lpPath, lpFileName, lpExtension, nBufferLength, lpBuffer, lpFilePart);
}
inline DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer) { return GetTempPathA(nBufferLength, lpBuffer); }
inline UINT GetTempFileName(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName) {
    return GetTempFileNameA(lpPathName, lpPrefixString, uUnique, lpTempFileName);
}
inline UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize) { return GetWindowsDirectoryA(lpBuffer, uSize); }
inline UINT GetSystemWindowsDirectory(LPSTR lpBuffer, UINT uSize) {
    return GetSystemWindowsDirectoryA(lpBuffer, uSize);
}
inline UINT GetSystemDirectory(LPSTR lpBuffer, UINT uSize) { return GetSystemDirectoryA(lpBuffer, uSize); }
inline UINT GetDriveType(LPCSTR lpRootPathName) { return GetDriveTypeA(lpRootPathName); }
inline BOOL GetVolumeInformation(LPCSTR lpRootPathName, LPSTR lpVolumeNameBuffer, DWORD nVolumeNameSize,
                                 LPDWORD lpVolumeSerialNumber, LPDWORD lpMaximumComponentLength,
                                 LPDWORD lpFileSystemFlags, LPSTR lpFileSystemNameBuffer, DWORD nFileSystemNameSize) {
    return GetVolumeInformationA(lpRootPathName, lpVolumeNameBuffer, nVolumeNameSize, lpVolumeSerialNumber,
                                 lpMaximumComponentLength, lpFileSystemFlags, lpFileSystemNameBuffer,
                                 nFileSystemNameSize);
}
// Shares the ULARGE_INTEGER outputs of the A and W forms; read them through QuadPart.
inline BOOL GetDiskFreeSpaceEx(LPCSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                               PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes) {
    return GetDiskFreeSpaceExA(lpDirectoryName, lpFreeBytesAvailableToCaller, lpTotalNumberOfBytes,
                               lpTotalNumberOfFreeBytes);
}
inline BOOL GetDiskFreeSpace(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster, LPDWORD lpBytesPerSector,
                             LPDWORD lpNumberOfFreeClusters, LPDWORD lpTotalNumberOfClusters) {
    return GetDiskFreeSpaceA(lpRootPathName, lpSectorsPerCluster, lpBytesPerSector, lpNumberOfFreeClusters,
                             lpTotalNumberOfClusters);
}
inline DWORD GetLogicalDriveStrings(DWORD nBufferLength, LPSTR lpBuffer) {
    return GetLogicalDriveStringsA(nBufferLength, lpBuffer);
}
