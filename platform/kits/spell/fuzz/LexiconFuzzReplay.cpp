// Replays the lexicon fuzz target without libFuzzer (see FuzzReplay.h).
// The seeds are the tests' lexicon files (data/lex) and the damaged forms
// the lexicon tests refuse; run inside the work tree.
#include "FuzzReplay.h"
#include "FuzzSeeds.h"

#include <cstdio>

namespace {

constexpr const char* kFiles[] = {"data/lex/accent.tlx", "data/lex/tech.tlx", "data/lex/ssceam.tlx",
                                  "data/lex/ssceam2.clx"};

int WriteSeedCorpus(const char* dir) {
    using platform::fuzz::BytesOf;
    const auto root = platform::fuzz::WorkTree(kFiles[0]);
    if (root.empty()) {
        std::fprintf(stderr, "run inside the work tree: %s not found\n", kFiles[0]);
        return 0;
    }
    std::vector<platform::fuzz::Seed> seeds;
    for (const char* file : kFiles) seeds.push_back({std::filesystem::path(file).filename().string(),
                                                     platform::fuzz::ReadFileBytes(root / file)});
    seeds.push_back({"words", BytesOf("#LID 26994\r\nKovalenko\r\nteh\tathe\r\n\r\n# a comment\nrecieve\tcreceive\n"
                                      "badword\te\n")});
    seeds.push_back({"commas", BytesOf("alpha,beta,gamma,")});
    seeds.push_back({"bad-action", BytesOf("word\tz\n")});
    seeds.push_back({"no-change", BytesOf("teh\ta\n")});
    // Once read as entries that could not be added again.
    seeds.push_back({"second-tab", BytesOf("recieve\tcreceive\tmore\n")});
    seeds.push_back({"lone-cr", BytesOf("alpha\rteh\tathe\rbeta,gamma\r")});
    seeds.push_back({"utf8-mark", BytesOf("\xEF\xBB\xBFna\xC3\xAFve\ti\n")});
    return platform::fuzz::WriteSeeds(dir, seeds);
}

}  // namespace

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {WriteSeedCorpus, 20260304u});
}
