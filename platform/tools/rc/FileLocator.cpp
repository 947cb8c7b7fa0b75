#include "FileLocator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Preprocessor.h"

namespace fs = std::filesystem;

namespace cvrc {

std::vector<std::uint8_t> FileLocator::read(const std::string& name, const SourceLocation& where) {
    fs::path rel(scriptPathToHost(name));
    std::vector<fs::path> candidates;
    if (rel.is_absolute()) {
        candidates.push_back(rel);
    } else {
        candidates.push_back(fs::path(scriptDir_) / rel);
        for (const std::string& d : includeDirs_) candidates.push_back(fs::path(scriptPathToHost(d)) / rel);
    }
    for (const fs::path& c : candidates) {
        std::error_code ec;
        if (!fs::is_regular_file(c, ec)) continue;
        std::ifstream in(c, std::ios::binary);
        if (!in) fail(where, "cannot read file '" + name + "'");
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) fail(where, "cannot read file '" + name + "'");
        std::string path = fs::absolute(c, ec).lexically_normal().string();
        if (std::find(filesRead_.begin(), filesRead_.end(), path) == filesRead_.end()) filesRead_.push_back(path);
        return bytes;
    }
    fail(where, "cannot find file '" + name + "'");
}

}  // namespace cvrc
