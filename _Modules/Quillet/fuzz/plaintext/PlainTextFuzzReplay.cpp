// Replays the plain-text fuzz target without libFuzzer (see FuzzReplay.h).
// The seeds are the plain-text tests' inputs (line ends of every kind, a
// CR LF cut between chunks, a zero byte, long lines) and the text fixtures
// of the theme tests, each read in the ways the first byte chooses.  Run
// inside the work tree for the fixtures.
#include "FuzzReplay.h"
#include "FuzzSeeds.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using platform::fuzz::Seed;

constexpr const char* kFiles[] = {
    "_Modules/KvResData100/tests/theme/models/A_3100.txt",
    "_Modules/KvResData100/tests/theme/models/b_3102.txt",
};

// The mode byte: bit 0 inserted into a paragraph, bit 1 single line,
// bits 2-4 the chunk size's exponent plus one.
constexpr uint8_t Mode(bool inserted, bool singleLine, int chunkBits) {
    return static_cast<uint8_t>((inserted ? 1 : 0) | (singleLine ? 2 : 0) | (chunkBits << 2));
}

int WriteSeedCorpus(const char* dir) {
    std::vector<Seed> seeds;
    auto add = [&](const std::string& name, uint8_t mode, const std::string& text) {
        std::vector<uint8_t> data{mode};
        data.insert(data.end(), text.begin(), text.end());
        seeds.push_back({name, std::move(data)});
    };
    add("lines-crlf", Mode(false, false, 0), "one\r\ntwo\r\n");
    add("lines-lf-inserted", Mode(true, false, 0), "a\n\nb");
    add("single-line", Mode(false, true, 0), "a\r\nb");
    add("crlf-cut", Mode(false, false, 2), "a\r\nb\r\nc\rd\n\re");
    add("zero-byte", Mode(false, false, 3), std::string("ab\0cd\r\nef", 9));
    add("tabs-and-controls", Mode(false, false, 0), "Name:\tJordan Rivera\r\n\f\x01\x7f\xe9t\xe9\r\n");
    add("long-line", Mode(false, false, 6), std::string(5000, 'x') + "\r\n" + std::string(300, ' '));
    add("many-lines-inserted", Mode(true, false, 4), [] {
        std::string s;
        for (int i = 0; i < 200; ++i) s += "line " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
        return s;
    }());
    const fs::path root = platform::fuzz::WorkTree(kFiles[0]);
    if (root.empty()) std::fprintf(stderr, "run inside the work tree for the fixtures: %s not found\n", kFiles[0]);
    else
        for (const char* file : kFiles) {
            const std::vector<uint8_t> bytes = platform::fuzz::ReadFileBytes(root / file);
            if (!bytes.empty()) add("file-" + fs::path(file).filename().string(), Mode(false, false, 5),
                                    std::string(bytes.begin(), bytes.end()));
        }
    return platform::fuzz::WriteSeeds(dir, seeds);
}

}  // namespace

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {WriteSeedCorpus, 20260306u});
}
