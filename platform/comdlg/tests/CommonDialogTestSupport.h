// What the common dialog tests share: a temporary folder with files, the
// scripted answers cleared after each test, and pictures of the dialogs.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <platform/comdlg/testing.h>
#include <platform/gdi/Printers.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace comdlg_test {

namespace fs = std::filesystem;

// A CUPS printer that makes up to 99 copies itself ("Print to PDF" makes
// none), offered in place of CUPS discovery until the test clears the list
// with SetCupsPrintersForTesting({}, "").
inline const char* OfferCopyingPrinter() {
    platform::gdi::CupsDescription office;
    office.name = "Office Laser";
    office.media = {"iso_a4_210x297mm"};
    office.defaultMedia = "iso_a4_210x297mm";
    office.resolutions = {{600, 600}};
    office.maxCopies = 99;
    platform::gdi::SetCupsPrintersForTesting({platform::gdi::PrinterFromCups(office)}, "");
    return "Office Laser";
}

class CommonDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/comdlg_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        setenv("CVDESK_PRINT_DIR", dir_.c_str(), 1);
        Clear();
        char cwd[4096] = {};
        if (getcwd(cwd, sizeof cwd) != nullptr) savedCwd_ = cwd;
    }
    void TearDown() override {
        // COMDLG_TEST_PICTURES=<folder> keeps the pictures for a look.
        if (const char* keep = getenv("COMDLG_TEST_PICTURES"); keep != nullptr && *keep != '\0') {
            std::error_code ec;
            for (const std::string& p : pictures_)
                fs::copy_file(p, fs::path(keep) / fs::path(p).filename(), fs::copy_options::overwrite_existing, ec);
        }
        Clear();
        platform::testing::SetCommonDialogObserver({});
        if (!savedCwd_.empty() && chdir(savedCwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << savedCwd_;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static void Clear() {
        platform::testing::ClearCommonDialogAnswers();
        platform::testing::ClearRecordedCommonDialogs();
        platform::testing::ClearMessageBoxAnswers();
        platform::testing::ClearRecordedMessageBoxes();
    }
    std::string Dir() const { return dir_; }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    void MakeFile(const std::string& name, const std::string& content = "x") const {
        std::ofstream(Path(name)) << content;
    }
    void MakeFolder(const std::string& name) const { fs::create_directories(Path(name)); }

    // Saves a picture of every dialog the observer sees into the folder.
    void TakePictures(const std::string& prefix) {
        pictures_.clear();
        platform::testing::SetCommonDialogObserver([this, prefix](HWND dlg, platform::testing::CommonDialogKind) {
            std::string file = Path(prefix + std::to_string(pictures_.size()) + ".png");
            if (platform::testing::SaveWindowPng(dlg, file)) pictures_.push_back(file);
        });
    }
    // Whether a file is a PNG picture of at least w x h pixels.
    static bool IsPicture(const std::string& file, int minWidth, int minHeight) {
        std::ifstream in(file, std::ios::binary);
        unsigned char head[24] = {};
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
        const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        if (std::memcmp(head, sig, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
        auto be = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
        return be(16) >= minWidth && be(20) >= minHeight;
    }

    std::vector<std::string> pictures_;

private:
    std::string dir_;
    std::string savedCwd_;
};

}  // namespace comdlg_test
