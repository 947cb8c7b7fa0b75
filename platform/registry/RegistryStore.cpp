#include "RegistryStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::registry {
namespace {

// File times closer than this to the present may be shared by two writes
// in a row (the clock that stamps files is coarse), so they do not prove
// that the file is unchanged.
constexpr long long kTrustedAgeNs = 2'000'000'000LL;

bool MakeDirectories(const std::string& dir) {
    std::string partial;
    size_t pos = 0;
    while (pos <= dir.size()) {
        size_t slash = dir.find('/', pos);
        if (slash == std::string::npos) slash = dir.size();
        partial = dir.substr(0, slash);
        if (!partial.empty() && mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
        pos = slash + 1;
    }
    struct stat st {};
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadAll(int fd, std::string& out) {
    out.clear();
    char buf[65536];
    while (true) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(buf, static_cast<size_t>(n));
    }
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::uint64_t NewStoreId() {
    std::random_device device;
    std::uint64_t id = 0;
    while (id == 0) id = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return id;
}

}  // namespace

RegistryStore::RegistryStore(std::string directory, std::string fileName)
    : directory_(std::move(directory)), root_(std::make_shared<RegistryKey>()) {
    path_ = directory_ + "/" + fileName;
    lockPath_ = path_ + ".lock";
}

RegistryStore::~RegistryStore() {
    if (lockFd_ >= 0) close(lockFd_);
}

RegistryStore::Identity RegistryStore::IdentityOf(const struct stat& st) {
    Identity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.mtimeSec = st.st_mtim.tv_sec;
    id.mtimeNsec = st.st_mtim.tv_nsec;
    id.ctimeSec = st.st_ctim.tv_sec;
    id.ctimeNsec = st.st_ctim.tv_nsec;
    return id;
}

bool RegistryStore::TimesTooRecent(const struct stat& st) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; };
    long long newest = std::max(ns(st.st_mtim), ns(st.st_ctim));
    return ns(now) - newest < kTrustedAgeNs;
}

void RegistryStore::Log(const std::string& message) const {
    std::fprintf(stderr, "registry: %s: %s\n", path_.c_str(), message.c_str());
}

bool RegistryStore::ReadHeader(StoreHeader& header) const {
    int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[256];
    ssize_t n;
    do {
        n = pread(fd, buf, sizeof buf, 0);
    } while (n < 0 && errno == EINTR);
    close(fd);
    return n > 0 && ParseStoreHeader(std::string_view(buf, static_cast<size_t>(n)), header);
}

bool RegistryStore::ChangedOnDisk() {
    if (!known_) return true;
    struct stat st {};
    if (stat(path_.c_str(), &st) != 0) return fileExists_;
    if (!fileExists_) return true;
    if (IdentityOf(st) != identity_) return true;
    if (racy_) {
        StoreHeader header;
        if (!ReadHeader(header) || !(header == header_)) return true;
        if (!TimesTooRecent(st)) racy_ = false;
    }
    return false;
}

void RegistryStore::Refresh(bool locked) {
    if (ChangedOnDisk()) Load(locked);
}

void RegistryStore::StartEmpty() {
    RegistryKey empty;
    root_->MergeFrom(empty);
    header_ = StoreHeader{};
}

bool RegistryStore::MoveAside(const std::string& reason) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string target = path_ + ".damaged-" + stamp;
    struct stat st {};
    for (int n = 1; stat(target.c_str(), &st) == 0; ++n) {
        target = path_ + ".damaged-" + stamp + "-" + std::to_string(n);
    }
    if (rename(path_.c_str(), target.c_str()) != 0) {
        Log("damaged store (" + reason + ") could not be moved aside: " + std::strerror(errno));
        return false;
    }
    Log("damaged store (" + reason + ") moved to " + target + "; starting a fresh store");
    return true;
}

void RegistryStore::Load(bool locked) {
    int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && !reportedUnreadable_) {
            Log(std::string("cannot be read: ") + std::strerror(errno));
            reportedUnreadable_ = true;
        }
        StartEmpty();
        fileExists_ = false;
        known_ = true;
        return;
    }
    struct stat st {};
    std::string text;
    bool readOk = fstat(fd, &st) == 0 && ReadAll(fd, text);
    close(fd);

    auto fresh = std::make_shared<RegistryKey>();
    StoreHeader header;
    std::string error = "read error";
    if (readOk && ParseStore(text, *fresh, header, error)) {
        root_->MergeFrom(*fresh);
        header_ = header;
        identity_ = IdentityOf(st);
        racy_ = TimesTooRecent(st);
        fileExists_ = true;
        known_ = true;
        return;
    }

    // Only the holder of the lock may move the file aside: another process
    // may be replacing it at this moment.
    if (!locked && Lock()) {
        Load(true);
        Unlock();
        return;
    }
    bool moved = locked && MoveAside(error);
    if (!locked) Log("damaged store (" + error + ") ignored");
    StartEmpty();
    known_ = true;
    fileExists_ = !moved;
    if (!moved) {
        // Keep the damaged file's identity so that it is not parsed again
        // on every call; a write replaces it.
        identity_ = IdentityOf(st);
        racy_ = false;
    }
}

bool RegistryStore::Lock() {
    if (readOnly_) return false;  // no lock file in a folder this process only reads
    if (lockFd_ >= 0 && lockPid_ != getpid()) {
        // A descriptor inherited over fork shares its lock with the parent.
        close(lockFd_);
        lockFd_ = -1;
    }
    if (lockFd_ < 0) {
        if (!MakeDirectories(directory_)) return false;
        lockFd_ = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockFd_ < 0) return false;
        lockPid_ = getpid();
    }
    while (flock(lockFd_, LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

void RegistryStore::Unlock() {
    if (lockFd_ >= 0) flock(lockFd_, LOCK_UN);
}

LONG RegistryStore::Write() {
    dirty_ = false;
    StoreHeader next = fileExists_ && header_.id != 0 ? header_ : StoreHeader{NewStoreId(), 0};
    ++next.generation;
    std::string text = FormatStore(*root_, next);
    std::string temp = path_ + ".tmp-" + std::to_string(getpid());
    auto fail = [&](const char* what) {
        Log(std::string(what) + ": " + std::strerror(errno));
        unlink(temp.c_str());
        known_ = false;  // re-read the file, which lacks this change
        return static_cast<LONG>(ERROR_REGISTRY_IO_FAILED);
    };
    if (!MakeDirectories(directory_)) return fail("cannot create the folder");
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot create the temporary file");
    bool written = WriteAll(fd, text);
    if (close(fd) != 0 || !written) return fail("cannot write the temporary file");
    if (rename(temp.c_str(), path_.c_str()) != 0) return fail("cannot replace the store");
    struct stat st {};
    if (stat(path_.c_str(), &st) != 0) return fail("cannot stat the store");
    identity_ = IdentityOf(st);
    racy_ = TimesTooRecent(st);
    header_ = next;
    fileExists_ = true;
    known_ = true;
    return ERROR_SUCCESS;
}

LONG RegistryStore::Flush() {
    if (!fileExists_) return ERROR_SUCCESS;
    int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
    bool ok = fsync(fd) == 0;
    close(fd);
    int dirFd = open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return ok ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

}  // namespace platform::registry
