// Replays the image decoders' fuzz target without libFuzzer (see
// FuzzReplay.h).
#include "FuzzReplay.h"
#include "ImageFuzz.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {image_fuzz::WriteSeedCorpus, 20261216u});
}
