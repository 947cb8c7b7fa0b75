// Replays the fuzz target of the reader of BMP files and bare packed DIBs without libFuzzer
// (see FuzzReplay.h).
#include "FuzzReplay.h"
#include "BmpFuzz.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {bmp_fuzz::WriteSeedCorpus, 20261213u});
}
