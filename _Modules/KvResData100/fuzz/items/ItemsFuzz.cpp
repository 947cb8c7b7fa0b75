// Fuzz target over the heading format, the bullet style and the field
// container.  Every input must be refused with the class library's
// exception or give a value that stores, loads again and stores to the
// same bytes; a loaded heading format has one of its three separators.
#include "ItemsFuzz.h"

#include "../ArchiveFuzz.h"
#include "BulletStyle.h"
#include "FmtHeadings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > archive_fuzz::kMaxInput) return 0;
    const archive_fuzz::Bytes input(data, data + size);
    CFmtHeadings headings;
    if (archive_fuzz::LoadFrom(headings, input)) {
        if (headings.GetSeparator() < CFmtHeadings::SEPARATOR_NONE ||
            headings.GetSeparator() > CFmtHeadings::SEPARATOR_SPACE_COLON)
            std::abort();
        archive_fuzz::CheckStoresStably(headings);
    }
    CBulletStyle bullet;
    if (archive_fuzz::LoadFrom(bullet, input)) archive_fuzz::CheckStoresStably(bullet);
    items_fuzz::CPlainItem item;
    if (archive_fuzz::LoadFrom(item, input)) archive_fuzz::CheckStoresStably(item);
    return 0;
}
