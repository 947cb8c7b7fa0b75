// Replays the clipboard converters' fuzz target without libFuzzer (see
// FuzzReplay.h).
#include "ClipboardFuzz.h"
#include "FuzzReplay.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {clipboard_fuzz::WriteSeedCorpus, 20260309u});
}
