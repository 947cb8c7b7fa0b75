// Replaying a fuzz target without libFuzzer: every seed of a corpus, then a
// fixed number of mutations drawn from a fixed seed, so that the run is the
// same every time (and under the sanitizers in CI).  Each target's replay
// program is a main() that calls RunReplay:
//
//   <target>_fuzz_replay <corpus dir> [mutations]
//   <target>_fuzz_replay --write-corpus <dir>
#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// The fuzz target the replay program links.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace platform::fuzz {

using Input = std::vector<uint8_t>;
using Mutator = Input (*)(const Input& base, const std::vector<Input>& seeds, std::mt19937& rng);

struct ReplayTarget {
    // Writes the target's seed corpus into `dir`; returns how many seeds.
    int (*writeSeedCorpus)(const char* dir);
    // The generator's seed, fixed per target.
    std::uint32_t seed;
    // How inputs are mutated; GenericMutate when null.
    Mutator mutate = nullptr;
};

// One to four edits of the kinds that break binary formats: bytes flipped or
// set to boundary values, bytes inserted, ranges removed or repeated, the
// tail cut, or a splice with another seed.
Input GenericMutate(const Input& base, const std::vector<Input>& seeds, std::mt19937& rng);

// The replay program's main.
int RunReplay(int argc, char** argv, const ReplayTarget& target);

}  // namespace platform::fuzz
