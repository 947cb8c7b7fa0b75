// Replays the fuzz target of the font table reader without libFuzzer (see
// FuzzReplay.h).
#include "FuzzReplay.h"
#include "FontTableFuzz.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {fonttable_fuzz::WriteSeedCorpus, 20261219u});
}
