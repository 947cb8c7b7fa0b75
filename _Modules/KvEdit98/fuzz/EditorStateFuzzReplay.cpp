// Replays the editor state's fuzz target without libFuzzer (see
// FuzzReplay.h).
#include "EditorStateFuzz.h"
#include "FuzzReplay.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {editor_state_fuzz::WriteSeedCorpus, 20260310u});
}
