// The text format of the installation's configuration and of packages:
// "name=value" lines, optional "[section]" headings, blank lines and lines
// starting with '#' ignored, white space around names and values dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::installer {

struct SettingsLine {
    std::string section;  // the heading above the line, without brackets; empty before any
    std::string name;     // as written
    std::string value;    // as written (UTF-8)
};

// Appends the lines of the file at the host path in file order; false when
// the file cannot be read.
bool ReadSettingsFile(const std::string& hostPath, std::vector<SettingsLine>& lines);

std::string_view TrimSettingsText(std::string_view s);

}  // namespace platform::installer
