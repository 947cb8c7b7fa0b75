/*
 * Checks the UI support helpers against fixed expected results: HTML escaping, paths, the
 * file-creation probe, contrast colours, focus dots and the twips mapping. The file tests work in
 * a scratch folder that the fixture builds before a test and deletes after it, and they count its
 * entries to catch leftovers. The drawing tests paint into an off-screen bitmap and read pixels or
 * mapped points back. The colour test changes the system colours, so it saves them first and puts
 * them back last.
 */
#include <gtest/gtest.h>
#include <platform/test_skip.h>
#include <uisupport/ContrastColors.h>
#include <uisupport/DisplayUtils.h>
#include <uisupport/HtmlEntities.h>
#include <uisupport/PathUtils.h>
#include <uisupport/SaveDC.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Three outcomes are covered: a byte stays as it is, becomes a named entity, or becomes a decimal
// one. So 0xE9 gets a name, while 0xA0 gets the number 160.
TEST(HtmlEntities, EscapesEverythingOutsideTheSafeSet) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"a<b", "a&lt;b"},
        {"x|y", "x&#124;y"},
        {"caf\xE9", "caf&eacute;"},
        {"\xA0", "&#160;"},
        {"\xA1\xFF", "&iexcl;&yuml;"},
        {"\"&>", "&quot;&amp;&gt;"},
        {"keep -=[]\\;',./?:{}!@~#$%^*()_+ 09azAZ", "keep -=[]\\;',./?:{}!@~#$%^*()_+ 09azAZ"},
        {"tab\there", "tab&#9;here"},
        {"\x80`", "&#128;&#96;"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(EscapeHtmlEntities(c.text), c.escaped) << c.text;
    EXPECT_STREQ(EscapeHtmlEntities(nullptr), "");
    EXPECT_STREQ(EncodeHtmlChar(' '), "&nbsp;");
    // 0xD7 is negative where char is signed, so the byte has to be read as unsigned to find its
    // entity.
    EXPECT_STREQ(EncodeHtmlChar('\xD7'), "&times;");
}

TEST(Paths, SplitAndJoin) {
    CString drive, folder, name, ext;
    SplitPath("C:\\Users\\me\\words.dic", &drive, &folder, &name, &ext);
    EXPECT_STREQ(drive, "C:");
    EXPECT_STREQ(folder, "\\Users\\me\\");
    EXPECT_STREQ(name, "words");
    EXPECT_STREQ(ext, ".dic");
    // With null passed for the extension, ext keeps .dic from the first call, and the next line
    // relies on that.
    SplitPath("C:\\Users\\me\\words.dic", nullptr, nullptr, &name, nullptr);
    EXPECT_STREQ(MakePath(nullptr, nullptr, name, ext), "words.dic");
    EXPECT_STREQ(MakePath("C:", "\\a\\", "b", "txt"), "C:\\a\\b.txt");
    EXPECT_STREQ(GetFolderOfPath("/tmp/out/report.pdf"), "/tmp/out/");
    CString temp = GetTempFolder();
    ASSERT_FALSE(temp.IsEmpty());
    EXPECT_EQ(temp.Right(1), "/");
}

class CanCreateFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("cancreate_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // Write permission has to return first, because entries cannot be removed from a folder that
    // its owner may not write to.
    void TearDown() override {
        ::chmod(dir_.c_str(), 0755);
        fs::remove_all(dir_);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }
    fs::path dir_;
};

TEST_F(CanCreateFileTest, NewFileInAWritableFolderIsCreatedAndRemoved) {
    fs::path out = dir_ / "cv.pdf";
    EXPECT_TRUE(CanCreateFile(out.c_str()));
    EXPECT_EQ(Entries(), 0u);
}

TEST_F(CanCreateFileTest, ExistingFileStaysWhereAndAsItWas) {
    fs::path out = dir_ / "cv.pdf";
    std::ofstream(out) << "the user's resume";
    auto inode = fs::status(out).permissions();
    struct stat before{};
    ::stat(out.c_str(), &before);
    EXPECT_TRUE(CanCreateFile(out.c_str()));
    struct stat after{};
    ::stat(out.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);  // never moved aside and back
    EXPECT_EQ(Read(out), "the user's resume");
    EXPECT_EQ(fs::status(out).permissions(), inode);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(CanCreateFileTest, ReadOnlyFolderGivesFalseAndChangesNothing) {
    if (::geteuid() == 0)
        CVDESK_SKIP_NOT_OURS("permissions do not bind the super-user");
    fs::path out = dir_ / "cv.pdf";
    std::ofstream(out) << "kept";
    ::chmod(dir_.c_str(), 0555);
    // Only the folder lost its write bit, not cv.pdf, so the answer for an existing file depends
    // on its folder too.
    EXPECT_FALSE(CanCreateFile(out.c_str()));
    EXPECT_FALSE(CanCreateFile((dir_ / "new.pdf").c_str()));
    ::chmod(dir_.c_str(), 0755);
    EXPECT_EQ(Read(out), "kept");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(CanCreateFileTest, MissingFolderOrAFolderNameGivesFalseAndCreatesNothing) {
    fs::path missing = dir_ / "nowhere" / "cv.pdf";
    EXPECT_FALSE(CanCreateFile(missing.c_str()));
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    EXPECT_FALSE(CanCreateFile(dir_.c_str()));  // a folder is no file
    EXPECT_FALSE(CanCreateFile(""));
}

TEST(ContrastColors, FollowTheSystemColoursWithoutHighContrast) {
    ASSERT_FALSE(IsHighContrast());
    const INT elements[] = {COLOR_WINDOWTEXT, COLOR_WINDOW};
    // The expectations below do not end the test when they fail, so the restoring call at the end
    // is still reached.
    const COLORREF saved[] = {::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_WINDOW)};
    const COLORREF colours[] = {RGB(0, 16, 80), RGB(240, 128, 8)};
    ::SetSysColors(2, elements, colours);
    EXPECT_EQ(GetContrastTextColor(), RGB(0, 16, 80));
    EXPECT_EQ(GetContrastWindowColor(), RGB(240, 128, 8));
    // Gray is the midpoint of the two colours: (0 + 240) / 2, (16 + 128) / 2 and (80 + 8) / 2 give
    // 120, 72 and 44.
    EXPECT_EQ(GetContrastGrayColor(), RGB(120, 72, 44));
    const struct {
        UINT index;
        COLORREF colour;
    } cases[] = {
        {0, RGB(0, 16, 80)},
        {1, RGB(180, 100, 26) | 0x02000000},  // (6 window + 2 text) / 8
        {2, RGB(150, 86, 35) | 0x02000000},   // (5 window + 3 text) / 8
        {3, RGB(90, 58, 53) | 0x02000000},    // (3 window + 5 text) / 8
        {4, RGB(240, 128, 8)},
        {5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetHighContrastColor(c.index), c.colour) << c.index;
    ::SetSysColors(2, elements, saved);
}

// A 24-bit memory device context of the given size, filled white.
struct MemoryDC {
    MemoryDC(int w, int h) {
        CDC screen;
        // The wrapper only borrows this handle: Detach takes it back out so that it is released,
        // not deleted.
        screen.Attach(::GetDC(nullptr));
        dc.CreateCompatibleDC(&screen);
        // The bitmap is made from the screen context, since a new memory context holds a
        // monochrome bitmap and would yield another.
        bitmap.CreateCompatibleBitmap(&screen, w, h);
        ::ReleaseDC(nullptr, screen.Detach());
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    }
    // Members are destroyed in reverse order, bitmap before dc, and GDI does not delete a bitmap
    // that is still selected.
    ~MemoryDC() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST(ContrastColors, FocusDotsMarkEverySecondPixelOfTheOutline) {
    MemoryDC m(20, 20);
    const COLORREF red = RGB(255, 0, 0);
    CRect r(2, 3, 9, 8);
    DrawFocusDots(&m.dc, &r, red);
    // Dots fall at even distances from the left along top and bottom, and from the top along the
    // sides. The corner (9, 8) is 7 and 5 away, both odd, yet a dot is still expected there. The
    // lines at x = right and y = bottom belong to the outline.
    const struct {
        int x, y;
        bool dot;
    } cases[] = {
        {2, 3, true}, {3, 3, false}, {4, 3, true}, {8, 3, true},  // top line from the left
        {2, 8, true}, {4, 8, true},  {3, 8, false},               // bottom line y = bottom
        {2, 5, true}, {2, 4, false}, {9, 5, true},  {9, 4, false},// left and right lines
        {9, 8, true}, {9, 3, true},                               // corners
        {5, 5, false}, {10, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m.dc.GetPixel(c.x, c.y) == red, c.dot) << c.x << "," << c.y;
    CRect empty(5, 5, 5, 9);
    DrawFocusDots(&m.dc, &empty, red);
    DrawFocusDots(&m.dc, nullptr, red);
    EXPECT_NE(m.dc.GetPixel(5, 6), red);
}

TEST(DisplayUtils, TwipsMappingAndSavedState) {
    MemoryDC m(10, 10);
    {
        // The inner scope ends the life of saved, which the MM_TEXT check after it depends on.
        kvuilib100::CSaveDC saved(&m.dc);
        SetTwipsMapMode(&m.dc);
        EXPECT_EQ(m.dc.GetMapMode(), MM_ANISOTROPIC);
        CPoint inch(1440, 1440);
        m.dc.LPtoDP(&inch);
        EXPECT_EQ(inch.x, m.dc.GetDeviceCaps(LOGPIXELSX));
        EXPECT_EQ(inch.y, m.dc.GetDeviceCaps(LOGPIXELSY));
    }
    EXPECT_EQ(m.dc.GetMapMode(), MM_TEXT);
    EXPECT_TRUE(HasEnoughDisplayColors());
}

}  // namespace
