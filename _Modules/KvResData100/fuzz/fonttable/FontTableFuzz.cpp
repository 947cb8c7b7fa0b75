// Fuzz target over the font table and its character attributes.  Every
// input must be refused with the class library's exception or give a table
// that stores as 1,136 bytes, loads again and stores to the same bytes,
// with every face name terminated.
#include "FontTableFuzz.h"

#include <cstring>

#include "../ArchiveFuzz.h"
#include "FontTable.h"

namespace {

void CheckFaces(const CXFontTable& table) {
    for (unsigned i = 0; i < table.GetCount(); ++i) {
        LOGFONTA font;
        table[(int)i].GetLogfont(&font);
        if (std::memchr(font.lfFaceName, 0, sizeof font.lfFaceName) == nullptr) std::abort();
        if (font.lfHeight > 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > archive_fuzz::kMaxInput) return 0;
    const archive_fuzz::Bytes input(data, data + size);
    CXFontTable table;
    if (archive_fuzz::LoadFrom(table, input)) {
        CheckFaces(table);
        if (archive_fuzz::Store(table).size() != 1136) std::abort();
        archive_fuzz::CheckStoresStably(table);
    }
    CCharAtt entry;
    if (archive_fuzz::LoadFrom(entry, input) && archive_fuzz::Store(entry).size() != 86) std::abort();
    return 0;
}
