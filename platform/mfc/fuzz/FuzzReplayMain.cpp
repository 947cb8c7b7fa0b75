// Replays the CArchive fuzz target without libFuzzer (see FuzzReplay.h).
#include "ArchiveFuzz.h"
#include "FuzzReplay.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {archive_fuzz::WriteSeedCorpus, 20240611u});
}
