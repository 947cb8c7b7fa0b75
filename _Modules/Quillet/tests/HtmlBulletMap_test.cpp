// The files of an HTML export: the bullet-image map's keys and entries,
// the generated file names and their list, the control's methods, and
// symbol images drawn and saved as JPEG through the image compressor.
#include "formats/ExtObj.h"
#include "formats/HtmlBulletMap.h"
#include "layout/Units.h"
#include "tests/CommandOutput.h"
#include "tests/HtmlImageFolder.h"
#include "tests/ParFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace qlt_html_bullet_map_test {

// ---- the map

TEST(HtmlBulletMapTest, KeysAreSignedBytesAndTheDefaultEntryAnswersForTheRest) {
    CHtmlBulletMap map;
    EXPECT_EQ(CHtmlBulletMap::KeyOfChar(0xB7), 0xFFB7);
    EXPECT_EQ(CHtmlBulletMap::KeyOfChar(0x41), 0x0041);
    EXPECT_EQ(CHtmlBulletMap::KeyOfChar(-1), CHtmlBulletMap::kDefaultKey);

    // Neither entry nor default: nothing, and nothing is used.
    EXPECT_EQ(map.GetBulletFile(0xB7), "");
    EXPECT_EQ(map.IsBulletUsed(0xB7), 0);

    // An entry under 183 is not the character 0xB7's.
    map.AddToBulletMap(183, "plain.gif");
    EXPECT_EQ(map.GetBulletFile(0xB7), "");
    map.AddToBulletMap(-1, "default.gif");
    EXPECT_EQ(map.GetBulletFile(0xB7), "default.gif");
    EXPECT_EQ(map.Lookup(CHtmlBulletMap::kDefaultKey)->used, 1);
    EXPECT_EQ(map.Lookup(183)->used, 0);

    // Under 0xFFB7 it is; asking marks the entry used.
    map.AddToBulletMap(static_cast<int16_t>(0xFFB7), "dot.gif");
    EXPECT_EQ(map.IsBulletUsed(0xB7), 0);
    EXPECT_EQ(map.GetBulletFile(0xB7), "dot.gif");
    EXPECT_EQ(map.IsBulletUsed(0xB7), 1);
    EXPECT_EQ(map.IsBulletUsed(0x1B7), 1);  // the code's low byte
    EXPECT_EQ(map.GetBulletFile(-1), "default.gif");

    // Adding under a used key replaces the entry with an unused one.
    map.AddToBulletMap(static_cast<int16_t>(0xFFB7), "disc.gif");
    EXPECT_EQ(map.GetCount(), 3);
    EXPECT_EQ(map.Lookup(0xFFB7)->fileName, "disc.gif");
    EXPECT_EQ(map.IsBulletUsed(0xB7), 0);

    map.GetBulletFile(0xB7);
    map.ResetBulletMapUsedFlag();
    EXPECT_EQ(map.IsBulletUsed(0xB7), 0);
    EXPECT_EQ(map.IsBulletUsed(-1), 0);
    map.ClearBulletMap();
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.GetBulletFile(0xB7), "");
    map.AddToBulletMap(0x41, nullptr);
    EXPECT_EQ(map.GetBulletFile('A'), "");
    EXPECT_EQ(map.IsBulletUsed('A'), 1);
}

// ---- file names

TEST(HtmlExportStateTest, ObjectFilesAreNumberedAfterThePrefixAndListed) {
    CHtmlExportState state;
    EXPECT_EQ(state.GetGeneratedAuxFileList(), "");
    state.SetHtmlUserDir("C:\\out");
    state.SetHtmlFilePrefix("cv_");
    EXPECT_EQ(state.ReserveObjectImage(".jpg"), "C:\\out\\cv_File0000.jpg");
    EXPECT_EQ(state.NextFileName(".png"), "cv_File0001.png");
    state.symbolImages.push_back("cv_Symbol_1_B7_200_000000");
    EXPECT_EQ(state.GetGeneratedAuxFileList(), "cv_Symbol_1_B7_200_000000.jpg\tcv_File0000.jpg\tcv_File0001.png");

    state.ResetHtmlFileNameCounter();
    EXPECT_EQ(state.GetGeneratedAuxFileList(), "");
    EXPECT_EQ(state.ReserveObjectImage(".jpg"), "C:\\out\\cv_File0000.jpg");
    // Trailing white space of the last name goes with the last tab.
    state.NextFileName(" ");
    EXPECT_EQ(state.GetGeneratedAuxFileList(), "cv_File0000.jpg\tcv_File0001");
    state.fileCounter = 12345;
    EXPECT_EQ(state.NextFileName(nullptr), "cv_File12345");
}

TEST(HtmlExportStateTest, TheControlMakesItsOwnMapAndStateAndForwardsTheMethods) {
    CQLT32Ctrl a, b;
    ASSERT_NE(a.GetBulletMap(), nullptr);
    ASSERT_NE(a.GetHtmlExportState(), nullptr);
    EXPECT_NE(a.GetBulletMap(), b.GetBulletMap());
    EXPECT_EQ(a.GetHtmlExportState()->control, &a);
    EXPECT_STREQ(a.GetBulletTypeface(), "VARMEL BULLETS");

    a.AddToBulletMap(-1, "any.gif");
    a.AddToBulletMap(0x6C, "l.gif");
    EXPECT_EQ(a.GetBulletMap()->GetBulletFile('l'), "l.gif");
    EXPECT_EQ(a.IsBulletUsed('l'), 1);
    EXPECT_EQ(b.IsBulletUsed('l'), 0);
    a.ResetBulletMapUsedFlag();
    EXPECT_EQ(a.IsBulletUsed('l'), 0);
    a.ClearBulletMap();
    EXPECT_EQ(a.GetBulletMap()->GetCount(), 0);

    a.SetHtmlUserDir("/tmp/x");
    a.SetHtmlFilePrefix("p");
    a.SetBackgroundTile("tile.bmp");
    EXPECT_EQ(a.GetHtmlExportState()->backgroundTile, "tile.bmp");
    EXPECT_EQ(a.GetHtmlExportState()->ReserveObjectImage(".jpg"), "/tmp/x\\pFile0000.jpg");
    a.GetHtmlExportState()->NextFileName(".jpg");
    BSTR list = a.GetGeneratedAuxFileList();
    EXPECT_EQ(std::u16string(list), u"pFile0000.jpg\tpFile0001.jpg");
    SysFreeString(list);
    a.ResetHtmlFileNameCounter();
    list = a.GetGeneratedAuxFileList();
    EXPECT_EQ(SysStringLen(list), 0u);
    SysFreeString(list);
}

// ---- symbol images

// Width and height from a JPEG's start-of-frame marker; false when none.
bool JpegSize(const std::string& path, int* width, int* height) {
    std::ifstream in(path, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto at = [&b](size_t i) { return static_cast<unsigned char>(b[i]); };
    if (b.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) return false;
    for (size_t i = 2; i + 9 < b.size();) {
        if (at(i) != 0xFF) return false;
        const unsigned marker = at(i + 1);
        const size_t length = at(i + 2) << 8 | at(i + 3);
        if (marker >= 0xC0 && marker <= 0xC3) {
            *height = at(i + 5) << 8 | at(i + 6);
            *width = at(i + 7) << 8 | at(i + 8);
            return true;
        }
        i += 2 + length;
    }
    return false;
}

struct Rgb {
    int r, g, b;
};

// A JPEG decoded by djpeg as rows of RGB pixels, top row first; empty
// when djpeg is missing or cannot read the file.
struct Decoded {
    int width = 0, height = 0;
    std::string rgb;
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
                static_cast<unsigned char>(rgb[i + 2])};
    }
};

Decoded DecodeJpeg(const std::string& path) {
    Decoded d;
    const std::string ppm = CommandOutput("djpeg -pnm '" + path + "'");
    int maxval = 0, consumed = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &d.width, &d.height, &maxval, &consumed) != 3) return Decoded{};
    d.rgb = ppm.substr(static_cast<size_t>(consumed) + 1);
    if (d.rgb.size() < static_cast<size_t>(d.width) * d.height * 3) return Decoded{};
    return d;
}

bool Near(Rgb c, int r, int g, int b) {
    auto close = [](int a, int e) { return a >= e - 24 && a <= e + 24; };
    return close(c.r, r) && close(c.g, g) && close(c.b, b);
}

// A picture object of the tile description: it fills the drawing area
// green and records what it was made from.
struct TileObject : EXTOBJ {
    static std::string created;
    int Create(const char* description) override {
        created = description ? description : "";
        return 1;
    }
    void DrawAt(HDC dc, int, int, const RECT*) override {
        RECT area{0, 0, 30000, 30000};
        HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
        FillRect(dc, &area, green);
        DeleteObject(green);
    }
};
std::string TileObject::created;

EXTOBJ* WINAPI TileModuleNew(HWND, const char* description, int) {
    return std::string(description).rfind("qltpic:", 0) == 0 ? new TileObject : nullptr;
}

// A control's document with a realised font table, OLE started and the
// user's registry a fresh folder (the image compressor is found in the
// build's registry, where the build registered it).
class SymbolImageTest : public ControlDocTest {
protected:
    void SetUp() override {
        ControlDocTest::SetUp();
        SetPixelFactors(96, 96);
        folder_.emplace();
        ASSERT_FALSE(folder_->Dir().empty());
        state_ = control_->GetHtmlExportState();
        state_->SetHtmlUserDir(folder_->Dir().c_str());
        state_->SetHtmlFilePrefix("cv_");
        font_ = AddFont("Arial", -480, 0, ANSI_CHARSET, FF_SWISS);
    }
    void TearDown() override {
        folder_.reset();
        ControlDocTest::TearDown();
    }
    std::string Make(unsigned char c, COLORREF colour, int32_t lineHeight, int32_t baseline) {
        return state_->MakeSymbolImage(&g_fontTable, font_, c, colour, lineHeight, baseline, &width_, &height_);
    }
    std::string File(const std::string& name) const { return folder_->File(name); }

    std::optional<HtmlImageFolder> folder_;
    CHtmlExportState* state_ = nullptr;
    int32_t font_ = 0;
    int32_t width_ = 0, height_ = 0;
};

TEST_F(SymbolImageTest, ASymbolIsSavedOnceAtItsMeasuredSizeUnderItsName) {
    const std::string name = Make('W', RGB(255, 0, 0), 1440, 1000);
    char expected[64];
    std::snprintf(expected, sizeof expected, "cv_Symbol_%d_57_1000_0000FF.jpg", font_);
    EXPECT_EQ(name, expected);
    // A 1440-twip line is 96 pixels high, more than a 24-point W.
    EXPECT_EQ(height_, 96);
    EXPECT_GT(width_, 10);
    EXPECT_LT(width_, 96);
    int w = 0, h = 0;
    ASSERT_TRUE(JpegSize(File(name), &w, &h)) << File(name);
    EXPECT_EQ(w, width_);
    EXPECT_EQ(h, height_);

    // The same symbol again: the same name and no new file.
    std::filesystem::remove(File(name));
    int32_t w2 = 0, h2 = 0;
    EXPECT_EQ(state_->MakeSymbolImage(&g_fontTable, font_, 'W', RGB(255, 0, 0), 1440, 1000, &w2, &h2), name);
    EXPECT_EQ(w2, width_);
    EXPECT_EQ(h2, height_);
    EXPECT_FALSE(std::filesystem::exists(File(name)));
    ASSERT_EQ(state_->symbolImages.size(), 1u);

    // A narrower character on a low line: its own width, the glyph's height.
    const std::string narrow = Make('i', RGB(255, 0, 0), 15, 400);
    EXPECT_LT(width_, w);
    EXPECT_GT(height_, 1);
    EXPECT_LT(height_, 96);
    ASSERT_TRUE(JpegSize(File(narrow), &w, &h));
    EXPECT_EQ(w, width_);
    EXPECT_EQ(h, height_);
    EXPECT_EQ(state_->GetGeneratedAuxFileList(), name + "\t" + narrow);

    // After a reset the symbol is drawn again.
    state_->ResetHtmlFileNameCounter();
    EXPECT_EQ(Make('W', RGB(255, 0, 0), 1440, 1000), name);
    EXPECT_TRUE(std::filesystem::exists(File(name)));
}

TEST_F(SymbolImageTest, TheCharacterIsDrawnOnWhiteOrOnTheTilePicture) {
    if (CommandOutput("command -v djpeg").empty())
        GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is installed by ./setup";
    const std::string name = Make('M', RGB(0, 0, 255), 720, 560);
    Decoded white = DecodeJpeg(File(name));
    ASSERT_GT(white.width, 0) << "djpeg cannot read " << File(name);
    ASSERT_EQ(white.width, width_);
    EXPECT_TRUE(Near(white.At(0, 0), 255, 255, 255));
    bool blue = false;
    for (int y = 0; y < white.height; ++y)
        for (int x = 0; x < white.width; ++x) blue = blue || Near(white.At(x, y), 0, 0, 255);
    EXPECT_TRUE(blue);

    // A tile with a picture module to draw it: the picture's colour behind
    // the character, made from "qltpic:" and the tile's file.
    OBJREGISTRY saved = g_objRegistry;
    g_objRegistry.current.newObject = TileModuleNew;
    g_objRegistry.objectsEnabled = -1;
    state_->SetBackgroundTile("paper.bmp");
    const std::string tiled = Make('M', RGB(0, 0, 255), 720, 561);
    g_objRegistry = saved;
    EXPECT_EQ(TileObject::created, "qltpic:paper.bmp");
    Decoded green = DecodeJpeg(File(tiled));
    ASSERT_EQ(green.width, width_);
    EXPECT_TRUE(Near(green.At(0, 0), 0, 200, 0));
    EXPECT_TRUE(Near(green.At(green.width - 1, green.height - 1), 0, 200, 0));

    // Without a picture module nothing is drawn behind it.
    g_objRegistry.current.newObject = nullptr;
    const std::string bare = Make('M', RGB(0, 0, 255), 720, 562);
    g_objRegistry = saved;
    Decoded none = DecodeJpeg(File(bare));
    ASSERT_EQ(none.width, width_);
    EXPECT_FALSE(Near(none.At(0, 0), 255, 255, 255));
    EXPECT_FALSE(Near(none.At(0, 0), 0, 200, 0));
}

TEST_F(SymbolImageTest, AFontIndexOutsideTheTableDrawsInTheFirstRecord) {
    const std::string name = state_->MakeSymbolImage(&g_fontTable, 9999, 0xB7, 0, 300, 200, &width_, &height_);
    EXPECT_EQ(name, "cv_Symbol_9999_B7_200_000000.jpg");
    EXPECT_GT(width_, 0);
    EXPECT_TRUE(std::filesystem::exists(File(name)));
    // No table at all: the context's own font.
    EXPECT_EQ(state_->MakeSymbolImage(nullptr, 2, 'x', 0, 300, 200, nullptr, nullptr), "cv_Symbol_2_78_200_000000.jpg");
}

}  // namespace qlt_html_bullet_map_test
