// CUPS media names and destination descriptions mapped onto the catalogue,
// without a server.
#include "PrinterTestSupport.h"

#include <wingdi.h>

using namespace platform::gdi;

namespace {

// Passes CUPS media names and a destination description straight to the conversion functions, with
// no printer list or fixture involved. PaperFromMediaName turns one media string into a paper or
// an empty result, and PrinterFromCups builds a whole Printer from a description. PaperIdForSize
// works the other way, from a measured size to an id. Paper sizes are in tenths of a millimetre
// throughout.
TEST(PrinterCups, MediaNamesMapToPaperIds) {
    struct Row {
        const char* media;
        short id;
        LONG width;
        LONG length;
        const char* name;
    };
    // The size is read from the end of the media name: 8.5 in times 254 gives 2159, and 210 mm
    // gives 2100. A size with no standard paper gets DMPAPER_USER and takes its name from the
    // text, "photo-l" from the middle part or "100x150mm" where there is no middle part.
    const Row rows[] = {
        {"iso_a4_210x297mm", DMPAPER_A4, 2100, 2970, "A4"},
        {"na_letter_8.5x11in", DMPAPER_LETTER, 2159, 2794, "Letter"},
        {"na_legal_8.5x14in", DMPAPER_LEGAL, 2159, 3556, "Legal"},
        {"iso_a5_148x210mm", DMPAPER_A5, 1480, 2100, "A5"},
        {"iso_a3_297x420mm", DMPAPER_A3, 2970, 4200, "A3"},
        {"na_executive_7.25x10.5in", DMPAPER_EXECUTIVE, 1842, 2667, "Executive"},
        {"na_number-10_4.125x9.5in", DMPAPER_ENV_10, 1048, 2413, "Envelope #10"},
        {"iso_dl_110x220mm", DMPAPER_ENV_DL, 1100, 2200, "Envelope DL"},
        {"iso_c5_162x229mm", DMPAPER_ENV_C5, 1620, 2290, "Envelope C5"},
        {"na_monarch_3.875x7.5in", DMPAPER_ENV_MONARCH, 984, 1905, "Envelope Monarch"},
        {"jis_b5_182x257mm", DMPAPER_B5, 1820, 2570, "B5 (JIS)"},
        {"oe_photo-l_3.5x5in", DMPAPER_USER, 889, 1270, "photo-l"},
        {"custom_100x150mm", DMPAPER_USER, 1000, 1500, "100x150mm"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.media);
        auto paper = PaperFromMediaName(row.media);
        // Asserted because the result is dereferenced next.
        ASSERT_TRUE(paper);
        EXPECT_EQ(paper->id, row.id);
        EXPECT_EQ(paper->width, row.width);
        EXPECT_EQ(paper->length, row.length);
        EXPECT_EQ(paper->name, row.name);
    }
    // Malformed names must give an empty result, not a guessed paper: a missing size, unit or
    // width, a wrong separator, letters after the unit, a negative width and a size in exponent
    // form.
    for (const char* bad : {"", "A4", "iso_a4", "iso_a4_210x297", "iso_a4_210by297mm", "iso_a4_x297mm",
                            "iso_a4_210x297mmm", "na_letter_-8.5x11in", "iso_huge_1e9x1e9mm"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PaperFromMediaName(bad));
    }
}

TEST(PrinterCups, DescriptionBecomesAPrinter) {
    CupsDescription d;
    d.name = "Caf\xc3\xa9 Printer";  // UTF-8 from CUPS, Windows-1252 in the catalogue
    d.options = {{"printer-info", "Colour laser"}, {"printer-location", "Hall"}};
    // Seven entries yield three papers: the repeated A4 is merged, the custom_min and custom_max
    // entries set the extents instead of adding papers, and the unreadable one is dropped.
    d.media = {"iso_a4_210x297mm", "iso_a4_210x297mm", "na_letter_8.5x11in", "custom_min_76.2x127mm",
               "custom_max_215.9x355.6mm", "oe_photo-l_3.5x5in", "garbage"};
    d.mediaMargins = {RECT{423, 423, 423, 423}};
    // The repeated pair is merged and the pair with a zero is dropped, which leaves two of four.
    d.resolutions = {{600, 600}, {600, 600}, {1200, 1200}, {0, 5}};
    d.color = true;
    d.maxCopies = 50;
    const Printer p = PrinterFromCups(d);
    EXPECT_EQ(p.name, "Caf\xe9 Printer");
    EXPECT_EQ(p.kind, PrinterKind::Cups);
    EXPECT_EQ(p.comment, "Colour laser");
    EXPECT_EQ(p.location, "Hall");
    ASSERT_EQ(p.papers.size(), 3u);  // A4 once, Letter, the photo size
    EXPECT_EQ(p.papers[0].id, DMPAPER_A4);
    EXPECT_EQ(p.papers[0].margins.left, 42);  // hundredths to tenths of a millimetre
    EXPECT_EQ(p.papers[2].id, DMPAPER_USER);
    EXPECT_EQ(p.minExtent.x, 762);
    EXPECT_EQ(p.minExtent.y, 1270);
    EXPECT_EQ(p.maxExtent.x, 2159);
    EXPECT_EQ(p.maxExtent.y, 3556);
    EXPECT_EQ(p.defaultPaper, DMPAPER_A4);
    ASSERT_EQ(p.resolutions.size(), 2u);
    EXPECT_EQ(p.defaultResolution.x, 600);
    EXPECT_EQ(p.maxCopies, 50);
    EXPECT_TRUE(p.color);
    EXPECT_FALSE(p.duplex);

    // A "media" option names the default paper; the same description converted again now defaults
    // to Letter, not A4.
    d.options.push_back({"media", "na_letter_8.5x11in"});
    EXPECT_EQ(PrinterFromCups(d).defaultPaper, DMPAPER_LETTER);
}

TEST(PrinterCups, PaperIdsBySize) {
    EXPECT_EQ(PaperIdForSize(2159, 2794), DMPAPER_LETTER);
    EXPECT_EQ(PaperIdForSize(2105, 2965), DMPAPER_A4);  // within a millimetre
    // The order of the arguments counts: the A4 measurements swapped give the rotated id.
    EXPECT_EQ(PaperIdForSize(2970, 2100), DMPAPER_A4_ROTATED);
    // Zero means that no standard paper is close enough.
    EXPECT_EQ(PaperIdForSize(1234, 1234), 0);
    for (const auto& size : PaperSizes()) {
        SCOPED_TRACE(size.name);
        EXPECT_GT(size.width, 0);
        EXPECT_GT(size.length, 0);
        // Compares addresses, so FindPaperSize must return the entry in the table itself, not a
        // copy. It also catches a duplicate id, as the lookup could return only one of the two
        // entries.
        EXPECT_EQ(FindPaperSize(size.id), &size);
    }
    EXPECT_EQ(PaperSizes().size(), 116u);  // ids 1 to 118 less the two reserved ones
}

}  // namespace
