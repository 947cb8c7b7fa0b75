// Replays the fuzz target of the reader of RTF picture groups without libFuzzer
// (see FuzzReplay.h).
#include "FuzzReplay.h"
#include "PictFuzz.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {pict_fuzz::WriteSeedCorpus, 20261219u});
}
