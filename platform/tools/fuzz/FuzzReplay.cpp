#include "FuzzReplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform::fuzz {

Input GenericMutate(const Input& base, const std::vector<Input>& seeds, std::mt19937& rng) {
    static const uint8_t kInteresting[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    Input input = base;
    int nEdits = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < nEdits; ++i) {
        size_t n = input.size();
        size_t pos = n == 0 ? 0 : rng() % n;
        switch (rng() % 7) {
        case 0:
            if (n > 0) input[pos] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1:
            if (n > 0) input[pos] = kInteresting[rng() % sizeof(kInteresting)];
            break;
        case 2:
            input.insert(input.begin() + static_cast<long>(pos), static_cast<uint8_t>(rng()));
            break;
        case 3:
            if (n > 1) {
                size_t len = 1 + rng() % std::min<size_t>(n - pos, 16);
                input.erase(input.begin() + static_cast<long>(pos), input.begin() + static_cast<long>(pos + len));
            }
            break;
        case 4:
            if (n > 1) {
                size_t len = 1 + rng() % std::min<size_t>(n - pos, 16);
                Input chunk(input.begin() + static_cast<long>(pos), input.begin() + static_cast<long>(pos + len));
                size_t at = rng() % (input.size() + 1);
                input.insert(input.begin() + static_cast<long>(at), chunk.begin(), chunk.end());
            }
            break;
        case 5:
            input.resize(pos);
            break;
        default: {
            const Input& other = seeds[rng() % seeds.size()];
            if (!other.empty()) {
                size_t from = rng() % other.size();
                input.resize(pos);
                input.insert(input.end(), other.begin() + static_cast<long>(from), other.end());
            }
            break;
        }
        }
    }
    return input;
}

int RunReplay(int argc, char** argv, const ReplayTarget& target) {
    if (argc == 3 && std::strcmp(argv[1], "--write-corpus") == 0) {
        int n = target.writeSeedCorpus(argv[2]);
        std::printf("wrote %d seeds to %s\n", n, argv[2]);
        return n > 0 ? 0 : 1;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus dir> [mutations]\n", argv[0]);
        return 2;
    }
    long nMutations = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 20000;

    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.is_regular_file()) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<Input> seeds;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds in %s\n", argv[1]);
        return 1;
    }
    for (const Input& seed : seeds) LLVMFuzzerTestOneInput(seed.data(), seed.size());
    Mutator mutate = target.mutate ? target.mutate : GenericMutate;
    std::mt19937 rng(target.seed);
    for (long i = 0; i < nMutations; ++i) {
        Input input = mutate(seeds[rng() % seeds.size()], seeds, rng);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("replayed %zu seeds and %ld mutations\n", seeds.size(), nMutations);
    return 0;
}

}  // namespace platform::fuzz
