// A fixture for the printer tests: a private Windows folder (so WIN.INI is
// the test's own) and a fixed catalogue in place of CUPS discovery.
#pragma once
#include <platform/gdi/Printers.h>
#include <platform/kernel/profile.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace printer_test {

// A CUPS-like printer: Letter, A4 and a custom size, two resolutions,
// monochrome, duplex, with margins.
inline platform::gdi::Printer OfficePrinter(const std::string& name = "Office Laser") {
    platform::gdi::CupsDescription d;
    d.name = name;
    d.options = {{"printer-info", "Second floor"}, {"printer-location", "Room 2.14"}};
    d.media = {"na_letter_8.5x11in", "iso_a4_210x297mm", "custom_100x150mm"};
    d.mediaMargins = {RECT{635, 635, 635, 635}, RECT{400, 500, 400, 500}, RECT{}};
    d.defaultMedia = "na_letter_8.5x11in";
    d.resolutions = {{300, 300}, {1200, 600}};
    d.color = false;
    d.duplex = true;
    d.maxCopies = 99;
    return platform::gdi::PrinterFromCups(d);
}

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("cvdesk-printer-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        ::setenv("CVDESK_WINDOWS_DIR", dir_.c_str(), 1);
        // A metric locale, so that the printers' default paper is A4 whatever
        // the machine's locale says.
        const char* lcAll = ::getenv("LC_ALL");
        savedLcAll_ = lcAll ? std::optional<std::string>(lcAll) : std::nullopt;
        ::setenv("LC_ALL", "en_GB.UTF-8", 1);
        platform::gdi::SetCupsPrintersForTesting({}, "");
    }
    void TearDown() override {
        ::unsetenv("CVDESK_WINDOWS_DIR");
        if (savedLcAll_)
            ::setenv("LC_ALL", savedLcAll_->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static std::string DeviceEntry() {
        char buffer[512] = {};
        GetProfileStringA("windows", "Device", "", buffer, sizeof buffer);
        return buffer;
    }
    std::filesystem::path dir_;
    std::optional<std::string> savedLcAll_;
};

}  // namespace printer_test
