// Replays the XML property exchange's fuzz target without libFuzzer (see
// FuzzReplay.h).
#include "FuzzReplay.h"
#include "XmlExchangeFuzz.h"

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {xml_exchange_fuzz::WriteSeedCorpus, 20261218u});
}
