// Font enumeration over the layer's fonts: the faces of a set of character
// sets, each listed once per font type and sorted by name, and the sizes of
// a face in twips.
#include <EnumFonts.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks two font collectors, one for the faces of given character sets and one for the sizes of a
// face. Some tests run them over the fonts the platform reports; the others script the reports. A
// ReportedFont is turned by Report into the structures that font enumeration passes to its
// callback, and goes straight into the collector. ScriptedFaces does this without any enumeration,
// while RasterSizes waits for the first real report and replaces it by its own.
struct ReportedFont {
    const char* face;
    BYTE charSet;
    DWORD type;
    LONG height = 0;   // tmHeight
    LONG leading = 0;  // tmInternalLeading
};

// Plays the part of GDI's callback. Both structures are cleared first, so whatever a collector
// reads beyond the fields set here is 0, and a name longer than 31 characters is cut to fit with
// its terminator.
void Report(CEnumFonts_Base& collector, const ReportedFont& font) {
    ENUMLOGFONTEXA elf;
    NEWTEXTMETRICEXA ntm;
    std::memset(&elf, 0, sizeof elf);
    std::memset(&ntm, 0, sizeof ntm);
    lstrcpynA(elf.elfLogFont.lfFaceName, font.face, LF_FACESIZE);
    elf.elfLogFont.lfCharSet = font.charSet;
    ntm.ntmTm.tmHeight = font.height;
    ntm.ntmTm.tmInternalLeading = font.leading;
    collector.EnumFontFamExProc(&elf, &ntm, font.type);
}

// A face collector whose reported fonts are scripted, to pin the rules that
// the layer's own fonts (all TrueType, one character set each) never meet.
class ScriptedFaces : public CEnumFonts_Faces {
public:
    // Keeps the order of a real run: empty the list, take the reports, sort at the end. Names and
    // positions mean nothing before the sort.
    void Collect(const std::vector<ReportedFont>& fonts) {
        RemoveAll();
        for (const ReportedFont& font : fonts)
            Report(*this, font);
        Sort();
    }
    std::vector<CString> Names() const {
        std::vector<CString> names;
        for (int i = 0; i < GetCount(); ++i)
            names.push_back(GetAt(i)->GetFaceName());
        return names;
    }
};

// A size collector that replaces what the platform reports for the face by
// scripted raster fonts.
class RasterSizes : public CEnumFonts_Sizes {
public:
    std::vector<ReportedFont> fonts;
    int EnumFontFamExProc(ENUMLOGFONTEXA* pelf, NEWTEXTMETRICEXA* pntm, DWORD dwFontType) override {
        // Reached in two ways: before anything was scripted, and for the scripted fonts
        // themselves, since Report calls the virtual function and lands here again. Both go on to
        // the real collector.
        if (fonts.empty())
            return CEnumFonts_Sizes::EnumFontFamExProc(pelf, pntm, dwFontType);
        std::vector<ReportedFont> scripted;
        // Emptying the member before reporting is what ends the recursion. With the list still
        // full, each scripted font would start the whole script again.
        scripted.swap(fonts);
        for (const ReportedFont& font : scripted)
            Report(static_cast<CEnumFonts_Sizes&>(*this), font);
        // Zero stops the enumeration, so no platform font gets in after the scripted ones. The
        // script is used up by then and must be set again for another run.
        return 0;
    }
};

// The sizes offered for a scalable font, in twips at 20 to the point: 160 is 8 pt and 1440 is 72
// pt.
const std::vector<int> kStandardTwips = {160, 180, 200, 220, 240, 280, 320, 360,
                                         400, 440, 480, 520, 560, 720, 960, 1440};

// Runs the collector on an array that already holds a 1. If it were not emptied, that 1 would be
// in the returned list and spoil the comparison.
std::vector<int> Sizes(CDC* dc, LPCSTR face, CEnumFonts_Sizes& collector) {
    CArray<int, int> sizes;
    sizes.Add(1);  // the result array is emptied first
    collector.EnumSizes(dc, face, &sizes, ANSI_CHARSET);
    return std::vector<int>(sizes.GetData(), sizes.GetData() + sizes.GetSize());
}

class EnumFontsTest : public testing::Test {
protected:
    CClientDC dc{nullptr};
};

TEST_F(EnumFontsTest, TheLayersFacesComeSortedWithTheirCharacterSets) {
    CEnumFonts_Faces faces;
    CArray<BYTE, BYTE> charSets;
    charSets.Add(ANSI_CHARSET);
    charSets.Add(SYMBOL_CHARSET);
    faces.EnumFaces(&dc, charSets);
    ASSERT_GT(faces.GetCount(), 3);
    const CEnumFonts_FontDesc* arial = nullptr;
    const CEnumFonts_FontDesc* symbol = nullptr;
    for (int i = 0; i < faces.GetCount(); ++i) {
        const CEnumFonts_FontDesc* face = faces.GetAt(i);
        // Neighbours are compared with the collation the list is sorted by. Equal names are
        // allowed, because a face can be listed again for another font type.
        if (i > 0) {
            EXPECT_LE(faces.GetAt(i - 1)->GetFaceName().Collate(face->GetFaceName()), 0) << i;
        }
        if (face->GetFaceName() == "Arial")
            arial = face;
        if (face->GetFaceName() == "Symbol")
            symbol = face;
    }
    ASSERT_NE(arial, nullptr);
    EXPECT_EQ(arial->GetCharSet(), ANSI_CHARSET);
    EXPECT_TRUE(arial->IsTrueTypeFont());
    EXPECT_FALSE(arial->IsRasterFont());
    EXPECT_FALSE(arial->IsVectorFont());
    ASSERT_NE(symbol, nullptr) << "symbol faces are listed in the symbol character set";
    EXPECT_EQ(symbol->GetCharSet(), SYMBOL_CHARSET);

    CArray<BYTE, BYTE> none;
    // Uses the collector that has just been filled, so it also shows that a new run discards the
    // earlier faces.
    faces.EnumFaces(&dc, none);
    EXPECT_EQ(faces.GetCount(), 0) << "no character sets, no faces";
}

TEST_F(EnumFontsTest, GetAtOutsideTheListRaisesInvalidArgument) {
    ScriptedFaces faces;
    faces.Collect({{"Arial", ANSI_CHARSET, TRUETYPE_FONTTYPE}});
    EXPECT_EQ(faces.GetAt(0)->GetFaceName(), "Arial");
    // With one face in the list, -1 and 1 are the nearest indexes outside it on either side.
    for (int index : {-1, 1}) {
        bool raised = false;
        try {
            faces.GetAt(index);
        } catch (CInvalidArgException* e) {
            raised = true;
            // MFC exceptions are thrown as pointers, and whoever catches one has to free it with
            // Delete.
            e->Delete();
        }
        EXPECT_TRUE(raised) << index;
    }
}

TEST_F(EnumFontsTest, AFaceIsListedOncePerFontTypeUnderItsFirstCharacterSet) {
    ScriptedFaces faces;
    faces.Collect({
        {"Wide", ANSI_CHARSET, TRUETYPE_FONTTYPE},
        {"Wide", SYMBOL_CHARSET, TRUETYPE_FONTTYPE},  // second character set: dropped
        {"Wide", ANSI_CHARSET, DEVICE_FONTTYPE},      // another type: listed
        {"Apple", MAC_CHARSET, TRUETYPE_FONTTYPE},    // never listed
        {"arial", ANSI_CHARSET, TRUETYPE_FONTTYPE},
        {"Arial", ANSI_CHARSET, TRUETYPE_FONTTYPE},   // differs in case: both kept
    });
    // Six reports leave four entries: the second character set of Wide and the Mac face are
    // dropped.
    ASSERT_EQ(faces.GetCount(), 4);
    CString first = faces.GetAt(0)->GetFaceName(), second = faces.GetAt(1)->GetFaceName();
    // The test leaves open which spelling comes first, since that is up to the collation, and asks
    // only that the order agrees with it.
    EXPECT_TRUE((first == "arial" && second == "Arial") || (first == "Arial" && second == "arial"));
    EXPECT_LE(first.Collate(second), 0) << "ordered by the collation";
    EXPECT_EQ(faces.GetAt(2)->GetFaceName(), "Wide");
    EXPECT_EQ(faces.GetAt(3)->GetFaceName(), "Wide");
    EXPECT_EQ(faces.GetAt(2)->GetCharSet(), ANSI_CHARSET);
    // The answer is the type bit itself and not 1, so it is compared with the flag. The TrueType
    // entry was reported before the device one and must still be ahead of it after sorting.
    EXPECT_EQ(faces.GetAt(2)->IsTrueTypeFont(), (DWORD)TRUETYPE_FONTTYPE) << "equal names keep their order";
    EXPECT_TRUE(faces.GetAt(3)->IsDeviceFont());
    EXPECT_TRUE(faces.GetAt(3)->IsVectorFont()) << "neither raster nor TrueType";
}

TEST_F(EnumFontsTest, ScalableAndUnknownFacesGiveTheStandardSizes) {
    CEnumFonts_Sizes sizes;
    EXPECT_EQ(Sizes(&dc, "Arial", sizes), kStandardTwips);
    EXPECT_EQ(Sizes(&dc, "No Such Face At All", sizes), kStandardTwips);
    EXPECT_EQ(Sizes(&dc, "Symbol", sizes), kStandardTwips);
    // MM_TEXT is what a new DC starts with. The DC is shared by the three calls above, so a
    // mapping mode left behind by any of them would be seen here.
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT) << "the mapping mode is restored";
}

TEST_F(EnumFontsTest, ARasterFontGivesItsHeightRoundedToHalfPoints) {
    RasterSizes sizes;
    // The size is the height less the internal leading, rounded to the nearest 10 twips: 200 - 26
    // = 174 becomes 170, and 275 - 100 = 175 goes up to 180. Duplicates are found after rounding,
    // so the plain 174 adds nothing.
    sizes.fonts = {
        {"Raster", ANSI_CHARSET, RASTER_FONTTYPE, 200, 26},  // 174 -> 170
        {"Raster", ANSI_CHARSET, RASTER_FONTTYPE, 275, 100}, // 175 -> 180
        {"Raster", ANSI_CHARSET, RASTER_FONTTYPE, 174, 0},   // 170 again: listed once
        {"Raster", ANSI_CHARSET, RASTER_FONTTYPE, 240, 0},
        {"Raster", ANSI_CHARSET, RASTER_FONTTYPE, 160, 0},
    };
    // Arial only serves to get one report out of the platform, which sets off the script. The
    // sizes arrive as 170, 180, 170, 240, 160 and must come back ascending, without the standard
    // sizes.
    EXPECT_EQ(Sizes(&dc, "Arial", sizes), (std::vector<int>{160, 170, 180, 240}));
}

}  // namespace
