// Replays the document file's fuzz target without libFuzzer (see
// FuzzReplay.h).
#include "DocumentFuzz.h"
#include "FuzzReplay.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {document_fuzz::WriteSeedCorpus, 20261218u});
}
