// Replays the metafile fuzz target without libFuzzer (see FuzzReplay.h),
// with a mutator of its own: metafile readers trust sizes and counts.
#include "FuzzReplay.h"
#include "MetafileFuzz.h"

#include <iterator>

namespace {

using platform::fuzz::Input;

void PutLe(Input& b, size_t off, uint32_t v, size_t width) {
    for (size_t k = 0; k < width && off + k < b.size(); ++k) b[off + k] = static_cast<uint8_t>(v >> (8 * k));
}

// nBytes of an enhanced metafile, mtSize of a Windows metafile (behind a
// placeable header when there is one).
void FixTotalSize(Input& b) {
    if (b.size() >= 88 && b[0] == 1 && b[1] == 0 && b[2] == 0 && b[3] == 0) {
        PutLe(b, 48, static_cast<uint32_t>(b.size() & ~size_t{3}), 4);
        return;
    }
    const size_t base = (b.size() >= 22 && b[0] == 0xD7 && b[1] == 0xCD && b[2] == 0xC6 && b[3] == 0x9A) ? 22 : 0;
    if (b.size() >= base + 18) PutLe(b, base + 6, static_cast<uint32_t>((b.size() - base) / 2), 4);
}

// Sizes and counts are what metafile readers trust: the edits favour
// overwriting aligned 16- and 32-bit fields with boundary values, besides
// flipping bits, inserting, removing and truncating.
Input Mutate(const Input& base, const std::vector<Input>& /*seeds*/, std::mt19937& rng) {
    static const uint32_t kInteresting[] = {0, 1, 2, 3, 4, 8, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF,
                                            0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
    Input input = base;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        const size_t n = input.size();
        const size_t pos = n == 0 ? 0 : rng() % n;
        switch (rng() % 6) {
        case 0:
            if (n > 0) input[pos] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1:
        case 2: {
            const size_t at = pos & ~size_t{1};
            const size_t width = (rng() % 2) ? 4 : 2;
            const uint32_t v = kInteresting[rng() % std::size(kInteresting)];
            for (size_t k = 0; k < width && at + k < n; ++k) input[at + k] = static_cast<uint8_t>(v >> (8 * k));
            break;
        }
        case 3: input.insert(input.begin() + static_cast<long>(pos), static_cast<uint8_t>(rng())); break;
        case 4:
            if (n > 1) {
                const size_t len = 1 + rng() % std::min<size_t>(n - pos, 16);
                input.erase(input.begin() + static_cast<long>(pos), input.begin() + static_cast<long>(pos + len));
            }
            break;
        default: input.resize(pos); break;
        }
    }
    // Three times in four the header's total size is made to match the edited
    // length again, so that the edits reach the record walk and the
    // players instead of failing the size check up front.
    if (rng() % 4 != 0) FixTotalSize(input);
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {metafile_fuzz::WriteSeedCorpus, 20261216u, Mutate});
}
