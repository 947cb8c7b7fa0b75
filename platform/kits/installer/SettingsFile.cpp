// Reading the "name=value" text files of the installer stand-in.
#include "SettingsFile.h"

#include <fstream>

namespace platform::installer {

std::string_view TrimSettingsText(std::string_view s) {
    const char* space = " \t\r\n\v\f";
    size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    size_t last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

bool ReadSettingsFile(const std::string& hostPath, std::vector<SettingsLine>& lines) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return false;
    std::string section;
    for (std::string line; std::getline(in, line);) {
        std::string_view text = TrimSettingsText(line);
        if (text.empty() || text.front() == '#') continue;
        if (text.front() == '[' && text.back() == ']') {
            section = std::string(TrimSettingsText(text.substr(1, text.size() - 2)));
            continue;
        }
        size_t equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view name = TrimSettingsText(text.substr(0, equals));
        if (name.empty()) continue;
        lines.push_back({section, std::string(name), std::string(TrimSettingsText(text.substr(equals + 1)))});
    }
    return !in.bad();
}

}  // namespace platform::installer
