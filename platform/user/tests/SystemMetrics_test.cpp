// GetSystemMetrics, SystemParametersInfo and the double-click time.
#include <gtest/gtest.h>
#include <platform/user/DisplayBackend.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class SystemMetricsTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("CVDESK_DISPLAY", "headless", 1); }
};

// The classic look at 96 dots per inch, the same on every machine.
TEST_F(SystemMetricsTest, FixedMetricsAreTheClassicOnes) {
    struct {
        int index;
        int value;
    } cases[] = {
        {SM_CXBORDER, 1},        {SM_CYBORDER, 1},        {SM_CXEDGE, 2},         {SM_CYEDGE, 2},
        {SM_CXFIXEDFRAME, 3},    {SM_CXDLGFRAME, 3},      {SM_CYFIXEDFRAME, 3},   {SM_CXSIZEFRAME, 4},
        {SM_CXFRAME, 4},         {SM_CYSIZEFRAME, 4},     {SM_CYCAPTION, 19},     {SM_CYSMCAPTION, 15},
        {SM_CXSIZE, 18},         {SM_CYSIZE, 18},         {SM_CXSMSIZE, 12},      {SM_CYMENU, 19},
        {SM_CXMENUSIZE, 18},     {SM_CXVSCROLL, 16},      {SM_CYHSCROLL, 16},     {SM_CYVSCROLL, 16},
        {SM_CXHSCROLL, 16},      {SM_CXHTHUMB, 16},       {SM_CYVTHUMB, 16},      {SM_CXICON, 32},
        {SM_CYICON, 32},         {SM_CXSMICON, 16},       {SM_CYSMICON, 16},      {SM_CXCURSOR, 32},
        {SM_CXDOUBLECLK, 4},     {SM_CYDOUBLECLK, 4},     {SM_CXDRAG, 4},         {SM_CYDRAG, 4},
        {SM_CXMENUCHECK, 13},    {SM_CYMENUCHECK, 13},    {SM_CXMIN, 112},        {SM_CXMINTRACK, 112},
        {SM_CYMINTRACK, 27},     {SM_CMONITORS, 1},       {SM_MOUSEPRESENT, 1},   {SM_CMOUSEBUTTONS, 3},
        {SM_MOUSEWHEELPRESENT, 1}, {SM_SWAPBUTTON, 0},    {SM_REMOTESESSION, 0},  {SM_DBCSENABLED, 0},
        {SM_XVIRTUALSCREEN, 0},  {SM_SAMEDISPLAYFORMAT, 1}, {SM_CXFOCUSBORDER, 1}, {SM_CXPADDEDBORDER, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetSystemMetrics(c.index), c.value);
    }
    // An index the system does not have.
    EXPECT_EQ(GetSystemMetrics(-1), 0);
    EXPECT_EQ(GetSystemMetrics(5000), 0);
}

TEST_F(SystemMetricsTest, ScreenMetricsComeFromTheDisplay) {
    SIZE screen = platform::user::Backend().ScreenSize();
    ASSERT_GT(screen.cx, 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.cx);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.cy);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), screen.cx);
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), screen.cx);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), screen.cy - GetSystemMetrics(SM_CYCAPTION));
    // A maximised window's frame lies outside the work area.
    EXPECT_EQ(GetSystemMetrics(SM_CXMAXIMIZED), screen.cx + 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(GetSystemMetrics(SM_CYMAXTRACK), screen.cy + 2 * GetSystemMetrics(SM_CYFRAME));
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.left, 0);
    EXPECT_EQ(work.top, 0);
    EXPECT_EQ(work.right, screen.cx);
    EXPECT_EQ(work.bottom, screen.cy);
}

TEST_F(SystemMetricsTest, ParametersReportTheClassicDefaults) {
    struct {
        UINT action;
        UINT value;
    } cases[] = {
        {SPI_GETWHEELSCROLLLINES, 3}, {SPI_GETWHEELSCROLLCHARS, 3}, {SPI_GETDRAGFULLWINDOWS, TRUE},
        {SPI_GETFLATMENU, FALSE},     {SPI_GETMENUDROPALIGNMENT, FALSE}, {SPI_GETSCREENREADER, FALSE},
        {SPI_GETKEYBOARDCUES, TRUE},  {SPI_GETCOMBOBOXANIMATION, FALSE}, {SPI_GETLISTBOXSMOOTHSCROLLING, FALSE},
        {SPI_GETMENUANIMATION, FALSE}, {SPI_GETTOOLTIPANIMATION, FALSE}, {SPI_GETSHOWSOUNDS, FALSE},
        {SPI_GETMOUSEHOVERTIME, 400}, {SPI_GETMOUSEHOVERWIDTH, 4},  {SPI_GETMOUSEHOVERHEIGHT, 4},
        {SPI_GETCARETWIDTH, 1},       {SPI_GETFOCUSBORDERWIDTH, 1}, {SPI_GETFOCUSBORDERHEIGHT, 1},
        {SPI_GETMENUSHOWDELAY, 400},  {SPI_GETKEYBOARDDELAY, 1},    {SPI_GETKEYBOARDSPEED, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        UINT value = 0xDEADBEEF;
        ASSERT_TRUE(SystemParametersInfoA(c.action, 0, &value, 0));
        EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(GetDoubleClickTime(), 500u);
}

TEST_F(SystemMetricsTest, NonClientMetricsCheckTheStructureSize) {
    NONCLIENTMETRICSA m{};
    m.cbSize = sizeof(m);
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(m), &m, 0));
    EXPECT_EQ(m.iScrollWidth, 16);
    EXPECT_EQ(m.iScrollHeight, 16);
    EXPECT_EQ(m.iCaptionHeight + 1, GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(m.iMenuHeight + 1, GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(m.iSmCaptionWidth, GetSystemMetrics(SM_CXSMSIZE));
    EXPECT_EQ(m.iBorderWidth, 1);
    EXPECT_EQ(m.lfCaptionFont.lfWeight, FW_BOLD);
    EXPECT_EQ(m.lfMessageFont.lfWeight, FW_NORMAL);
    EXPECT_STREQ(m.lfMenuFont.lfFaceName, "MS Sans Serif");
    EXPECT_LT(m.lfStatusFont.lfHeight, 0);

    // The older form, without iPaddedBorderWidth: nothing written past it.
    std::vector<unsigned char> buffer(sizeof(NONCLIENTMETRICSA), 0xAB);
    const UINT oldSize = sizeof(NONCLIENTMETRICSA) - sizeof(int);
    UINT cb = oldSize;
    std::memcpy(buffer.data(), &cb, sizeof(cb));
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, oldSize, buffer.data(), 0));
    for (size_t i = oldSize; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], 0xAB);

    for (UINT bad : {0u, 4u, oldSize - 1, static_cast<UINT>(sizeof(m)) + 1}) {
        SCOPED_TRACE(bad);
        NONCLIENTMETRICSA wrong{};
        wrong.cbSize = bad;
        SetLastError(0);
        EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, bad, &wrong, 0));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

TEST_F(SystemMetricsTest, HighContrastIsOffAndChecksItsSize) {
    HIGHCONTRASTA hc{};
    hc.cbSize = sizeof(hc);
    hc.dwFlags = 0xFFFFFFFF;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0));
    EXPECT_EQ(hc.dwFlags & HCF_HIGHCONTRASTON, 0u);
    hc.cbSize = sizeof(hc) - 1;
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0));

    LOGFONTA lf{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0));
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
}

TEST_F(SystemMetricsTest, UnknownActionsAndMissingBuffersFail) {
    UINT value = 0;
    SetLastError(0);
    EXPECT_FALSE(SystemParametersInfoA(0x7777, 0, &value, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Values out of the action's range are refused.
    EXPECT_FALSE(SystemParametersInfoA(SPI_SETKEYBOARDDELAY, 4, nullptr, 0));
    EXPECT_FALSE(SystemParametersInfoA(SPI_SETKEYBOARDSPEED, 32, nullptr, 0));
}

std::vector<WPARAM>& SettingChanges() {
    static std::vector<WPARAM> changes;
    return changes;
}

LRESULT CALLBACK SettingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETTINGCHANGE)
        SettingChanges().push_back(wParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The SET actions change the value for this process, take it from uiParam
// or pvParam as each action documents, and tell the top-level windows when
// asked to.
TEST_F(SystemMetricsTest, SetActionsStoreAndBroadcastOnRequest) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = SettingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "SettingRecorder";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "SettingRecorder", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hwnd, nullptr);
    SettingChanges().clear();

    struct {
        UINT set, get;
        UINT uiParam;
        UINT_PTR pvParam;
        UINT want, restoreUi;
        UINT_PTR restorePv;
    } cases[] = {
        {SPI_SETWHEELSCROLLLINES, SPI_GETWHEELSCROLLLINES, 7, 0, 7, 3, 0},
        {SPI_SETDRAGFULLWINDOWS, SPI_GETDRAGFULLWINDOWS, FALSE, 0, FALSE, TRUE, 0},
        {SPI_SETMENUSHOWDELAY, SPI_GETMENUSHOWDELAY, 10, 0, 10, 400, 0},
        {SPI_SETFLATMENU, SPI_GETFLATMENU, 0, TRUE, TRUE, 0, FALSE},
        {SPI_SETKEYBOARDCUES, SPI_GETKEYBOARDCUES, 0, FALSE, FALSE, 0, TRUE},
        {SPI_SETCARETWIDTH, SPI_GETCARETWIDTH, 0, 3, 3, 0, 1},
        {SPI_SETMOUSEHOVERTIME, SPI_GETMOUSEHOVERTIME, 250, 0, 250, 400, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        SettingChanges().clear();
        ASSERT_TRUE(SystemParametersInfoA(c.set, c.uiParam, reinterpret_cast<PVOID>(c.pvParam), SPIF_SENDCHANGE));
        UINT value = 0xDEADBEEF;
        ASSERT_TRUE(SystemParametersInfoA(c.get, 0, &value, 0));
        EXPECT_EQ(value, c.want);
        EXPECT_EQ(SettingChanges(), (std::vector<WPARAM>{c.set}));
        SettingChanges().clear();
        ASSERT_TRUE(SystemParametersInfoA(c.set, c.restoreUi, reinterpret_cast<PVOID>(c.restorePv),
                                          SPIF_UPDATEINIFILE));
        EXPECT_TRUE(SettingChanges().empty());
    }

    // The double-click rectangle and time change the metrics they stand for.
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, 9, nullptr, 0));
    EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 9);
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, 4, nullptr, 0));
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETDOUBLECLICKTIME, 800, nullptr, 0));
    EXPECT_EQ(GetDoubleClickTime(), 800u);

    // A work area of the program's choosing, and back to the screen.
    RECT area{0, 0, 500, 400};
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETWORKAREA, 0, &area, 0));
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 500);
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETWORKAREA, 0, nullptr, 0));
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CXSCREEN));
    DestroyWindow(hwnd);
}

TEST_F(SystemMetricsTest, DoubleClickTimeDefaultsAndLimits) {
    struct {
        UINT set, want;
    } cases[] = {{250, 250}, {0, 500}, {5000, 5000}, {7000, 5000}, {500, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_TRUE(SetDoubleClickTime(c.set));
        EXPECT_EQ(GetDoubleClickTime(), c.want);
    }
}

}  // namespace
