// Replays the fuzz target of the stored classes without libFuzzer (see
// FuzzReplay.h).
#include "FuzzReplay.h"
#include "ObjectsFuzz.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {objects_fuzz::WriteSeedCorpus, 20261219u});
}
