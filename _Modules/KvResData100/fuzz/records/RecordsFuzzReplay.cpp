// Replays the library records' fuzz target without libFuzzer (see
// FuzzReplay.h).
#include "FuzzReplay.h"
#include "RecordsFuzz.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {records_fuzz::WriteSeedCorpus, 20260308u});
}
