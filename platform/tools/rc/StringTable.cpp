#include "StringTable.h"

#include "ByteWriter.h"

namespace cvrc {

std::vector<std::uint8_t> encodeStringBlock(const StringBlock& block) {
    ByteWriter w;
    for (const auto& s : block) {
        if (!s) {
            w.word(0);
            continue;
        }
        w.word(static_cast<std::uint16_t>(s->size()));
        for (char16_t c : *s) w.word(static_cast<std::uint16_t>(c));
    }
    return w.take();
}

}  // namespace cvrc
