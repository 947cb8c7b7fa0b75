// Test support: a fresh folder for the files an HTML export writes, with OLE
// started and the user's registry a folder of its own inside it (the image
// compressor is found in the build's registry, where the build registered
// it).  Everything is put back and the folder removed at the end.
#pragma once

#include <ole2.h>
#include <platform/registry_testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class HtmlImageFolder {
public:
    HtmlImageFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qlthtml-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            ADD_FAILURE() << "no temporary folder";
            return;
        }
        dir_ = pattern;
        const char* old = std::getenv("CVDESK_REGISTRY_DIR");
        hadRegistry_ = old != nullptr;
        if (old) oldRegistry_ = old;
        std::filesystem::create_directories(dir_ + "/registry");
        setenv("CVDESK_REGISTRY_DIR", (dir_ + "/registry").c_str(), 1);
        PlatformRegistryReset();
        oleStarted_ = SUCCEEDED(OleInitialize(nullptr));
        EXPECT_TRUE(oleStarted_);
    }
    ~HtmlImageFolder() {
        if (oleStarted_) OleUninitialize();
        if (dir_.empty()) return;
        if (hadRegistry_) setenv("CVDESK_REGISTRY_DIR", oldRegistry_.c_str(), 1);
        else unsetenv("CVDESK_REGISTRY_DIR");
        PlatformRegistryReset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    HtmlImageFolder(const HtmlImageFolder&) = delete;
    HtmlImageFolder& operator=(const HtmlImageFolder&) = delete;

    const std::string& Dir() const { return dir_; }
    std::string File(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::string dir_, oldRegistry_;
    bool hadRegistry_ = false;
    bool oleStarted_ = false;
};
