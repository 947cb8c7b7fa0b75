// The seed inputs of the font table's fuzz target: the default table, a
// table of distinct entries, a version-1 table, single entries with old
// faces and underline codes, and damaged tables.
#include "FontTableFuzz.h"

#include "../ArchiveFuzz.h"
#include "FontTable.h"

namespace fonttable_fuzz {

int WriteSeedCorpus(const char* dir) {
    using namespace archive_fuzz;
    const std::filesystem::path folder = SeedFolder(dir);
    int n = 0;

    CXFontTable defaults;
    const Bytes defaultBytes = Store(defaults);
    n += WriteSeed(folder, "default", defaultBytes);

    CXFontTable styled;
    for (int i = 0; i < CXFontTable::FC_COUNT; ++i) {
        styled[i].SetHeightTwips(200 + 20 * i);
        styled[i].SetColorForeground(RGB(i * 10, 0, 0));
        styled[i].SetUnderlineType(i % 2 ? CTriStateUnderlineType::UNDERLINE_DOUBLE_DASH
                                         : CTriStateUnderlineType::UNDERLINE_NONE);
        styled[i].SetCapitalize(i % 3 == 0);
    }
    styled[3].SetTypeface("*Tms", 0);
    styled[4].SetTypeface("*Helv", 0);
    const Bytes styledBytes = Store(styled);
    n += WriteSeed(folder, "styled", styledBytes);

    // Version 1 with eight entries: the bag's version value is at byte 10.
    Bytes version1 = Poke(defaultBytes, 10, 1);
    version1 = Poke(version1, 16, 8);
    n += WriteSeed(folder, "version-1", Cut(version1, 18 + 8 * 86));

    CCharAtt entry;
    entry.SetTypeface("*Tms", 0);
    entry.SetUnderlineType(CTriStateUnderlineType::UNDERLINE_DOTTED);
    n += WriteSeed(folder, "entry", Store(entry));

    n += WriteSeed(folder, "version-3", Poke(defaultBytes, 10, 3));
    n += WriteSeed(folder, "fourteen-entries", Poke(defaultBytes, 16, 14));
    n += WriteSeed(folder, "truncated", Cut(styledBytes, 600));
    n += WriteSeed(folder, "image-cut", Cut(styledBytes, styledBytes.size() - 20));
    return n;
}

}  // namespace fonttable_fuzz
