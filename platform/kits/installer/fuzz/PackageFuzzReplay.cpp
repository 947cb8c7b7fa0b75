// Replays the package fuzz target without libFuzzer (see FuzzReplay.h).
#include "FuzzReplay.h"
#include "PackageFuzz.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {package_fuzz::WriteSeedCorpus, 20261218u});
}
