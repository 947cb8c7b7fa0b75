// The clipboard: opening and ownership, data in and out, synthesized
// formats, delayed rendering, registered formats and dropped-file blocks.
#include <windows.h>
#include <shellapi.h>

#include "../ClipboardInternal.h"

#include <platform/gdi/ImageCodec.h>
#include <platform/user/WindowObject.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct ClipboardEvent {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
};

std::vector<ClipboardEvent>& Events() {
    static std::vector<ClipboardEvent> events;
    return events;
}

// What an owner renders when asked: CF_TEXT as "rendered", nothing else.
HGLOBAL Text(const std::string& s) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, s.size() + 1);
    std::memcpy(GlobalLock(h), s.c_str(), s.size() + 1);
    GlobalUnlock(h);
    return h;
}

std::string TextOf(HANDLE h) {
    if (!h) return "<null>";
    const auto* p = static_cast<const char*>(GlobalLock(h));
    std::string s(p, strnlen(p, GlobalSize(h)));
    GlobalUnlock(h);
    return s;
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_DESTROYCLIPBOARD: Events().push_back({hwnd, msg, wParam}); return 0;
    case WM_RENDERFORMAT:
        Events().push_back({hwnd, msg, wParam});
        // Placed without opening the clipboard, as the platform asks.
        if (wParam == CF_TEXT) SetClipboardData(CF_TEXT, Text("rendered"));
        return 0;
    case WM_RENDERALLFORMATS:
        Events().push_back({hwnd, msg, wParam});
        if (OpenClipboard(hwnd)) {
            if (GetClipboardOwner() == hwnd) SetClipboardData(CF_TEXT, Text("rendered at exit"));
            CloseClipboard();
        }
        return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("CVDESK_DISPLAY", "headless", 1);
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "ClipboardOwner";
        RegisterClassA(&wc);
        first_ = CreateWindowExA(0, "ClipboardOwner", "first", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
        second_ = CreateWindowExA(0, "ClipboardOwner", "second", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_TRUE(first_ && second_);
        Events().clear();
    }
    void TearDown() override {
        while (CloseClipboard()) {
        }
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        if (IsWindow(first_)) DestroyWindow(first_);
        if (IsWindow(second_)) DestroyWindow(second_);
        Events().clear();
    }

    // Places `data` in `format` as `owner`, then closes the clipboard.
    void Put(HWND owner, UINT format, HANDLE data) {
        ASSERT_TRUE(OpenClipboard(owner));
        ASSERT_TRUE(EmptyClipboard());
        SetClipboardData(format, data);
        ASSERT_TRUE(CloseClipboard());
    }

    std::vector<UINT> Formats() {
        std::vector<UINT> out;
        for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f)) out.push_back(f);
        return out;
    }

    HWND first_ = nullptr;
    HWND second_ = nullptr;
};

TEST_F(ClipboardTest, CallsThatNeedTheClipboardOpenFailWithClipboardNotOpen) {
    const struct {
        const char* call;
        bool (*fails)();
    } cases[] = {
        {"CloseClipboard", [] { return !CloseClipboard(); }},
        {"EmptyClipboard", [] { return !EmptyClipboard(); }},
        {"SetClipboardData", [] { return SetClipboardData(CF_TEXT, Text("x")) == nullptr; }},
        {"GetClipboardData", [] { return GetClipboardData(CF_TEXT) == nullptr; }},
        {"EnumClipboardFormats", [] { return EnumClipboardFormats(0) == 0; }},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_TRUE(c.fails()) << c.call;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN)) << c.call;
    }
}

TEST_F(ClipboardTest, OneThreadAtATimeHasItOpen) {
    ASSERT_TRUE(OpenClipboard(first_));
    EXPECT_EQ(GetOpenClipboardWindow(), first_);
    EXPECT_TRUE(OpenClipboard(first_));  // again from the same thread
    BOOL otherOpened = TRUE;
    DWORD otherError = 0;
    std::thread([&] {
        otherOpened = OpenClipboard(nullptr);
        otherError = GetLastError();
    }).join();
    EXPECT_FALSE(otherOpened);
    EXPECT_EQ(otherError, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    std::thread([&] {
        otherOpened = OpenClipboard(nullptr);
        if (otherOpened) CloseClipboard();
    }).join();
    EXPECT_TRUE(otherOpened);

    SetLastError(0);
    EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(0x7777)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(ClipboardTest, EmptyingMakesTheOpenerOwnerAndTellsThePreviousOwner) {
    Put(first_, CF_TEXT, Text("one"));
    EXPECT_EQ(GetClipboardOwner(), first_);
    EXPECT_TRUE(Events().empty());

    ASSERT_TRUE(OpenClipboard(second_));
    EXPECT_EQ(GetClipboardOwner(), first_);  // only EmptyClipboard changes the owner
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].hwnd, first_);
    EXPECT_EQ(Events()[0].message, static_cast<UINT>(WM_DESTROYCLIPBOARD));
    EXPECT_EQ(GetClipboardOwner(), second_);
    EXPECT_EQ(CountClipboardFormats(), 0);
    CloseClipboard();
}

TEST_F(ClipboardTest, DataComesBackAndReplacingAFormatKeepsTheNewData) {
    ASSERT_TRUE(OpenClipboard(first_));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL old = Text("old");
    EXPECT_EQ(SetClipboardData(CF_TEXT, old), old);
    HGLOBAL fresh = Text("new");
    EXPECT_EQ(SetClipboardData(CF_TEXT, fresh), fresh);
    HGLOBAL priv = Text("private");
    SetClipboardData(CF_PRIVATEFIRST, priv);
    EXPECT_EQ(GetClipboardData(CF_TEXT), fresh);
    EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "new");
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
    ASSERT_TRUE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(second_));
    EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "new");
    ASSERT_TRUE(EmptyClipboard());
    CloseClipboard();
    // Private formats are the owner's to free; it still can.
    EXPECT_EQ(TextOf(priv), "private");
    GlobalFree(priv);
}

TEST_F(ClipboardTest, TextFormatsAreSynthesizedFromEachOther) {
    struct Case {
        UINT placed;
        std::vector<BYTE> placedBytes;
        UINT asked;
        std::vector<BYTE> expected;  // without the terminating NUL
    };
    const Case cases[] = {
        // e acute: 0xE9 in Windows-1252, 0x82 in code page 437, U+00E9.
        {CF_TEXT, {'c', 0xE9}, CF_UNICODETEXT, {'c', 0, 0xE9, 0}},
        {CF_TEXT, {'c', 0xE9}, CF_OEMTEXT, {'c', 0x82}},
        {CF_OEMTEXT, {'c', 0x82}, CF_TEXT, {'c', 0xE9}},
        {CF_OEMTEXT, {'c', 0x82}, CF_UNICODETEXT, {'c', 0, 0xE9, 0}},
        // The euro sign: U+20AC, 0x80 in Windows-1252, none in 437.
        {CF_UNICODETEXT, {0xAC, 0x20}, CF_TEXT, {0x80}},
        {CF_UNICODETEXT, {'h', 0, 'i', 0}, CF_OEMTEXT, {'h', 'i'}},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = c.placedBytes;
        bytes.insert(bytes.end(), c.placed == CF_UNICODETEXT ? 2 : 1, 0);
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
        Put(first_, c.placed, h);

        ASSERT_TRUE(OpenClipboard(first_));
        EXPECT_TRUE(IsClipboardFormatAvailable(c.asked));
        EXPECT_EQ(CountClipboardFormats(), 3);
        HANDLE got = GetClipboardData(c.asked);
        ASSERT_NE(got, nullptr) << c.placed << " -> " << c.asked;
        EXPECT_EQ(GetClipboardData(c.asked), got) << "one synthesized handle per format";
        const auto* p = static_cast<const BYTE*>(GlobalLock(got));
        std::vector<BYTE> actual(p, p + std::min<size_t>(GlobalSize(got), c.expected.size()));
        GlobalUnlock(got);
        EXPECT_EQ(actual, c.expected) << c.placed << " -> " << c.asked;
        CloseClipboard();
    }
}

TEST_F(ClipboardTest, EnumerationListsPlacedFormatsThenSynthesizedOnes) {
    const UINT custom = RegisterClipboardFormatA("Clipboard test format");
    ASSERT_TRUE(OpenClipboard(first_));
    ASSERT_TRUE(EmptyClipboard());
    SetClipboardData(custom, Text("x"));
    SetClipboardData(CF_UNICODETEXT, GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2));
    EXPECT_EQ(Formats(), (std::vector<UINT>{custom, CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}));
    SetLastError(ERROR_INVALID_HANDLE);
    EXPECT_EQ(EnumClipboardFormats(CF_OEMTEXT), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseClipboard();

    UINT wanted[] = {CF_DIB, CF_TEXT};
    EXPECT_EQ(GetPriorityClipboardFormat(wanted, 2), static_cast<int>(CF_TEXT));
    UINT absent[] = {CF_DIB, CF_HDROP};
    EXPECT_EQ(GetPriorityClipboardFormat(absent, 2), -1);
    ASSERT_TRUE(OpenClipboard(first_));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(GetPriorityClipboardFormat(wanted, 2), 0);
}

TEST_F(ClipboardTest, BitmapAndDibAreSynthesizedFromEachOther) {
    // A 3x2 bitmap with one red and one blue pixel.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 3, 2, WHITENESS);
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    SetPixel(dc, 2, 1, RGB(0, 0, 255));
    SelectObject(dc, old);
    Put(first_, CF_BITMAP, bitmap);

    ASSERT_TRUE(OpenClipboard(first_));
    HANDLE dib = GetClipboardData(CF_DIB);
    ASSERT_NE(dib, nullptr);
    const auto* p = static_cast<const uint8_t*>(GlobalLock(dib));
    platform::gdi::Image image;
    ASSERT_EQ(platform::gdi::ReadPackedDib(std::span<const uint8_t>(p, GlobalSize(dib)), image),
              platform::gdi::ImageError::None);
    GlobalUnlock(dib);
    ASSERT_EQ(image.width, 3u);
    ASSERT_EQ(image.height, 2u);
    EXPECT_EQ(image.Pixel(0, 0)[2], 255);  // red
    EXPECT_EQ(image.Pixel(0, 0)[0], 0);
    EXPECT_EQ(image.Pixel(2, 1)[0], 255);  // blue
    EXPECT_EQ(image.Pixel(2, 1)[2], 0);
    EXPECT_EQ(image.Pixel(1, 0)[1], 255);  // white
    CloseClipboard();

    // And back: the DIB alone gives a bitmap with the same pixels.
    std::vector<BYTE> packed(static_cast<const BYTE*>(GlobalLock(dib)),
                             static_cast<const BYTE*>(GlobalLock(dib)) + GlobalSize(dib));
    GlobalUnlock(dib);
    GlobalUnlock(dib);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, packed.size());
    std::memcpy(GlobalLock(copy), packed.data(), packed.size());
    GlobalUnlock(copy);
    Put(first_, CF_DIB, copy);
    ASSERT_TRUE(OpenClipboard(first_));
    auto made = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(GetObjectType(made), static_cast<DWORD>(OBJ_BITMAP));
    old = SelectObject(dc, made);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    SelectObject(dc, old);
    CloseClipboard();
    DeleteDC(dc);
}

TEST_F(ClipboardTest, DelayedFormatsAreRenderedByTheOwnerWhenAskedFor) {
    ASSERT_TRUE(OpenClipboard(first_));
    ASSERT_TRUE(EmptyClipboard());
    SetLastError(ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(Events().empty()) << "nothing is rendered before it is asked for";

    ASSERT_TRUE(OpenClipboard(second_));
    // Asking for a synthesized form renders its source.
    HANDLE unicode = GetClipboardData(CF_UNICODETEXT);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].hwnd, first_);
    EXPECT_EQ(Events()[0].message, static_cast<UINT>(WM_RENDERFORMAT));
    EXPECT_EQ(Events()[0].wParam, static_cast<WPARAM>(CF_TEXT));
    ASSERT_NE(unicode, nullptr);
    EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "rendered");
    EXPECT_EQ(Events().size(), 1u) << "rendered once";
    // A format the owner does not render stays unavailable data.
    SetClipboardData(CF_DIB, nullptr);
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
    CloseClipboard();

    // Without an owner there is nobody to render later.
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    SetLastError(0);
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    CloseClipboard();
}

TEST_F(ClipboardTest, DestroyedOwnerRendersAllFormatsAndStopsOwning) {
    ASSERT_TRUE(OpenClipboard(first_));
    ASSERT_TRUE(EmptyClipboard());
    SetClipboardData(CF_TEXT, nullptr);
    SetClipboardData(CF_DIB, nullptr);  // promised, never rendered
    CloseClipboard();

    DestroyWindow(first_);
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events()[0].message, static_cast<UINT>(WM_RENDERALLFORMATS));
    for (const ClipboardEvent& e : Events()) EXPECT_NE(e.message, static_cast<UINT>(WM_DESTROYCLIPBOARD));
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    ASSERT_TRUE(OpenClipboard(second_));
    EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "rendered at exit");
    CloseClipboard();
}

TEST_F(ClipboardTest, RegisteredFormatsHaveNumbersAndNames) {
    const UINT rtf = RegisterClipboardFormatA("Rich Text Format");
    EXPECT_GE(rtf, 0xC000u);
    EXPECT_LE(rtf, 0xFFFFu);
    EXPECT_EQ(RegisterClipboardFormatA("rich text FORMAT"), rtf);
    EXPECT_NE(RegisterClipboardFormatA("Another format"), rtf);
    // The same table as registered window messages.
    EXPECT_EQ(RegisterWindowMessageA("Rich Text Format"), rtf);

    char name[64];
    EXPECT_EQ(GetClipboardFormatNameA(rtf, name, sizeof(name)), 16);
    EXPECT_STREQ(name, "Rich Text Format");
    EXPECT_EQ(GetClipboardFormatNameA(rtf, name, 5), 4);
    EXPECT_STREQ(name, "Rich");
    EXPECT_EQ(GetClipboardFormatNameA(CF_TEXT, name, sizeof(name)), 0) << "standard formats have no name";

    SetLastError(0);
    EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RegisterClipboardFormatA(nullptr), 0u);
}

// A memory block holding exactly `bytes` (no terminating zero added).
HGLOBAL Block(const std::string& bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, std::max<size_t>(bytes.size(), 1));
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

std::string BlockBytes(HANDLE h) {
    const auto* p = static_cast<const char*>(GlobalLock(h));
    std::string s(p, GlobalSize(h));
    GlobalUnlock(h);
    return s;
}

// A block made of no bytes has the one byte a block needs, and it is 0:
// read as text it is empty, not whatever the memory held before.
TEST(ClipboardDesktop, ABlockOfNoBytesHoldsAZeroByte) {
    namespace cb = platform::user::clipboard;
    for (int i = 0; i < 4; ++i) {
        HGLOBAL used = Block("\xff");
        GlobalFree(used);
        HGLOBAL empty = cb::MakeBytes({});
        EXPECT_EQ(BlockBytes(empty), std::string(1, '\0'));
        EXPECT_EQ(cb::ReadAnsiText(empty), std::optional<std::string>(""));
        GlobalFree(empty);
    }
}

TEST(ClipboardDesktop, RichTextGoesToTheDesktopUpToItsZeroByte) {
    namespace cb = platform::user::clipboard;
    const UINT rtf = RegisterClipboardFormatA("Rich Text Format");
    struct Case {
        const char* name;
        std::string block;
        std::optional<std::string> expected;
    } cases[] = {
        {"ended by its zero", std::string("{\\rtf1 a}\0", 10), "{\\rtf1 a}"},
        {"bytes after the zero", std::string("{\\rtf1 b}\0{junk", 15), "{\\rtf1 b}"},
        {"no zero: the whole block", "{\\rtf1 c}", "{\\rtf1 c}"},
        {"only a zero", std::string("\0", 1), std::nullopt},
    };
    for (const Case& c : cases) {
        HGLOBAL text = Text("caf\xe9");
        HGLOBAL rich = Block(c.block);
        const platform::user::DesktopContents out = cb::CollectForDesktop({{CF_TEXT, text}, {rtf, rich}});
        EXPECT_EQ(out.rtf, c.expected) << c.name;
        EXPECT_EQ(out.text, std::optional<std::string>("caf\xc3\xa9")) << c.name;
        EXPECT_FALSE(out.image) << c.name;
        GlobalFree(text);
        GlobalFree(rich);
    }
    // Another registered format's bytes are not rich text.
    HGLOBAL other = Text("{\\rtf1 d}");
    EXPECT_FALSE(cb::CollectForDesktop({{RegisterClipboardFormatA("Another format"), other}}).rtf);
    GlobalFree(other);
}

TEST(ClipboardDesktop, DesktopFormsBecomeClipboardFormatsAndBack) {
    namespace cb = platform::user::clipboard;
    const UINT rtf = RegisterClipboardFormatA("Rich Text Format");
    platform::gdi::Image image;
    platform::gdi::AllocateImage(image, 2, 1);
    std::vector<uint8_t> dib;
    platform::gdi::WritePackedDib(image, platform::gdi::DibWriteOptions{}, dib);
    platform::user::DesktopContents contents;
    contents.rtf = "{\\rtf1\\ansi caf\\'e9}";
    contents.text = "caf\xc3\xa9";
    contents.image = std::vector<BYTE>(dib.begin(), dib.end());

    const std::vector<cb::FormatData> formats = cb::FormatsFromDesktop(contents);
    ASSERT_EQ(formats.size(), 3u);
    EXPECT_EQ(formats[0].format, rtf);
    EXPECT_EQ(BlockBytes(formats[0].data), std::string("{\\rtf1\\ansi caf\\'e9}\0", 21)) << "with its zero";
    EXPECT_EQ(formats[1].format, static_cast<UINT>(CF_UNICODETEXT));
    EXPECT_EQ(formats[2].format, static_cast<UINT>(CF_DIB));
    // What came from the desktop goes back unchanged.
    EXPECT_EQ(cb::CollectForDesktop(formats), contents);
    for (const cb::FormatData& f : formats) GlobalFree(f.data);

    // Empty rich text is no rich text; rich text alone comes alone.
    platform::user::DesktopContents richOnly;
    richOnly.rtf = "";
    EXPECT_TRUE(cb::FormatsFromDesktop(richOnly).empty());
    richOnly.rtf = "{\\rtf1 x}";
    const std::vector<cb::FormatData> alone = cb::FormatsFromDesktop(richOnly);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].format, rtf);
    GlobalFree(alone[0].data);
}

TEST(DropFiles, BlockRoundTrip) {
    const std::vector<std::string> paths{"C:\\docs\\letter.txt", "r\xe9sum\xe9.doc"};
    auto drop = reinterpret_cast<HDROP>(platform::user::CreateDropFiles(paths, POINT{12, 34}, false));
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), paths[1].size());
    char buffer[MAX_PATH];
    EXPECT_EQ(DragQueryFileA(drop, 0, buffer, sizeof(buffer)), paths[0].size());
    EXPECT_EQ(std::string(buffer), paths[0]);
    EXPECT_EQ(DragQueryFileA(drop, 1, buffer, 4), 3u);
    EXPECT_STREQ(buffer, "r\xe9s");
    EXPECT_EQ(DragQueryFileA(drop, 2, buffer, sizeof(buffer)), 0u);
    POINT pt{};
    EXPECT_TRUE(DragQueryPoint(drop, &pt));
    EXPECT_EQ(pt.x, 12);
    EXPECT_EQ(pt.y, 34);
    DragFinish(drop);

    auto nonClient = reinterpret_cast<HDROP>(platform::user::CreateDropFiles({"a"}, POINT{-3, 5}, true));
    EXPECT_FALSE(DragQueryPoint(nonClient, &pt));
    EXPECT_EQ(pt.x, -3);
    DragFinish(nonClient);
}

TEST(DropFiles, WideAndDamagedBlocks) {
    // A block made elsewhere with UTF-16 names.
    const std::u16string names = u"caf\u00e9.txt";
    std::vector<BYTE> block(20, 0);
    block[0] = 20;
    block[16] = 1;  // fWide
    for (char16_t c : names) {
        block.push_back(static_cast<BYTE>(c & 0xFF));
        block.push_back(static_cast<BYTE>(c >> 8));
    }
    block.insert(block.end(), 4, 0);
    HGLOBAL wide = GlobalAlloc(GMEM_MOVEABLE, block.size());
    std::memcpy(GlobalLock(wide), block.data(), block.size());
    GlobalUnlock(wide);
    char buffer[MAX_PATH];
    auto drop = reinterpret_cast<HDROP>(wide);
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 1u);
    EXPECT_EQ(DragQueryFileA(drop, 0, buffer, sizeof(buffer)), 8u);
    EXPECT_STREQ(buffer, "caf\xe9.txt");

    // The file list said to start beyond the block; a list without its end.
    block[0] = 200;
    std::memcpy(GlobalLock(wide), block.data(), block.size());
    GlobalUnlock(wide);
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u);
    DragFinish(drop);

    const std::vector<BYTE> unterminated{20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'};
    HGLOBAL cut = GlobalAlloc(GMEM_MOVEABLE, unterminated.size());
    std::memcpy(GlobalLock(cut), unterminated.data(), unterminated.size());
    GlobalUnlock(cut);
    EXPECT_EQ(DragQueryFileA(reinterpret_cast<HDROP>(cut), 0xFFFFFFFF, nullptr, 0), 0u);
    DragFinish(reinterpret_cast<HDROP>(cut));
}

TEST_F(ClipboardTest, DragAcceptFilesSetsAndClearsTheStyle) {
    DragAcceptFiles(first_, TRUE);
    EXPECT_NE(GetWindowLongA(first_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    DragAcceptFiles(first_, FALSE);
    EXPECT_EQ(GetWindowLongA(first_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

}  // namespace
