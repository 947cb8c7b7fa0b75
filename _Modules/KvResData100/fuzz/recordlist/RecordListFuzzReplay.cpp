// Replays the fuzz target of the record list reader without libFuzzer (see
// FuzzReplay.h).
#include "FuzzReplay.h"
#include "RecordListFuzz.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {recordlist_fuzz::WriteSeedCorpus, 20261220u});
}
