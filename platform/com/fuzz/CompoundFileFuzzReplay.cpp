// Replays the compound file fuzz target without libFuzzer (see
// FuzzReplay.h), with a mutator of its own: a compound file reader trusts
// sector numbers, counts and sizes, most of them in the header and the
// directory entries.
#include "../CompoundFileFormat.h"
#include "CompoundFileFuzz.h"
#include "FuzzReplay.h"

#include <iterator>

namespace {

using platform::fuzz::Input;
using namespace platform::com::cfb;

// Overwrites an aligned 32-bit field with a value a reader has to treat
// with care: the special sector numbers, small sector numbers, boundaries.
void SetField(Input& input, size_t at, std::mt19937& rng) {
    static const std::uint32_t kValues[] = {0,          1,          2,           3,          4,          7,
                                            63,         64,         4095,        4096,       0x7FFFFFFF, 0x80000000u,
                                            kMaxRegularSector,  kMaxRegularSector + 1, kDifatSector, kFatSector,
                                            kEndOfChain, kFreeSector};
    at &= ~size_t{3};
    if (at + 4 > input.size()) return;
    Put32(&input[at], kValues[rng() % std::size(kValues)]);
}

Input Mutate(const Input& base, const std::vector<Input>& seeds, std::mt19937& rng) {
    if (rng() % 4 == 0) return platform::fuzz::GenericMutate(base, seeds, rng);
    Input input = base;
    const int edits = 1 + static_cast<int>(rng() % 3);
    for (int e = 0; e < edits && !input.empty(); ++e) {
        switch (rng() % 5) {
        case 0:  // a header field
            SetField(input, header::kDirectorySectors + rng() % (kHeaderSize - header::kDirectorySectors), rng);
            break;
        case 1:  // a field anywhere: FAT, DIFAT and mini FAT entries, directory entries
            SetField(input, rng() % input.size(), rng);
            break;
        case 2: {  // a directory entry's links, start sector, size or type
            static const size_t kEntryFields[] = {entry::kLeft, entry::kRight, entry::kChild, entry::kStartSector,
                                                  entry::kSize, entry::kNameLength};
            const size_t entryAt = (rng() % (input.size() / kDirectoryEntrySize + 1)) * kDirectoryEntrySize;
            const size_t field = kEntryFields[rng() % std::size(kEntryFields)];
            if (field == entry::kNameLength) {
                if (entryAt + field + 2 <= input.size()) Put16(&input[entryAt + field], static_cast<uint16_t>(rng() % 80));
            } else {
                SetField(input, entryAt + field, rng);
            }
            if (rng() % 4 == 0 && entryAt + entry::kType < input.size())
                input[entryAt + entry::kType] = static_cast<BYTE>(rng() % 7);
            break;
        }
        case 3:  // cut at a sector boundary
            input.resize(std::min(input.size(), (rng() % (input.size() / 512 + 1)) * 512));
            break;
        default: input[rng() % input.size()] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
        }
    }
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {compound_file_fuzz::WriteSeedCorpus, 20261217u, Mutate});
}
