// A fresh folder for one test, removed with everything in it afterwards.
#pragma once
#include <platform/test_folder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("cvdesk-kernel");
        root_ = folder_->Dir();
        ASSERT_FALSE(root_.empty());
    }
    // Read-only files and folders are made writable so that they go too.
    void TearDown() override { folder_.reset(); }
    // The path of `name` inside the folder, as the program would write it.
    std::string Path(const std::string& name) const { return root_ + "/" + name; }
    void Write(const std::string& name, const std::string& contents) const {
        std::ofstream(Path(name), std::ios::binary) << contents;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
    const std::string& Root() const { return root_; }

private:
    std::optional<platform::testing::ScratchFolder> folder_;
    std::string root_;
};
