// The seed inputs of the item readers' fuzz target: heading formats,
// bullet styles of this version and of older files, item field lists, and
// damaged ones.
#include "ItemsFuzz.h"

#include "../ArchiveFuzz.h"
#include "BulletStyle.h"
#include "FmtHeadings.h"
#include "KvMapWordToThings.h"

namespace items_fuzz {

int WriteSeedCorpus(const char* dir) {
    using namespace archive_fuzz;
    const std::filesystem::path folder = SeedFolder(dir);
    int n = 0;

    CFmtHeadings headings;
    headings.SetSeparator(CFmtHeadings::SEPARATOR_SPACE_COLON);
    headings.SetChronological(FALSE);
    const Bytes headingBytes = Store(headings);
    n += WriteSeed(folder, "headings", headingBytes);
    // The version value is at byte 10, the separator's at byte 16.
    n += WriteSeed(folder, "headings-version-2", Poke(headingBytes, 10, 2));
    n += WriteSeed(folder, "headings-separator-9", Poke(headingBytes, 16, 9));

    CBulletStyle bullet;
    bullet.SetPredefined(6);
    const Bytes bulletBytes = Store(bullet);
    n += WriteSeed(folder, "bullet", bulletBytes);
    n += WriteSeed(folder, "bullet-cut", Cut(bulletBytes, bulletBytes.size() - 3));

    CKvMapWordToThings legacy;
    legacy.SetAt(0, 1);
    legacy.SetAt(1, 4);
    legacy.SetAt(2, CString("Varmel Bullets"));
    legacy.SetAt(3, 'K');
    n += WriteSeed(folder, "bullet-legacy", Store(legacy));

    CPlainItem item;
    item[0]->Set("Software engineer");
    item[1]->Set("Y");
    item[2]->Set("1998");
    const Bytes itemBytes = Store(item);
    n += WriteSeed(folder, "item", itemBytes);
    n += WriteSeed(folder, "item-cut", Cut(itemBytes, itemBytes.size() - 2));
    // The count in its long form, far beyond the data.
    n += WriteSeed(folder, "item-long-count", Bytes{0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 0x01, 'a'});
    return n;
}

}  // namespace items_fuzz
