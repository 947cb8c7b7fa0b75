// The test support: pumping until idle, input as a user gives it, finding
// windows and pictures of them.
#include <platform/gdi/ImageCodec.h>
#include <platform/testing.h>
#include <platform/user/WindowObject.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace t = platform::testing;

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Seen>& Log() {
    static std::vector<Seen> log;
    return log;
}

bool Interesting(UINT m) {
    return m == WM_USER || m == WM_PAINT || m == WM_TIMER || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && m != WM_MOUSEMOVE) ||
           m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR;
}

// Paints its client area white with a red 10x10 square at (5, 5), and
// writes down what it receives.
LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (Interesting(msg)) Log().push_back(Seen{hwnd, msg, wParam, lParam});
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT square{5, 5, 15, 15};
        FillRect(dc, &square, red);
        DeleteObject(red);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMER: KillTimer(hwnd, wParam); return 0;
    case WM_USER + 1:  // keeps posting itself
        PostMessageA(hwnd, WM_USER + 1, 0, 0);
        return 0;
    case WM_LBUTTONDOWN: SetCapture(hwnd); return 0;
    case WM_LBUTTONUP: ReleaseCapture(); return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

class TestingSupport : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("CVDESK_DISPLAY", "headless", 1);
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ProbeProc;
        wc.lpszClassName = "TestingProbe";
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        RegisterClassA(&wc);
        top_ = CreateWindowExA(0, "TestingProbe", "Probe window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 300,
                               200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(top_, nullptr);
        child_ = CreateWindowExA(0, "TestingProbe", "Probe child", WS_CHILD | WS_VISIBLE, 30, 40, 100, 60, top_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(77)), nullptr, nullptr);
        ASSERT_NE(child_, nullptr);
        t::PumpUntilIdle();
        Log().clear();
    }
    void TearDown() override {
        DestroyWindow(top_);
        t::PumpUntilIdle();
        Log().clear();
    }

    std::vector<UINT> MessagesOf(HWND hwnd) {
        std::vector<UINT> out;
        for (const Seen& s : Log()) {
            if (s.hwnd == hwnd) out.push_back(s.message);
        }
        return out;
    }

    HWND top_ = nullptr;
    HWND child_ = nullptr;
};

TEST_F(TestingSupport, PumpRunsPostedPaintAndDueTimerMessages) {
    PostMessageA(top_, WM_USER, 0, 0);
    InvalidateRect(top_, nullptr, TRUE);
    SetTimer(top_, 5, USER_TIMER_MINIMUM, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(t::PumpUntilIdle());
    const std::vector<UINT> seen = MessagesOf(top_);
    for (UINT m : {WM_USER, WM_PAINT, WM_TIMER}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), m), seen.end()) << "message " << m;
    }
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "idle means nothing is left";
}

TEST_F(TestingSupport, PumpLeavesQuitAndStopsAtItsTimeLimit) {
    PostQuitMessage(3);
    EXPECT_TRUE(t::PumpUntilIdle());
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);

    PostMessageA(top_, WM_USER + 1, 0, 0);
    EXPECT_FALSE(t::PumpUntilIdle(50));
    // Let the self-posting message go.
    while (PeekMessageA(&msg, top_, WM_USER + 1, WM_USER + 1, PM_REMOVE)) {
    }
}

TEST_F(TestingSupport, HeadlessSurfacesReceivePainting) {
    InvalidateRect(top_, nullptr, TRUE);
    t::PumpUntilIdle();
    auto lock = platform::user::LockUser();
    const auto w = platform::user::GetWindowObject(child_);
    const auto top = platform::user::GetWindowObject(top_);
    ASSERT_TRUE(w && top && top->surface);
    const POINT origin = platform::user::ClientOriginOnSurface(*w);
    auto& pixels = top->surface->Pixels();
    EXPECT_EQ(pixels.GetColor(origin.x + 7, origin.y + 7), RGB(255, 0, 0));
    EXPECT_EQ(pixels.GetColor(origin.x + 20, origin.y + 20), RGB(255, 255, 255));
}

TEST_F(TestingSupport, ClickArrivesWithClientCoordinates) {
    t::Click(child_, POINT{3, 4});
    std::vector<Seen> buttons;
    for (const Seen& s : Log()) {
        if (s.message == WM_LBUTTONDOWN || s.message == WM_LBUTTONUP) buttons.push_back(s);
    }
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(buttons[1].message, static_cast<UINT>(WM_LBUTTONUP));
    for (const Seen& s : buttons) {
        EXPECT_EQ(s.hwnd, child_);
        EXPECT_EQ(GET_X_LPARAM(s.lParam), 3);
        EXPECT_EQ(GET_Y_LPARAM(s.lParam), 4);
    }
    EXPECT_EQ(buttons[0].wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));

    Log().clear();
    t::Click(top_, VK_RBUTTON);
    RECT rc;
    GetClientRect(top_, &rc);
    const auto seen = MessagesOf(top_);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_EQ(GET_X_LPARAM(Log().front().lParam), rc.right / 2);
}

TEST_F(TestingSupport, DoubleClickAndDrag) {
    t::DoubleClick(child_, POINT{10, 10});
    EXPECT_EQ(MessagesOf(child_), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                                      WM_LBUTTONUP}));
    // After the double-click time, so that the drag starts with a plain click.
    std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + 50));
    Log().clear();
    // The child captures on the press, so the release far outside it still
    // comes to it, at the target point.
    t::Drag(child_, POINT{5, 5}, POINT{150, 90});
    const auto seen = MessagesOf(child_);
    ASSERT_EQ(seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(GET_X_LPARAM(Log().back().lParam), 150);
    EXPECT_EQ(GET_Y_LPARAM(Log().back().lParam), 90);
}

TEST_F(TestingSupport, KeysAndTextGoToTheFocusWindow) {
    SetFocus(child_);
    t::TypeText("aB?\xe9");
    std::string chars;
    for (const Seen& s : Log()) {
        if (s.message == WM_CHAR && s.hwnd == child_) chars.push_back(static_cast<char>(s.wParam));
    }
    EXPECT_EQ(chars, "aB?\xe9");

    Log().clear();
    t::PressKey(VK_DELETE, {VK_CONTROL});
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (const Seen& s : Log()) {
        if (s.hwnd == child_ && (s.message == WM_KEYDOWN || s.message == WM_KEYUP)) keys.emplace_back(s.message, s.wParam);
    }
    EXPECT_EQ(keys, (std::vector<std::pair<UINT, WPARAM>>{
                        {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, VK_DELETE}, {WM_KEYUP, VK_DELETE}, {WM_KEYUP, VK_CONTROL}}));
}

TEST_F(TestingSupport, FindsWindowsByClassIdAndText) {
    EXPECT_EQ(t::FindWindowByClass("testingprobe"), top_);
    EXPECT_EQ(t::FindWindowByClass("TestingProbe", top_), child_);
    EXPECT_EQ(t::FindWindowByClass("NoSuchClass"), nullptr);
    EXPECT_EQ(t::FindWindowById(top_, 77), child_);
    EXPECT_EQ(t::FindWindowById(nullptr, 77), child_);
    EXPECT_EQ(t::FindWindowById(top_, 78), nullptr);
    EXPECT_EQ(t::FindWindowByText("Probe child"), child_);
    EXPECT_EQ(t::FindWindowByText("Probe child", child_), nullptr);
    EXPECT_EQ(t::FindWindowByText("Probe"), nullptr);
}

platform::gdi::Image ReadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::gdi::Image image;
    EXPECT_EQ(platform::gdi::DecodePng(bytes, image), platform::gdi::ImageError::None) << path;
    return image;
}

std::string TempPng(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/cvdesk-" + std::to_string(getpid()) + "-" + name + ".png";
}

TEST_F(TestingSupport, SaveWindowPngWritesWhatTheWindowShows) {
    const std::string path = TempPng("window");
    ASSERT_TRUE(t::SaveWindowPng(child_, path));
    const platform::gdi::Image image = ReadPng(path);
    std::remove(path.c_str());
    RECT wr;
    GetWindowRect(child_, &wr);
    ASSERT_EQ(image.width, static_cast<uint32_t>(wr.right - wr.left));
    ASSERT_EQ(image.height, static_cast<uint32_t>(wr.bottom - wr.top));
    // The child has no frame: its client area is the whole picture.
    const uint8_t* red = image.Pixel(8, 8);
    EXPECT_EQ(red[2], 255);
    EXPECT_EQ(red[1], 0);
    const uint8_t* white = image.Pixel(50, 30);
    EXPECT_EQ(white[0], 255);
    EXPECT_EQ(white[1], 255);

    // The top-level picture holds the child at its place.
    const std::string topPath = TempPng("top");
    ASSERT_TRUE(t::SaveWindowPng(top_, topPath));
    const platform::gdi::Image whole = ReadPng(topPath);
    std::remove(topPath.c_str());
    RECT tr;
    GetWindowRect(top_, &tr);
    ASSERT_EQ(whole.width, static_cast<uint32_t>(tr.right - tr.left));
    const uint8_t* inChild = whole.Pixel(wr.left - tr.left + 8, wr.top - tr.top + 8);
    EXPECT_EQ(inChild[2], 255);
    EXPECT_EQ(inChild[1], 0);

    EXPECT_FALSE(t::SaveWindowPng(reinterpret_cast<HWND>(0x5151), path));
}

TEST(TestingPictures, SaveDcPngWritesTheBitmapOfAMemoryDc) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(4, 3, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 4, 3, BLACKNESS);
    SetPixel(dc, 3, 2, RGB(0, 128, 255));
    const std::string path = TempPng("dc");
    ASSERT_TRUE(t::SaveDcPng(dc, path));
    const platform::gdi::Image image = ReadPng(path);
    std::remove(path.c_str());
    ASSERT_EQ(image.width, 4u);
    ASSERT_EQ(image.height, 3u);
    EXPECT_EQ(image.Pixel(3, 2)[0], 255);
    EXPECT_EQ(image.Pixel(3, 2)[1], 128);
    EXPECT_EQ(image.Pixel(3, 2)[2], 0);
    EXPECT_EQ(image.Pixel(0, 0)[0], 0);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_FALSE(t::SaveDcPng(nullptr, path));
}

}  // namespace
