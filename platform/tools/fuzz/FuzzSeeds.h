// Writing a fuzz target's seed corpus: named inputs, one file each.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::fuzz {

struct Seed {
    std::string name;
    std::vector<uint8_t> data;
};

inline std::vector<uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// The work tree the seeds are made in: the current folder or the first one
// above it that holds `marker` (a path inside the tree); empty when none.
inline std::filesystem::path WorkTree(const char* marker) {
    std::error_code ec;
    for (std::filesystem::path at = std::filesystem::current_path(ec); !at.empty(); at = at.parent_path()) {
        if (std::filesystem::exists(at / marker, ec)) return at;
        if (at == at.root_path()) break;
    }
    return {};
}

// The bytes of a file; empty when it cannot be read.
inline std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes each seed into `dir` (created when missing); returns how many.
inline int WriteSeeds(const char* dir, const std::vector<Seed>& seeds) {
    const std::filesystem::path folder(dir);
    std::filesystem::create_directories(folder);
    int written = 0;
    for (const Seed& seed : seeds) {
        std::ofstream out(folder / seed.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.data.data()), std::streamsize(seed.data.size()));
        written += out.good() ? 1 : 0;
    }
    return written;
}

}  // namespace platform::fuzz
