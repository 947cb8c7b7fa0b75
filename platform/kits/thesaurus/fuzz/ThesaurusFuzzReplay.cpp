// Replays the thesaurus fuzz target without libFuzzer (see FuzzReplay.h).
// The seeds are the tests' thesaurus files (data/thes), each naming the
// test's own small thesaurus, and the damaged files the tests refuse; run
// inside the work tree.
#include "FuzzReplay.h"
#include "FuzzSeeds.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kFiles[] = {"data/thes/thesgplgam4.cth", "data/thes/thesgpsmam4.cth",
                                  "data/thes/thesprodfc4.cth"};

// The thesaurus of the tests' own: a sound entry, one with an absurd count
// of meanings and one whose offset points past the data.
std::string OwnThesaurus() {
    std::string data = "UTF-8\nhappy|1\n(adj)|glad|sad (antonym)\n";
    size_t house = data.size();
    data += "house|999999999\n(noun)|home\n";
    return "UTF-8\n3\nhappy|6\nhouse|" + std::to_string(house) + "\nzebra|99999\n\n%%\n" + data;
}

// A .cth file whose "mythes" line names th.idx and th.dat instead.
std::string Retargeted(const std::vector<uint8_t>& file) {
    std::string text(file.begin(), file.end()), out;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        at = end == std::string::npos ? text.size() : end + 1;
        out += line.rfind("mythes ", 0) == 0 ? "mythes th.idx ./th.dat\n" : line;
    }
    return out;
}

int WriteSeedCorpus(const char* dir) {
    using platform::fuzz::BytesOf;
    const auto root = platform::fuzz::WorkTree(kFiles[0]);
    if (root.empty()) {
        std::fprintf(stderr, "run inside the work tree: %s not found\n", kFiles[0]);
        return 0;
    }
    std::vector<platform::fuzz::Seed> seeds;
    for (const char* file : kFiles) {
        std::string cth = Retargeted(platform::fuzz::ReadFileBytes(root / file));
        seeds.push_back({std::filesystem::path(file).stem().string(), BytesOf(cth + "\n%%\n" + OwnThesaurus())});
    }
    seeds.push_back({"bad-index", BytesOf("mythes th.idx th.dat\n\n%%\nUTF-8\nnot a number\nword|0\n\n%%\nUTF-8\n")});
    seeds.push_back({"bad-charset", BytesOf("mythes th.idx th.dat\ncharset 12\n\n%%\n\n%%\n")});
    seeds.push_back({"latin1", BytesOf("mythes th.idx th.dat\ncharset 2\n\n%%\nISO8859-1\n1\nna\xEFve|11\n\n%%\n"
                                       "ISO8859-1\nna\xEFve|1\n-|simple|(antonym) wise\n")});
    return platform::fuzz::WriteSeeds(dir, seeds);
}

}  // namespace

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {WriteSeedCorpus, 20260305u});
}
