// The catalogue: every key's resource id, the keys it lacks, which type finds
// which resource under the shared ids, the strings and the templates.
#include <VT10UI02.h>
#include <gtest/gtest.h>

#include <vector>
#include <winver.h>

namespace {

// Opens the protected part of the catalogue to the tests.
class Catalogue : public CVT10UI02 {
public:
    using CVT10UI02::GetResourceID;
};

// The catalogue as the library documents it, in key order.
const int kIds[CVT10UI02::RecordCount] = {
    8000, 8001, 8002, 8003, 8004, 8004, 8005, 8005, 8006, 8006,  // 0-9
    8007, 8008, 8009, 8010, 8012, 8013, 8014, 8015, 8016, 8017,  // 10-19
    8018, 8019, 8020, 8021, 8022, 8023, 8024, 8025, 8026, 8027,  // 20-29
    8028, 8029, 8030, 8031, 8032, 8033, 8034, 8034, 8035, 8036,  // 30-39
    8037, 8038, 8039, 8040, 8041, 8042, 8043, 8009, 8010, 8011,  // 40-49
};

CVT10UI02::RESOURCE Key(int key) { return static_cast<CVT10UI02::RESOURCE>(key); }

TEST(VT10UI02Catalogue, EveryKeyGivesItsIdAndTheTableIsInKeyOrder) {
    for (int key = 0; key < CVT10UI02::RecordCount; ++key) {
        EXPECT_EQ(Catalogue::GetResourceID(Key(key)), kIds[key]) << "key " << key;
        EXPECT_EQ(CVT10UI02::m_lookup[key].key, Key(key)) << "row " << key;
        EXPECT_EQ(CVT10UI02::m_lookup[key].nID, kIds[key]) << "row " << key;
    }
    // A few names checked against their ids, so that the enumeration and
    // the table cannot drift apart together.
    EXPECT_EQ(Catalogue::GetResourceID(CVT10UI02::MUSTARD_BUTTON_FACES), 8009);
    EXPECT_EQ(Catalogue::GetResourceID(CVT10UI02::PUSH_BUTTON_FACES), 8026);
    EXPECT_EQ(Catalogue::GetResourceID(CVT10UI02::CLICK_HERE_ARROW), 8043);
    EXPECT_EQ(Catalogue::GetResourceID(CVT10UI02::WIZARD_NEXT_GLYPH), 8011);
}

TEST(VT10UI02Catalogue, KeysOutsideTheTableNameNothing) {
    for (int key : {50, 51, -1, 1000}) {
        EXPECT_EQ(Catalogue::GetResourceID(Key(key)), 0) << key;
        const CWindowsResource resource = CVT10UI02::GetResource(Key(key), RT_BITMAP);
        EXPECT_EQ(resource.GetID(), 0u) << key;
        EXPECT_EQ(resource.Find(), nullptr) << key;
        EXPECT_TRUE(CVT10UI02::LoadStringA(Key(key)).IsEmpty()) << key;
    }
    // The map is filled once: answers after misses are unchanged.
    EXPECT_EQ(Catalogue::GetResourceID(CVT10UI02::STRING_CANCEL), 8000);
    EXPECT_EQ(Catalogue::GetResourceID(CVT10UI02::WIZARD_NEXT_GLYPH), 8011);
}

TEST(VT10UI02Catalogue, StringsAreTheStripTexts) {
    struct Case {
        CVT10UI02::RESOURCE key;
        const char* text;
    };
    const Case cases[] = {
        {CVT10UI02::STRING_CANCEL, "Cancel"},     {CVT10UI02::STRING_HELP, "&Help"},
        {CVT10UI02::STRING_OK, "OK"},             {CVT10UI02::STRING_VIDEO, "&Video"},
        {CVT10UI02::STRING_CLICK, "Click"},       {CVT10UI02::STRING_CLOSE, "&Close"},
        {CVT10UI02::STRING_WORDS_ONLY, "Words only"},
        // Keys that share a string's id load that string.
        {CVT10UI02::ID_VIDEO, "Click"},           {CVT10UI02::ID_8006, "Words only"},
        {CVT10UI02::CHECKBOX_GLYPHS, "&Close"},
        // Ids without a string give an empty text.
        {CVT10UI02::RADIO_GLYPHS, ""},            {CVT10UI02::ID_WIZARD_NEXT, ""},
        {CVT10UI02::SIZE_GRIP, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(CVT10UI02::LoadStringA(c.key), c.text) << c.key;
}

// Several ids carry more than one kind of resource, or name a control only;
// the type decides what is found.
TEST(VT10UI02Catalogue, TheTypeChoosesAmongResourcesOfOneId) {
    struct Case {
        CVT10UI02::RESOURCE key;
        LPCSTR type;
        bool found;
    };
    const Case cases[] = {
        {CVT10UI02::MUSTARD_BUTTON_FACES, "PNG", true},
        {CVT10UI02::MUSTARD_BUTTON_FACES, RT_BITMAP, false},
        {CVT10UI02::PNG_8009, "PNG", true},
        {CVT10UI02::ID_8010, RT_BITMAP, true},
        {CVT10UI02::ID_8010, RT_DIALOG, true},
        {CVT10UI02::ID_8010, "PNG", false},
        {CVT10UI02::WIZARD_BACK_GLYPH, RT_BITMAP, true},
        {CVT10UI02::SHEET_BACKGROUND, "PNG", true},
        {CVT10UI02::SHEET_BACKGROUND, RT_DIALOG, false},
        {CVT10UI02::PANEL_BACKGROUND, "PNG", true},
        {CVT10UI02::PANEL_BACKGROUND, RT_DIALOG, true},
        {CVT10UI02::CHECKBOX_GLYPHS, RT_BITMAP, true},
        {CVT10UI02::ID_VIDEO, RT_BITMAP, false},
        {CVT10UI02::ID_VIDEO, RT_DIALOG, false},
        {CVT10UI02::ID_8006, RT_BITMAP, false},
        {CVT10UI02::ID_WIZARD_HELP, RT_BITMAP, false},
        {CVT10UI02::ID_WIZARD_NEXT, RT_DIALOG, false},
        {CVT10UI02::DIALOG_SHEET, RT_DIALOG, true},
        {CVT10UI02::ID_8034, RT_DIALOG, true},
        {CVT10UI02::DIALOG_8040, RT_DIALOG, true},
        {CVT10UI02::DIALOG_8041, RT_DIALOG, true},
        {CVT10UI02::SHEET_LEFT_COLUMN, "JPEG", true},
        {CVT10UI02::SHEET_LEFT_COLUMN, RT_BITMAP, false},
    };
    const HINSTANCE library = CVT10UI02::GetInstanceHandle();
    for (const Case& c : cases) {
        const CWindowsResource resource = CVT10UI02::GetResource(c.key, c.type);
        EXPECT_EQ(resource.GetInstanceHandle(), library);
        EXPECT_EQ(resource.Find() != nullptr, c.found)
            << c.key << " " << (IS_INTRESOURCE(c.type) ? "integer type" : c.type);
    }
}

TEST(VT10UI02Catalogue, TheLibraryKeepsOutOfTheResourceChain) {
    const HINSTANCE library = CVT10UI02::GetInstanceHandle();
    ASSERT_NE(library, nullptr);
    EXPECT_NE(library, ::GetModuleHandleA(nullptr));
    EXPECT_EQ(::GetModuleHandleA("VT10UI02"), library);
    EXPECT_NE(AfxFindResourceHandle(MAKEINTRESOURCE(8008), RT_DIALOG), library);
    // The class library's string loader, which walks the chain, does not
    // find the library's texts either.
    CString text;
    EXPECT_FALSE(text.LoadString(8001));
}

TEST(VT10UI02Catalogue, VersionBlockDescribesTheLibrary) {
    char path[MAX_PATH] = {};
    ASSERT_GT(::GetModuleFileNameA(CVT10UI02::GetInstanceHandle(), path, MAX_PATH), 0u);
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(path, &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(::GetFileVersionInfoA(path, 0, size, block.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\FileDescription", &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), "UI Library");
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x000E0000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x000B0000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x000B0000u);
}

}  // namespace
