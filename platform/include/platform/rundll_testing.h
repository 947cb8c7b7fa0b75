// Test support for the libraries' built-in test applications: runs
// "rundll32 <library>,<entry>" as its own process, headless, with a driver
// library loaded into it first (LD_PRELOAD), and reads the "name=value"
// report the driver writes.  Header only: tests include it, nothing links it.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

namespace platform::testing {

struct RundllResult {
    bool exited = false;  // the process ended by itself, not by a signal
    int exitCode = -1;
    std::string output;   // what it wrote to its standard output and error
};

// Runs the entry from rundll32's own folder, so that the libraries beside it
// are found, with the variables of env set and a limit of 90 seconds.
inline RundllResult RunRundll(const std::string& rundll32, const std::string& driver, const std::string& entry,
                              const std::vector<std::pair<std::string, std::string>>& env) {
    auto quoted = [](const std::string& text) {
        std::string out = "'";
        for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    };
    // A sanitizer build's runtime must come first among the libraries; the
    // driver comes before it here, which is harmless for this process.
    std::string command = "cd " + quoted(std::filesystem::path(rundll32).parent_path().string()) +
                          " && CVDESK_DISPLAY=headless ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\"";
    for (const auto& [name, value] : env) command += " " + name + "=" + quoted(value);
    command += " LD_PRELOAD=" + quoted(driver) + " timeout 90 " + quoted(rundll32) + " " + quoted(entry) + " 2>&1";

    RundllResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.exited = WIFEXITED(status);
    if (result.exited) result.exitCode = WEXITSTATUS(status);
    return result;
}

// The driver's report: one "name=value" a line.
inline std::map<std::string, std::string> ReadRundllReport(const std::filesystem::path& path) {
    std::map<std::string, std::string> report;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) report[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return report;
}

}  // namespace platform::testing
