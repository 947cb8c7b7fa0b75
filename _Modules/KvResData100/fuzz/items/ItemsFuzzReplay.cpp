// Replays the fuzz target of the item readers without libFuzzer (see
// FuzzReplay.h).
#include "FuzzReplay.h"
#include "ItemsFuzz.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {items_fuzz::WriteSeedCorpus, 20261220u});
}
