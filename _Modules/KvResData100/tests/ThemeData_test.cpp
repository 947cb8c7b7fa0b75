#include "ResUiTestSupport.h"
#include "ThemeData.h"

#include <uisupport/TransparentDIBSection.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A catalogue of its own, whose second-variant flag a test may set.
class TestCatalogue : public CThemeData {
public:
    void SetSecondImage(int bSecond) { m_bSecondImage = bSecond; }
    int HasSecondImage() const { return m_bSecondImage; }
};

std::string FileOf(const CWindowsResource& resource) {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(resource.GetInstanceHandle(), path, MAX_PATH);
    const std::string full = path;
    return full.substr(full.find_last_of("/\\") + 1);
}

std::string Bytes(const CWindowsResource& resource) {
    const auto* data = static_cast<const char*>(::LockResource(resource.Load()));
    return data != nullptr ? std::string(data, resource.GetSize()) : std::string();
}

// The themes of A.dll and b.dll under one running index, A.dll first;
// c.dll adds none and broken.dll does not load.
TEST(ThemeCatalogue, NumbersTheThemesOfTheLibrariesInFileNameOrder) {
    CThemeData& themes = CThemeData::GetThemeData();
    ASSERT_EQ(themes.GetThemeCount(), 5u);
    struct Expected {
        const char* file;
        UINT id;
    } expected[] = {{"A.dll", 3100}, {"A.dll", 3101}, {"b.dll", 3100}, {"b.dll", 3101}, {"b.dll", 3102}};
    for (unsigned i = 0; i < 5; ++i) {
        CWindowsResource model;
        ASSERT_TRUE(themes.GetThemeModelResource(i, &model)) << i;
        EXPECT_EQ(FileOf(model), expected[i].file) << i;
        EXPECT_EQ(model.GetID(), expected[i].id) << i;
        EXPECT_EQ(Bytes(model).rfind("Model document of theme " + std::to_string(expected[i].id) + " of " +
                                         expected[i].file, 0),
                  0u)
            << i;
        EXPECT_STREQ(themes.GetThemeName(i), ("Theme " + std::to_string(i + 1)).c_str());
    }
    // Past the end: nothing, and the reference is left as it was.
    CWindowsResource untouched(nullptr, 42, MAKEINTRESOURCEA(7));
    EXPECT_FALSE(themes.GetThemeModelResource(5, &untouched));
    EXPECT_FALSE(themes.GetThemeJpegResource(7, &untouched, TRUE));
    EXPECT_EQ(untouched.GetID(), 42u);
}

// The pictures are JPEG pages of the theme: the first variant when asked
// or when the last library loaded (c.dll) has no second one; the second
// when the libraries have it.  With the edition switch on they are types
// 27 and 28.
TEST(ThemeCatalogue, GivesTheThemesPictures) {
    TestCatalogue themes;
    EXPECT_EQ(themes.HasSecondImage(), 0);
    for (unsigned i = 0; i < themes.GetThemeCount(); ++i) {
        CWindowsResource first, fallback;
        ASSERT_TRUE(themes.GetThemeJpegResource(i, &first, TRUE));
        ASSERT_TRUE(themes.GetThemeJpegResource(i, &fallback, FALSE));
        EXPECT_EQ(first.GetType(), MAKEINTRESOURCEA(27));
        EXPECT_EQ(fallback.GetType(), MAKEINTRESOURCEA(27));
        EXPECT_EQ(Bytes(first).substr(0, 2), "\xFF\xD8");
        CTransparentDIBSection picture;
        picture.LoadFromResource(first, CTransparentDIBSection::NoTransparency, CTransparentDIBSection::KindJPEG);
        EXPECT_EQ(picture.GetSize(), CSize(80, 104)) << i;
    }
    themes.SetSecondImage(1);
    CWindowsResource first, second;
    ASSERT_TRUE(themes.GetThemeJpegResource(3, &first, TRUE));
    ASSERT_TRUE(themes.GetThemeJpegResource(3, &second, FALSE));
    EXPECT_EQ(second.GetType(), MAKEINTRESOURCEA(28));
    EXPECT_EQ(FileOf(second), "b.dll");
    EXPECT_EQ(second.GetID(), 3101u);
    EXPECT_NE(Bytes(first), Bytes(second));
}

// With the edition switch off (the reduced edition) the pictures are
// types 29 and 30.  The edition is fixed per process.
TEST(ThemeCatalogue, TheEditionSwitchChoosesThePictureTypes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("CVDESK_CONFIG_PRODUCTFLAVOR", "1", 1);
            TestCatalogue themes;
            themes.SetSecondImage(1);
            CWindowsResource first;
            CWindowsResource second;
            std::string wrong;
            if (!themes.GetThemeJpegResource(0, &first, TRUE) || first.GetType() != MAKEINTRESOURCEA(29))
                wrong += " first";
            if (!themes.GetThemeJpegResource(0, &second, FALSE) || second.GetType() != MAKEINTRESOURCEA(30))
                wrong += " second";
            std::fprintf(stderr, "wrong:%s\n", wrong.c_str());
            std::exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "wrong:\n");
}

}  // namespace
