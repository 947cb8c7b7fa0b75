// Replays the fuzz target of the reader of GIF files without libFuzzer
// (see FuzzReplay.h).
#include "FuzzReplay.h"
#include "GifFuzz.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {gif_fuzz::WriteSeedCorpus, 20261218u});
}
