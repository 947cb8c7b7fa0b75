// Replays the fuzz target of the property bag reader without libFuzzer (see
// FuzzReplay.h).
#include "FuzzReplay.h"
#include "BagFuzz.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {bag_fuzz::WriteSeedCorpus, 20261218u});
}
