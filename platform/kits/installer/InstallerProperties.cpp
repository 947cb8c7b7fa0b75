// The installer's properties from <prefix>/data/config and the environment.
#include <platform/kits/installer.h>

#include "SettingsFile.h"

#include <platform/text.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>

namespace platform::installer {
namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// The program's folder as a host path.
std::string ProgramFolder() {
    char module[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, module, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    std::string path = HostPath(module);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The file's properties by upper-case name, values as written (UTF-8).
const std::map<std::string, std::string>& FileProperties() {
    static std::map<std::string, std::string>* properties = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        properties = new std::map<std::string, std::string>;
        std::vector<SettingsLine> lines;
        ReadSettingsFile(DataFolder() + "/config", lines);
        // Only the lines before any section heading are properties of the
        // installation; a package's sections may follow them.
        for (const SettingsLine& line : lines) {
            if (line.section.empty()) properties->emplace(Upper(line.name), line.value);
        }
    });
    return *properties;
}

}  // namespace

std::string DataFolder() {
    std::string program = ProgramFolder();
    size_t slash = program.rfind('/');
    std::string prefix = slash == std::string::npos || slash == 0 ? std::string() : program.substr(0, slash);
    return prefix + "/data";
}

std::optional<std::string> Property(std::string_view name) {
    const std::string_view trimmed = TrimSettingsText(name);
    if (trimmed.empty()) return std::nullopt;
    const std::string key = Upper(trimmed);
    if (const char* value = std::getenv(("CVDESK_CONFIG_" + key).c_str())) return Utf8ToAnsi(value);
    const auto& properties = FileProperties();
    auto it = properties.find(key);
    if (it == properties.end()) return std::nullopt;
    return Utf8ToAnsi(it->second);
}

}  // namespace platform::installer
