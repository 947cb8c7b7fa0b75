// Test support (our extension): a fresh temporary folder that goes with
// its owner, a GoogleTest fixture with one per test, and environment
// variables set for one test and restored after it.
//
// Every test that writes files writes them into a ScratchFolder (or a
// TestFolder), so that a run leaves nothing behind in the temporary
// folder, also when a test fails: GoogleTest destroys a test's locals and
// its fixture after a failed assertion as after a pass.  A process that
// ends through exit() (the child of a death test) removes the folders it
// made and still holds.
#pragma once
#include <platform/test_skip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform::testing {

// A folder made afresh under the temporary folder ($TMPDIR, else /tmp) as
// "<prefix>-XXXXXX" (a "/" in the prefix read as "-"), removed with
// everything in it when the object goes; files and folders a test made
// read-only are made writable first so that they go too.  Path() is empty when no folder could be made (a failure is
// reported to the running test).
class ScratchFolder {
public:
    explicit ScratchFolder(std::string prefix = "cvdesk-test") {
        std::replace(prefix.begin(), prefix.end(), '/', '-');  // a parameterised test's name
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
        if (ec || mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no temporary folder " << pattern;
            return;
        }
        path_ = pattern;
        Track(this, true);
    }
    ~ScratchFolder() { Remove(); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ScratchFolder(ScratchFolder&& other) noexcept { Take(other); }
    ScratchFolder& operator=(ScratchFolder&& other) noexcept {
        if (this != &other) {
            Remove();
            Take(other);
        }
        return *this;
    }

    const std::filesystem::path& Path() const { return path_; }
    // The folder as a string, and the path of `name` inside it.
    std::string Dir() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // Removes the folder now (the destructor then has nothing to do).
    void Remove() {
        if (path_.empty()) return;
        Track(this, false);
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (!it->is_symlink(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
        std::filesystem::remove_all(path_, ec);
        path_.clear();
    }

private:
    // The folders this process made and holds, for the exit() of a death
    // test's child, where no destructor runs.  A forked child inherits its
    // parent's objects: it removes only what it made itself.
    struct Live {
        std::mutex lock;
        std::vector<ScratchFolder*> folders;
    };
    static Live& Folders() {
        static Live* live = new Live;  // never destroyed: used at exit
        return *live;
    }
    static void RemoveAtExit() {
        Live& live = Folders();
        std::vector<ScratchFolder*> folders;
        {
            std::lock_guard<std::mutex> guard(live.lock);
            folders = live.folders;
        }
        for (ScratchFolder* folder : folders)
            if (folder->owner_ == ::getpid()) folder->Remove();
    }
    static void Track(ScratchFolder* folder, bool live) {
        static const bool hooked = std::atexit(RemoveAtExit) == 0;
        (void)hooked;
        Live& all = Folders();
        std::lock_guard<std::mutex> guard(all.lock);
        auto& v = all.folders;
        if (live) {
            folder->owner_ = ::getpid();
            v.push_back(folder);
        } else {
            v.erase(std::remove(v.begin(), v.end(), folder), v.end());
        }
    }
    void Take(ScratchFolder& other) {
        if (other.path_.empty()) return;
        const pid_t owner = other.owner_;
        Track(&other, false);
        path_ = std::move(other.path_);
        other.path_.clear();
        Track(this, true);
        owner_ = owner;
    }

    std::filesystem::path path_;
    pid_t owner_ = 0;
};

}  // namespace platform::testing

class TestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("kvtools");
        ASSERT_FALSE(folder_->Dir().empty());
        root_ = folder_->Dir();
    }
    void TearDown() override {
        bool registry = false;
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
            registry = registry || IsRegistryFolder(it->first);
        }
        saved_.clear();
        if (registry) ResetRegistry();
        folder_.reset();
    }

    // Sets (or with null removes) a variable for this test only.  Setting
    // a registry folder drops what the registry holds, here and when the
    // test ends, so that it reads and writes that folder and no test after
    // this one writes into it.
    void SetEnv(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
        if (IsRegistryFolder(name)) ResetRegistry();
    }
    static bool IsRegistryFolder(const std::string& name) {
        return name == "CVDESK_REGISTRY_DIR" || name == "CVDESK_MACHINE_REGISTRY_DIR";
    }
    // PlatformRegistryReset of <platform/registry_testing.h>, when the
    // registry is loaded in this process (not every test program links it).
    static void ResetRegistry() {
        using Reset = void (*)();
        if (auto reset = reinterpret_cast<Reset>(dlsym(RTLD_DEFAULT, "PlatformRegistryReset"))) reset();
    }

    std::string Path(const std::string& name) const { return root_ + "/" + name; }
    void Write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A script that records its arguments, one a line, in <name>.out.
    std::string Recorder(const std::string& name) const {
        const std::string out = Path(name + ".out");
        Write(name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + ".tmp' && mv '" + out +
                        ".tmp' '" + out + "'\n");
        chmod(Path(name).c_str(), 0755);
        return Path(name);
    }
    // What the recorder was given; it may run detached, so wait for it.
    std::vector<std::string> Recorded(const std::string& name) const {
        for (int i = 0; i < 500 && !std::filesystem::exists(Path(name + ".out")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(Path(name + ".out"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        std::filesystem::remove(Path(name + ".out"));
        return lines;
    }

    std::optional<platform::testing::ScratchFolder> folder_;
    std::string root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
