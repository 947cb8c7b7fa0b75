// A registry over a fresh temporary folder for each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <platform/registry_testing.h>
#include <string>
#include <unistd.h>
#include <winreg.h>

// Gives each test its own store by pointing CVDESK_REGISTRY_DIR at a new folder and resetting the
// registry's state in the process. Tests make keys with Create, hold them in KeyHolder and look at
// or replace the file directly.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/registry-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("CVDESK_REGISTRY_DIR", dir_.c_str(), 1);
        PlatformRegistryReset();
    }
    void TearDown() override {
        // The state is dropped while the folder still exists; the removal after it ignores errors.
        PlatformRegistryReset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string StorePath() const { return dir_ + "/current_user.reg"; }
    std::string ReadStoreFile() const {
        std::ifstream in(StorePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteStoreFile(const std::string& text) const {
        std::ofstream out(StorePath(), std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Creates (or opens) HKEY_CURRENT_USER\<path> with full access.
    HKEY Create(const char* path) {
        HKEY key = nullptr;
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded
        // and the caller goes on.
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS)
            << path;
        return key;
    }

    std::string dir_;
};

// A key handle closed at the end of the scope.
class KeyHolder {
public:
    explicit KeyHolder(HKEY key = nullptr) : key_(key) {}
    ~KeyHolder() {
        if (key_) RegCloseKey(key_);
    }
    KeyHolder(const KeyHolder&) = delete;
    KeyHolder& operator=(const KeyHolder&) = delete;
    HKEY get() const { return key_; }
    // Pass this only while the holder is empty; a handle already held would be overwritten without
    // being closed.
    HKEY* out() { return &key_; }
    operator HKEY() const { return key_; }

private:
    HKEY key_;
};
