// The catalogue: every key's resource id, the keys it lacks, and what the
// references it hands out name.
#include <Vt10UI01.h>
#include <gtest/gtest.h>

#include <vector>
#include <winver.h>

namespace {

// Opens the protected part of the catalogue to the tests.
class Catalogue : public CVt10UI01 {
public:
    using CVt10UI01::GetInstanceHandle;
    using CVt10UI01::GetResourceID;
};

// The expected ids are written out a second time here, apart from the library's own table, so a
// wrong id or a moved row there shows up as a difference instead of agreeing with itself.
struct Row {
    CVt10UI01::RESOURCE key;
    int id;
};

// The catalogue as the library documents it, key by key.
const Row kCatalogue[] = {
    {CVt10UI01::JPEG_4, 4},
    {CVt10UI01::MISSING_100_A, 100},
    {CVt10UI01::MISSING_100_B, 100},
    {CVt10UI01::BITMAP_6020, 6020},
    {CVt10UI01::BITMAP_6021, 6021},
    {CVt10UI01::BITMAP_6022, 6022},
    {CVt10UI01::BITMAP_6023, 6023},
    {CVt10UI01::IMAGE_6024, 6024},
    {CVt10UI01::JPEG_6026, 6026},
    {CVt10UI01::BITMAP_6027, 6027},
    {CVt10UI01::BITMAP_6028, 6028},
    {CVt10UI01::BITMAP_6029, 6029},
    {CVt10UI01::MISSING_6030, 6030},
    {CVt10UI01::BITMAP_6031, 6031},
    {CVt10UI01::BITMAP_6033, 6033},
    {CVt10UI01::BITMAP_6034, 6034},
    {CVt10UI01::LEFTCOLUMN_PANEL_TILE, 6035},
    {CVt10UI01::BITMAP_6038, 6038},
    {CVt10UI01::BITMAP_6040, 6040},
    {CVt10UI01::BITMAP_6045, 6045},
    {CVt10UI01::BITMAP_6046, 6046},
    {CVt10UI01::BITMAP_6047, 6047},
    {CVt10UI01::BITMAP_6048, 6048},
    {CVt10UI01::BITMAP_6050, 6050},
    {CVt10UI01::BITMAP_6051, 6051},
    {CVt10UI01::BITMAP_6052, 6052},
    {CVt10UI01::BITMAP_6053, 6053},
    {CVt10UI01::BITMAP_6055, 6055},
    {CVt10UI01::BITMAP_6056, 6056},
    {CVt10UI01::VIDEO_PLAYER_IMAGE, 6059},
    {CVt10UI01::BITMAP_6061, 6061},
    {CVt10UI01::BITMAP_6063, 6063},
    {CVt10UI01::MISSING_6064, 6064},
    {CVt10UI01::MISSING_6067, 6067},
    {CVt10UI01::JPEG_6068, 6068},
    {CVt10UI01::STYLES_PANEL_BACKGROUND, 6071},
    {CVt10UI01::BITMAP_6072, 6072},
    {CVt10UI01::STYLE_LIST_ITEM, 6073},
    {CVt10UI01::THEME_LIST_IMAGE, 6074},
    {CVt10UI01::BITMAP_6075, 6075},
    {CVt10UI01::BITMAP_6077, 6077},
    {CVt10UI01::BITMAP_6080, 6080},
    {CVt10UI01::BITMAP_6084, 6084},
    {CVt10UI01::JPEG_6087, 6087},
    {CVt10UI01::VIDEO_DIALOG_PICTURE, 6091},
    {CVt10UI01::JPEG_6093, 6093},
    {CVt10UI01::BITMAP_6094, 6094},
    {CVt10UI01::BITMAP_6095, 6095},
    {CVt10UI01::BITMAP_6096, 6096},
    {CVt10UI01::BITMAP_6098, 6098},
    {CVt10UI01::BITMAP_6099, 6099},
    {CVt10UI01::BITMAP_6100, 6100},
    {CVt10UI01::BITMAP_6101, 6101},
    {CVt10UI01::BITMAP_6102, 6102},
    {CVt10UI01::BITMAP_6103, 6103},
    {CVt10UI01::BITMAP_6104, 6104},
    {CVt10UI01::BITMAP_6106, 6106},
    {CVt10UI01::JPEG_6108, 6108},
    {CVt10UI01::BITMAP_6110, 6110},
    {CVt10UI01::BITMAP_6112, 6112},
    {CVt10UI01::AUDITOR_BOTTOM_STRIP, 6118},
    {CVt10UI01::AUDITOR_TOP_STRIP, 6119},
    {CVt10UI01::AUDITOR_OPTIONS_BACKGROUND, 6120},
    {CVt10UI01::AUDITOR_CHECKING_BACKGROUND, 6121},
    {CVt10UI01::JPEG_6132, 6132},
    {CVt10UI01::JPEG_6137, 6137},
    {CVt10UI01::BENEFITS_LEFT_COLUMN, 6147},
    {CVt10UI01::JPEG_6148, 6148},
    {CVt10UI01::JPEG_6149, 6149},
    {CVt10UI01::JPEG_6150, 6150},
    {CVt10UI01::JPEG_6151, 6151},
    {CVt10UI01::JPEG_6152, 6152},
    {CVt10UI01::JPEG_6153, 6153},
    {CVt10UI01::JPEG_6154, 6154},
    {CVt10UI01::JPEG_6155, 6155},
    {CVt10UI01::JPEG_6156, 6156},
    {CVt10UI01::COMMON_LEFT_COLUMN, 6157},
    {CVt10UI01::JPEG_6159, 6159},
    {CVt10UI01::JPEG_6160, 6160},
    {CVt10UI01::JPEG_6161, 6161},
    {CVt10UI01::JPEG_6162, 6162},
    {CVt10UI01::CONTACT_BUTTON_ADD, 6163},
    {CVt10UI01::BITMAP_6164, 6164},
    {CVt10UI01::BITMAP_6165, 6165},
    {CVt10UI01::CONTACT_BUTTON_EDIT, 6166},
    {CVt10UI01::CONTACT_BUTTON_DELETE, 6167},
    {CVt10UI01::WIZARD_SCHOOL_LEFT_COLUMN, 6168},
    {CVt10UI01::JPEG_6169, 6169},
    {CVt10UI01::JPEG_6170, 6170},
    {CVt10UI01::CONTACT_LEFT_COLUMN, 6171},
    {CVt10UI01::AUDITOR_OPTION_GLYPH, 6181},
    {CVt10UI01::JPEG_6182, 6182},
    {CVt10UI01::JPEG_6185, 6185},
    {CVt10UI01::WIZARD_TOP_STRIP, 6202},
    {CVt10UI01::WIZARD_BOTTOM_STRIP, 6201},
    {CVt10UI01::WIZARD_PAGE_BACKGROUND, 6200},
    {CVt10UI01::WIZARD_ITEM_GLYPH, 6189},
    {CVt10UI01::WIZARD_PROGRESS_IMAGE, 6190},
    {CVt10UI01::VIDEO_PANEL_TOP, 6193},
    {CVt10UI01::VIDEO_PANEL_BACKGROUND, 6194},
    {CVt10UI01::VIDEO_PANEL_BOTTOM, 6195},
    {CVt10UI01::PASSWORD_LEFT_COLUMN, 6198},
    {CVt10UI01::BITMAP_6199, 6199},
    {CVt10UI01::BAR_IMAGE_TYPE2, 6203},
    {CVt10UI01::BAR_IMAGE_TYPE0, 6204},
    {CVt10UI01::BAR_IMAGE_TYPE1, 6205},
    {CVt10UI01::DIALOG_LEFT_COLUMN, 6206},
};

TEST(Vt10UI01Catalogue, EveryKeyGivesItsIdAndTheTableIsInKeyOrder) {
    // This has to be an ASSERT: the loop below uses positions in kCatalogue to index m_lookup, so
    // it may run only when both have the same number of rows.
    ASSERT_EQ(std::size(kCatalogue), static_cast<size_t>(CVt10UI01::RecordCount));
    for (size_t i = 0; i < std::size(kCatalogue); ++i) {
        const Row& row = kCatalogue[i];
        EXPECT_EQ(Catalogue::GetResourceID(row.key), row.id) << "key " << row.key;
        // Rows are compared by position as well as by value, so a new key must be inserted at the
        // same place in both tables. The order is that of the keys, not of the ids:
        // WIZARD_TOP_STRIP with 6202 stands before WIZARD_BOTTOM_STRIP with 6201 and
        // WIZARD_ITEM_GLYPH with 6189.
        EXPECT_EQ(CVt10UI01::m_lookup[i].key, row.key) << "row " << i;
        EXPECT_EQ(CVt10UI01::m_lookup[i].nID, row.id) << "row " << i;
    }
}

TEST(Vt10UI01Catalogue, KeysTheTableLacksGiveIdZero) {
    for (int key : {98, 108, -1, 1000}) {
        EXPECT_EQ(Catalogue::GetResourceID(static_cast<CVt10UI01::RESOURCE>(key)), 0) << key;
        // An unknown key still yields a reference object. It carries id 0 and its Find gives null,
        // so callers learn of the missing picture from Find and not from GetResource.
        const CWindowsResource resource = CVt10UI01::GetResource(static_cast<CVt10UI01::RESOURCE>(key), "PNG");
        EXPECT_EQ(resource.GetID(), 0u) << key;
        EXPECT_EQ(resource.Find(), nullptr) << key;
    }
    // Asked again after other lookups, the answers are the same: the map is
    // filled once.
    EXPECT_EQ(Catalogue::GetResourceID(CVt10UI01::DIALOG_LEFT_COLUMN), 6206);
    // Key 98 was already asked for in the loop above, so this second lookup shows that a failed
    // one leaves nothing behind that changes the answer.
    EXPECT_EQ(Catalogue::GetResourceID(static_cast<CVt10UI01::RESOURCE>(98)), 0);
    EXPECT_EQ(Catalogue::GetResourceID(CVt10UI01::JPEG_4), 4);
}

TEST(Vt10UI01Catalogue, ReferencesNameThisLibraryAndTheGivenType) {
    const HINSTANCE library = Catalogue::GetInstanceHandle();
    ASSERT_NE(library, nullptr);
    // A null name gives the handle of the running program, so this proves that the pictures come
    // from a separate module and not from the test executable.
    EXPECT_NE(library, ::GetModuleHandleA(nullptr));
    // GetModuleHandleA adds ".dll" to a name without an extension and does not raise the module's
    // reference count, so the handle must not be freed.
    EXPECT_EQ(::GetModuleHandleA("vt10ui01"), library);
    // The library stays out of the class library's resource chain: its
    // pictures are found through its own handle only.
    EXPECT_NE(AfxFindResourceHandle(MAKEINTRESOURCE(6206), "PNG"), library);

    const CWindowsResource png = CVt10UI01::GetResource(CVt10UI01::DIALOG_LEFT_COLUMN, "PNG");
    EXPECT_EQ(png.GetInstanceHandle(), library);
    EXPECT_EQ(png.GetID(), 6206u);
    // The type is compared as text, which works only for named types such as "PNG". RT_BITMAP is a
    // small integer in pointer form and must never be passed to a string function.
    EXPECT_STREQ(png.GetType(), "PNG");
    EXPECT_NE(png.Find(), nullptr);
    // The same key as another kind names nothing.
    EXPECT_EQ(CVt10UI01::GetResource(CVt10UI01::DIALOG_LEFT_COLUMN, "JPEG").Find(), nullptr);
    // The mismatch is tried in both directions: a PNG asked for as JPEG above, and here a JPEG
    // asked for as a bitmap.
    EXPECT_EQ(CVt10UI01::GetResource(CVt10UI01::JPEG_6093, RT_BITMAP).Find(), nullptr);

    // One id, two kinds: the type chooses.
    const CWindowsResource jpeg = CVt10UI01::GetResource(CVt10UI01::IMAGE_6024, "JPEG");
    const CWindowsResource bitmap = CVt10UI01::GetResource(CVt10UI01::IMAGE_6024, RT_BITMAP);
    // Both pictures must exist before their keys are compared, otherwise two different keys would
    // prove nothing about the resources.
    ASSERT_NE(jpeg.Find(), nullptr);
    ASSERT_NE(bitmap.Find(), nullptr);
    // Library and id are equal here, so only the type can make the keys differ. Anything that
    // stores pictures under GetKey relies on this to keep the JPEG and the bitmap of 6024 apart.
    EXPECT_NE(jpeg.GetKey(), bitmap.GetKey());
}

TEST(Vt10UI01Catalogue, KeysWithoutAPictureFindNothing) {
    // These keys are in the table but have no picture behind them, unlike the keys of the earlier
    // test, which the table lacks and which give id 0. Two of them share id 100.
    const CVt10UI01::RESOURCE keys[] = {CVt10UI01::MISSING_100_A, CVt10UI01::MISSING_100_B,
                                        CVt10UI01::MISSING_6030, CVt10UI01::MISSING_6064,
                                        CVt10UI01::MISSING_6067};
    for (CVt10UI01::RESOURCE key : keys) {
        EXPECT_NE(Catalogue::GetResourceID(key), 0) << key;
        // The cast gives the braced list one element type. RT_BITMAP is a non-const char pointer
        // in an ANSI build while the literals become const char pointers, and the list would not
        // compile with both.
        for (LPCSTR type : {static_cast<LPCSTR>(RT_BITMAP), "JPEG", "PNG"})
            EXPECT_EQ(CVt10UI01::GetResource(key, type).Find(), nullptr) << key;
    }
}

TEST(Vt10UI01Catalogue, TheLibraryHoldsNoStrings) {
    // 4 and 6206 are ids of pictures in the table, so this also shows that a picture's id does not
    // bring back a string.
    for (int id : {0, 1, 4, 6206}) EXPECT_TRUE(CVt10UI01::GetString(id).IsEmpty()) << id;
}

TEST(Vt10UI01Catalogue, VersionBlockDescribesAResourceOnlyLibrary) {
    char path[MAX_PATH] = {};
    // The path is taken from the loaded module, so the version block read below belongs to the
    // very library under test and not to another copy on disk. A result of 0 means failure.
    ASSERT_GT(::GetModuleFileNameA(::GetModuleHandleA("vt10ui01"), path, MAX_PATH), 0u);
    DWORD handle = 0;
    // The API insists on this out parameter but only sets it to zero; it is not a handle to close.
    const DWORD size = ::GetFileVersionInfoSizeA(path, &handle);
    ASSERT_GT(size, 0u);
    // VerQueryValueA returns pointers into this buffer and copies nothing, so the block must
    // outlive each use of value and fixed.
    std::vector<char> block(size);
    ASSERT_TRUE(::GetFileVersionInfoA(path, 0, size, block.data()));
    void* value = nullptr;
    UINT length = 0;
    // The middle part of the path names one string table by language and code page in hex. A block
    // whose strings are filed under another pair fails here even if the text is the same.
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\FileDescription", &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), "Resource only DLL");
    // The root path gives the binary VS_FIXEDFILEINFO instead of text, and value is overwritten,
    // so the description has to be checked before this call.
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // Each DWORD packs two version numbers, the first in the high word. 0x000E0000 is 14.0 and
    // 0x000B0000 below is 11.0, which together make file version 14.0.11.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x000E0000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x000B0000u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x000E0000u);
}

}  // namespace
