// Volumes: GetDriveType, GetVolumeInformation, GetDiskFreeSpace(Ex) and the
// logical drives.  The file system's root is the one drive, C:; the other
// functions take any folder and describe the file system it lives on, read
// with statfs and the mount table.
#include "FileStatus.h"
#include "PathText.h"

#include <platform/kernel/KernelObject.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform::kernel {
namespace {

// statfs f_type values.
constexpr unsigned long kNfs = 0x6969;
constexpr unsigned long kSmb = 0x517B;
constexpr unsigned long kCifs = 0xFF534D42;
constexpr unsigned long kSmb2 = 0xFE534D42;
constexpr unsigned long kCoda = 0x73757245;
constexpr unsigned long kAfs = 0x5346414F;
constexpr unsigned long kNcp = 0x564C;
constexpr unsigned long kCeph = 0x00C36400;
constexpr unsigned long kIso9660 = 0x9660;
constexpr unsigned long kUdf = 0x15013346;
constexpr unsigned long kExt = 0xEF53;
constexpr unsigned long kMsdos = 0x4D44;
constexpr unsigned long kExfat = 0x2011BAB0;
constexpr unsigned long kNtfs = 0x5346544E;

// Pairs a statfs magic number with the name that GetVolumeInformation reports for it.
struct MagicName {
    unsigned long magic;
    const char* name;
};
// Searched from the top by FileSystemName. The "ext4" entry stands for the whole ext family and is
// reached only when the mount table gives no ext type.
constexpr MagicName kFileSystemNames[] = {
    {kNfs, "NFS"},          {kSmb, "SMB"},          {kCifs, "CIFS"},        {kSmb2, "SMB2"},
    {kCoda, "coda"},        {kAfs, "AFS"},          {kNcp, "NCP"},          {kCeph, "ceph"},
    {kIso9660, "CDFS"},     {kUdf, "UDF"},          {kExt, "ext4"},         {kMsdos, "FAT"},
    {kExfat, "exFAT"},      {kNtfs, "NTFS"},        {0x9123683E, "btrfs"},  {0x58465342, "xfs"},
    {0x01021994, "tmpfs"},  {0x858458F6, "ramfs"},  {0x794C7630, "overlay"}, {0x65735546, "fuse"},
    {0x2FC12FC1, "zfs"},    {0xF2F52010, "f2fs"},   {0x73717368, "squashfs"}, {0x01021997, "9p"},
    {0x52654973, "reiserfs"}, {0x3153464A, "jfs"},  {0x482B, "hfsplus"},    {0x9FA0, "proc"},
    {0x62656572, "sysfs"},  {0x1373, "devfs"},      {0xF15F, "ecryptfs"},   {0x6165676C, "pstore"},
};

// Callers must pass the magic already masked to 32 bits, or values with the top bit set, such as
// kCifs, might not compare equal.
bool IsRemote(unsigned long magic) {
    return magic == kNfs || magic == kSmb || magic == kCifs || magic == kSmb2 || magic == kCoda || magic == kAfs ||
           magic == kNcp || magic == kCeph;
}

// The folder a volume call is about: the current folder for NULL or for a
// bare drive ("C:"), the named folder otherwise.
template <class T>
std::string VolumeFolder(const typename T::Char* root) {
    // An empty string is treated like NULL.
    if (!root || !root[0]) return CurrentHostDirectory();
    std::string host = T::ToHost(root);
    // ToHost leaves no path for a bare drive, and that too means the current folder.
    return host.empty() ? CurrentHostDirectory() : host;
}

// The mount table's file-system type and device for the file system that
// holds device number `device`, from /proc/self/mountinfo.
bool MountFor(dev_t device, std::string& type, std::string& source) {
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    // The third field of a mountinfo line has the form major:minor, such as "8:1", so the device
    // number is put in the same form and compared as text.
    const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, numbers;
        fields >> id >> parent >> numbers;
        if (numbers != wanted) continue;
        // The number of fields before the " - " separator varies, so type and device are found
        // from the separator and not by counting. From "25 1 8:1 / / rw shared:1 - ext4 /dev/sda1
        // rw" the tail yields "ext4" and "/dev/sda1".
        size_t dash = line.find(" - ");
        if (dash == std::string::npos) continue;
        std::istringstream tail(line.substr(dash + 3));
        tail >> type >> source;
        // The first matching line is enough: further mounts with the same device number show the
        // same file system. When no line matches, `type` and `source` keep the caller's values.
        return true;
    }
    return false;
}

// The label udev records for the block device of `device`, or "".
std::string VolumeLabel(dev_t device) {
    const std::string folder = "/dev/disk/by-label/";
    // The smart pointer closes the directory on every return path below; closedir is not called
    // when opendir failed.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return {};
    while (dirent* e = readdir(dir.get())) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        // The entries are links to device nodes, and stat follows them. What must match is
        // st_rdev, the device the node stands for, because `device` is the st_dev of a folder on
        // that volume.
        if (stat((folder + name).c_str(), &st) != 0 || !S_ISBLK(st.st_mode) || st.st_rdev != device) continue;
        // udev writes unsafe characters as \xHH.
        std::string label;
        for (size_t i = 0; i < name.size(); ++i) {
            // An escape needs all four characters, so "\x20" becomes a space while an incomplete
            // "\x2" is copied as it stands. The 0xFF mask keeps the argument of isxdigit from
            // being negative for bytes above 0x7F.
            if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && std::isxdigit(name[i + 2] & 0xFF) &&
                std::isxdigit(name[i + 3] & 0xFF)) {
                label += static_cast<char>(std::strtol(name.substr(i + 2, 2).c_str(), nullptr, 16));
                // Together with the loop's own increment this steps over the four characters of
                // the escape.
                i += 3;
            } else {
                label += name[i];
            }
        }
        return label;
    }
    return {};
}

// Picks the name in three steps: the mount table for the ext family, then the magic-number table,
// then whatever type the mount table gave. "unknown" is left for a file system that none of them
// names.
std::string FileSystemName(const struct statfs& fs, dev_t device) {
    // f_type is a signed type on common platforms; the mask removes any sign extension so that the
    // value compares equal to the 32-bit constants.
    const unsigned long magic = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul;
    std::string type, source;
    const bool mounted = MountFor(device, type, source);
    // ext2, ext3 and ext4 share one magic number; the mount table tells them
    // apart.
    if (magic == kExt && mounted && type.rfind("ext", 0) == 0) return type;
    for (const MagicName& entry : kFileSystemNames)
        if (entry.magic == magic) return entry.name;
    return mounted && !type.empty() ? type : std::string("unknown");
}

// Derives the flags from the kind of file system and its mount options, without probing the volume
// itself.
DWORD FileSystemFlags(const struct statfs& fs) {
    const unsigned long magic = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul;
    DWORD flags = FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK;
    // These formats and shares come from the Windows world or from optical discs and are reported
    // without case-sensitive search, ACLs or hard links; every other file system gets all three
    // flags.
    const bool windowsFamily = magic == kMsdos || magic == kExfat || magic == kNtfs || magic == kIso9660 ||
                               magic == kUdf || magic == kCifs || magic == kSmb || magic == kSmb2;
    if (!windowsFamily) flags |= FILE_CASE_SENSITIVE_SEARCH | FILE_PERSISTENT_ACLS | FILE_SUPPORTS_HARD_LINKS;
    // Reflects how the file system is mounted, so even a writable format reports read-only here
    // under a read-only mount.
    if (fs.f_flags & ST_RDONLY) flags |= FILE_READ_ONLY_VOLUME;
    return flags;
}

// Fills `st` for the caller, who needs its st_dev, and sets the last error when it returns false.
// A path that exists but is not a folder gets ERROR_DIRECTORY.
bool FolderStatus(const std::string& folder, struct stat& st) {
    if (stat(folder.c_str(), &st) != 0) {
        SetLastErrorForPath(folder);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return false;
    }
    return true;
}

// A missing path, a file and a failing statfs all give DRIVE_NO_ROOT_DIR, the error being carried
// by the return value alone. The type follows from the file system's magic number, so an optical
// drive is recognised by its ISO 9660 or UDF format and removable disks count as fixed.
template <class T>
UINT GetDriveTypeT(const typename T::Char* root) {
    const std::string folder = VolumeFolder<T>(root);
    struct stat st;
    struct statfs fs;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || statfs(folder.c_str(), &fs) != 0)
        return DRIVE_NO_ROOT_DIR;
    const unsigned long magic = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul;
    if (IsRemote(magic)) return DRIVE_REMOTE;
    if (magic == kIso9660 || magic == kUdf) return DRIVE_CDROM;
    return DRIVE_FIXED;
}

// Each output is optional and is filled only when its pointer is given. All steps that can fail
// come before the first write, so a failing call leaves the caller's buffers untouched.
template <class T>
BOOL GetVolumeInformationT(const typename T::Char* root, typename T::Char* volumeName, DWORD volumeNameSize,
                           LPDWORD serial, LPDWORD maxComponentLength, LPDWORD fileSystemFlags,
                           typename T::Char* fileSystemName, DWORD fileSystemNameSize) {
    const std::string folder = VolumeFolder<T>(root);
    struct stat st;
    if (!FolderStatus(folder, st)) return FALSE;
    struct statfs fs;
    if (statfs(folder.c_str(), &fs) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
    }
    const typename T::String label = T::FromText(VolumeLabel(st.st_dev));
    const typename T::String fsName = T::FromText(FileSystemName(fs, st.st_dev));
    // Sizes count characters including the terminator, hence <=: the label "DATA" needs a buffer
    // of 5, and 4 is refused. Both buffers are checked before either is written.
    if ((volumeName && volumeNameSize <= label.size()) || (fileSystemName && fileSystemNameSize <= fsName.size())) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    if (volumeName) CopyStringTruncated(label, volumeName, volumeNameSize);
    if (fileSystemName) CopyStringTruncated(fsName, fileSystemName, fileSystemNameSize);
    if (serial) *serial = VolumeSerialOfPath(folder);
    if (maxComponentLength) *maxComponentLength = static_cast<DWORD>(fs.f_namelen);
    if (fileSystemFlags) *fileSystemFlags = FileSystemFlags(fs);
    return TRUE;
}

// Reads the sizes through statvfs and converts block counts to bytes; the three results are
// optional.
template <class T>
BOOL GetDiskFreeSpaceExT(const typename T::Char* directory, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                         PULARGE_INTEGER totalFree) {
    const std::string folder = VolumeFolder<T>(directory);
    struct stat st;
    if (!FolderStatus(folder, st)) return FALSE;
    struct statvfs vfs;
    if (statvfs(folder.c_str(), &vfs) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
    }
    // The block counts of statvfs are in units of f_frsize; f_bsize steps in only when a file
    // system leaves f_frsize at 0.
    const ULONGLONG unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    // f_bavail leaves out blocks reserved for privileged users, whereas f_bfree below includes
    // them, so the two results may differ. The cast makes the multiplication 64 bits wide: 1,000
    // blocks of 4,096 bytes give 4,096,000.
    if (freeToCaller) freeToCaller->QuadPart = static_cast<ULONGLONG>(vfs.f_bavail) * unit;
    if (total) total->QuadPart = static_cast<ULONGLONG>(vfs.f_blocks) * unit;
    if (totalFree) totalFree->QuadPart = static_cast<ULONGLONG>(vfs.f_bfree) * unit;
    return TRUE;
}

template <class T>
DWORD GetLogicalDriveStringsT(DWORD size, typename T::Char* buffer) {
    // "C:\" and the empty string that ends the list.
    const typename T::Char drives[] = {'C', ':', '\\', 0, 0};
    // Counts the three characters of the drive and its terminator, but not the final NUL that
    // closes the list.
    const DWORD length = 4;
    // A missing or short buffer gets the required size, 5, and nothing is written. Success returns
    // 4, so a caller can tell the two apart by comparing the result with its buffer size.
    if (!buffer || size < length + 1) return length + 1;
    std::copy(drives, drives + length + 1, buffer);
    return length;
}

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;

// The exported A and W functions differ only in the text type they pass to the shared template.
extern "C" UINT WINAPI GetDriveTypeA(LPCSTR lpRootPathName) { return GetDriveTypeT<AnsiText>(lpRootPathName); }
extern "C" UINT WINAPI GetDriveTypeW(LPCWSTR lpRootPathName) { return GetDriveTypeT<WideText>(lpRootPathName); }

extern "C" BOOL WINAPI GetVolumeInformationA(LPCSTR lpRootPathName, LPSTR lpVolumeNameBuffer, DWORD nVolumeNameSize,
                                             LPDWORD lpVolumeSerialNumber, LPDWORD lpMaximumComponentLength,
                                             LPDWORD lpFileSystemFlags, LPSTR lpFileSystemNameBuffer,
                                             DWORD nFileSystemNameSize) {
    return GetVolumeInformationT<AnsiText>(lpRootPathName, lpVolumeNameBuffer, nVolumeNameSize, lpVolumeSerialNumber,
                                           lpMaximumComponentLength, lpFileSystemFlags, lpFileSystemNameBuffer,
                                           nFileSystemNameSize);
}
extern "C" BOOL WINAPI GetVolumeInformationW(LPCWSTR lpRootPathName, LPWSTR lpVolumeNameBuffer,
                                             DWORD nVolumeNameSize, LPDWORD lpVolumeSerialNumber,
                                             LPDWORD lpMaximumComponentLength, LPDWORD lpFileSystemFlags,
                                             LPWSTR lpFileSystemNameBuffer, DWORD nFileSystemNameSize) {
    return GetVolumeInformationT<WideText>(lpRootPathName, lpVolumeNameBuffer, nVolumeNameSize, lpVolumeSerialNumber,
                                           lpMaximumComponentLength, lpFileSystemFlags, lpFileSystemNameBuffer,
                                           nFileSystemNameSize);
}

extern "C" BOOL WINAPI GetDiskFreeSpaceExA(LPCSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                                           PULARGE_INTEGER lpTotalNumberOfBytes,
                                           PULARGE_INTEGER lpTotalNumberOfFreeBytes) {
    return GetDiskFreeSpaceExT<AnsiText>(lpDirectoryName, lpFreeBytesAvailableToCaller, lpTotalNumberOfBytes,
                                         lpTotalNumberOfFreeBytes);
}
extern "C" BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                                           PULARGE_INTEGER lpTotalNumberOfBytes,
                                           PULARGE_INTEGER lpTotalNumberOfFreeBytes) {
    return GetDiskFreeSpaceExT<WideText>(lpDirectoryName, lpFreeBytesAvailableToCaller, lpTotalNumberOfBytes,
                                         lpTotalNumberOfFreeBytes);
}

// Clusters of 512-byte sectors, as many as the file system's block; counts
// that exceed 32 bits are reported as the largest DWORD.
extern "C" BOOL WINAPI GetDiskFreeSpaceA(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster,
                                         LPDWORD lpBytesPerSector, LPDWORD lpNumberOfFreeClusters,
                                         LPDWORD lpTotalNumberOfClusters) {
    ULARGE_INTEGER freeToCaller, total, totalFree;
    // Handles a bad folder and sets the last error, so the code below deals only with a folder
    // that has been found.
    if (!GetDiskFreeSpaceExT<AnsiText>(lpRootPathName, &freeToCaller, &total, &totalFree)) return FALSE;
    struct statvfs vfs;
    const std::string folder = VolumeFolder<AnsiText>(lpRootPathName);
    // The first call returned bytes only, so the block size is read again here; 4096 stands in if
    // that fails or reports 0.
    ULONGLONG block = statvfs(folder.c_str(), &vfs) == 0 && vfs.f_frsize ? vfs.f_frsize : 4096;
    // A 4,096-byte block gives 8 sectors. The minimum of 1 keeps clusterBytes above zero for
    // blocks under 512 bytes, as it is a divisor below.
    const DWORD sectorsPerCluster = static_cast<DWORD>(std::max<ULONGLONG>(1, block / 512));
    const ULONGLONG clusterBytes = static_cast<ULONGLONG>(sectorsPerCluster) * 512;
    auto clusters = [&](ULONGLONG bytes) {
        return static_cast<DWORD>(std::min<ULONGLONG>(bytes / clusterBytes, 0xFFFFFFFFull));
    };
    if (lpSectorsPerCluster) *lpSectorsPerCluster = sectorsPerCluster;
    if (lpBytesPerSector) *lpBytesPerSector = 512;
    // Uses the space available to the caller and not the total free space, so reserved blocks are
    // not counted.
    if (lpNumberOfFreeClusters) *lpNumberOfFreeClusters = clusters(freeToCaller.QuadPart);
    if (lpTotalNumberOfClusters) *lpTotalNumberOfClusters = clusters(total.QuadPart);
    return TRUE;
}

// Bit 0 stands for A:, so C: is bit 2 and the result is 4.
extern "C" DWORD WINAPI GetLogicalDrives() { return 1u << 2; }  // C:

extern "C" DWORD WINAPI GetLogicalDriveStringsA(DWORD nBufferLength, LPSTR lpBuffer) {
    return GetLogicalDriveStringsT<AnsiText>(nBufferLength, lpBuffer);
}
extern "C" DWORD WINAPI GetLogicalDriveStringsW(DWORD nBufferLength, LPWSTR lpBuffer) {
    return GetLogicalDriveStringsT<WideText>(nBufferLength, lpBuffer);
}
