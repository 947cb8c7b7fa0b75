#include "AcceleratorTable.h"

#include "ByteWriter.h"

namespace cvrc {

std::vector<std::uint8_t> encodeAccelerators(const std::vector<Accelerator>& table) {
    ByteWriter w;
    for (std::size_t i = 0; i < table.size(); ++i) {
        w.word(static_cast<std::uint16_t>(table[i].flags | (i + 1 == table.size() ? 0x80 : 0)));
        w.word(table[i].key);
        w.word(table[i].id);
        w.word(0);  // padding
    }
    return w.take();
}

}  // namespace cvrc
