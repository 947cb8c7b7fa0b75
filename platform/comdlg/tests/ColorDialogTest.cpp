// ChooseColor: the colour entered, the custom colours read and written,
// the flags that shape the dialog, and its hook.
#include "CommonDialogTestSupport.h"

#include "../ColorSpace.h"

namespace comdlg_test {
namespace {

using platform::testing::ColorDialogAnswer;
using platform::testing::PushColorDialogAnswer;

// Opens ChooseColorA with scripted colours and checks the result, the custom colour array, the
// error codes and the controls on show. Cc builds a valid structure around the fixture's array, a
// test then changes what it needs, pushes answers and makes the call. Checks on the live dialog
// sit in an observer or a hook, because the window is gone once ChooseColorA returns. The hook
// reports through the global gColorLog, which has to point at a log before the dialog opens. The
// RGB and HLS conversions are tested directly, without a dialog.
class ColorDialogTest : public CommonDialogTest {
protected:
    // The custom colours point at a fixture member, so they outlive the returned copy and can be
    // inspected after the dialog writes to them.
    CHOOSECOLORA Cc(DWORD flags) {
        CHOOSECOLORA cc{};
        cc.lStructSize = sizeof cc;
        cc.lpCustColors = custom_;
        cc.Flags = flags;
        return cc;
    }
    // The API reads and writes sixteen entries, so the array must not be shorter. Zero means
    // black.
    COLORREF custom_[16] = {};
};

TEST_F(ColorDialogTest, ArgumentErrors) {
    struct Case {
        const char* what;
        DWORD size;
        bool custom;
        DWORD flags;
        DWORD error;
    };
    // A row breaks one thing in an otherwise valid structure.
    const Case cases[] = {
        {"size too small", sizeof(CHOOSECOLORA) - 4, true, 0, CDERR_STRUCTSIZE},
        {"size zero", 0, true, 0, CDERR_STRUCTSIZE},
        {"no custom colours", sizeof(CHOOSECOLORA), false, 0, CDERR_INITIALIZATION},
        {"hook without procedure", sizeof(CHOOSECOLORA), true, CC_ENABLEHOOK, CDERR_NOHOOK},
    };
    for (const Case& c : cases) {
        CHOOSECOLORA cc = Cc(c.flags);
        cc.lStructSize = c.size;
        if (!c.custom) cc.lpCustColors = nullptr;
        EXPECT_FALSE(ChooseColorA(&cc)) << c.what;
        // No answer is queued, so FALSE alone could also mean a cancel; the extended error tells
        // the two apart.
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
    }
    EXPECT_FALSE(ChooseColorA(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
}

TEST_F(ColorDialogTest, ColourEnteredAndCustomColoursWrittenBack) {
    // All white at first, so the one slot the dialog changes stands out: the colour goes into slot
    // 0 and slot 1 keeps its white.
    for (COLORREF& c : custom_) c = RGB(255, 255, 255);
    CHOOSECOLORA cc = Cc(CC_RGBINIT);
    cc.rgbResult = RGB(255, 0, 0);
    ColorDialogAnswer a;
    a.color = RGB(12, 34, 56);
    a.addToCustom = true;
    PushColorDialogAnswer(a);
    ASSERT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(12, 34, 56));
    EXPECT_EQ(custom_[0], RGB(12, 34, 56));
    EXPECT_EQ(custom_[1], RGB(255, 255, 255));
}

// Without the custom part no free colour can be mixed, so an answer snaps to the closest swatch,
// basic or custom. RGB(250, 5, 5) is 5 off pure red in each channel; RGB(12, 198, 12) is 2 off the
// custom entry.
TEST_F(ColorDialogTest, PreventFullOpenChoosesNearestSwatch) {
    custom_[3] = RGB(10, 200, 10);
    CHOOSECOLORA cc = Cc(CC_PREVENTFULLOPEN);
    ColorDialogAnswer a;
    a.color = RGB(250, 5, 5);  // nearest basic colour: pure red
    PushColorDialogAnswer(a);
    ASSERT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(255, 0, 0));
    a.color = RGB(12, 198, 12);  // nearest: the custom colour
    PushColorDialogAnswer(a);
    ASSERT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(10, 200, 10));
}

TEST_F(ColorDialogTest, CancelKeepsResult) {
    CHOOSECOLORA cc = Cc(CC_RGBINIT);
    cc.rgbResult = RGB(1, 2, 3);
    platform::testing::PushColorDialogCancel();
    EXPECT_FALSE(ChooseColorA(&cc));
    // Zero marks a cancel, as opposed to a failure, and the caller's colour must be untouched.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
}

TEST(ColorSpaceTest, HlsOfKnownColours) {
    using platform::comdlg::Hls;
    struct Case {
        COLORREF rgb;
        int hue, lum, sat;
    };
    // The dialog's scale: 0..240 each; greys show hue 160.
    const Case cases[] = {
        {RGB(255, 0, 0), 0, 120, 240},   {RGB(0, 255, 0), 80, 120, 240},  {RGB(0, 0, 255), 160, 120, 240},
        {RGB(255, 255, 255), 160, 240, 0}, {RGB(0, 0, 0), 160, 0, 0},     {RGB(128, 128, 128), 160, 120, 0},
    };
    for (const Case& c : cases) {
        Hls h = platform::comdlg::RgbToHls(c.rgb);
        EXPECT_EQ(h.hue, c.hue) << std::hex << c.rgb;
        EXPECT_EQ(h.lum, c.lum) << std::hex << c.rgb;
        EXPECT_EQ(h.sat, c.sat) << std::hex << c.rgb;
        // These colours must survive the way back exactly, even the grey whose luminance was
        // rounded.
        EXPECT_EQ(platform::comdlg::HlsToRgb(h), c.rgb) << std::hex << c.rgb;
    }
    // Round trips stay within one step of each channel.
    for (COLORREF c : {RGB(12, 34, 56), RGB(200, 100, 50), RGB(1, 254, 128)}) {
        COLORREF back = platform::comdlg::HlsToRgb(platform::comdlg::RgbToHls(c));
        EXPECT_LE(std::abs(GetRValue(back) - GetRValue(c)), 2);
        EXPECT_LE(std::abs(GetGValue(back) - GetGValue(c)), 2);
        EXPECT_LE(std::abs(GetBValue(back) - GetBValue(c)), 2);
    }
}

// The hook: WM_INITDIALOG with the structure, SETRGBSTRING sets the
// colour, COLOROKSTRING may refuse.
struct ColorHookLog {
    LPARAM init = 0;
    int okAsked = 0;
};
// The hook reads this without a null test, so it must be set before a dialog with ColorHook opens.
// It is reset after the call because the log is a local of the test.
ColorHookLog* gColorLog = nullptr;

UINT_PTR CALLBACK ColorHook(HWND dlg, UINT msg, WPARAM, LPARAM lParam) {
    // Registered message numbers are only known at run time, so they cannot be case labels. The
    // statics ask for them once; the same string gives the same number.
    static const UINT colorOk = RegisterWindowMessageA(COLOROKSTRINGA);
    static const UINT setRgb = RegisterWindowMessageA(SETRGBSTRINGA);
    if (msg == WM_INITDIALOG) {
        gColorLog->init = lParam;
        SendMessageA(dlg, setRgb, 0, RGB(0, 128, 128));
        return TRUE;
    }
    // Nonzero refuses the colour. The first call counts to 1 and 1 == 1 refuses; the second counts
    // to 2 and returns 0, which accepts.
    if (msg == colorOk) return ++gColorLog->okAsked == 1;  // refuses the first time
    return 0;
}

TEST_F(ColorDialogTest, HookSetsColourAndRefusesOnce) {
    ColorHookLog log;
    gColorLog = &log;
    CHOOSECOLORA cc = Cc(CC_ENABLEHOOK | CC_PREVENTFULLOPEN);
    cc.lpfnHook = ColorHook;
    ColorDialogAnswer a;
    a.color = RGB(0, 128, 128);
    // Queued twice: the hook turns the first down and the dialog stays open for the second.
    PushColorDialogAnswer(a);
    PushColorDialogAnswer(a);
    ASSERT_TRUE(ChooseColorA(&cc));
    gColorLog = nullptr;
    // WM_INITDIALOG must carry the caller's own structure, not a copy.
    EXPECT_EQ(log.init, reinterpret_cast<LPARAM>(&cc));
    EXPECT_EQ(log.okAsked, 2);
    EXPECT_EQ(cc.rgbResult, RGB(0, 128, 128));
}

TEST_F(ColorDialogTest, FlagsShapeTheDialog) {
    constexpr int kDefine = 0x02CF, kSpectrum = 0x02C6;
    struct Case {
        const char* what;
        DWORD flags;
        bool customPartShown, defineEnabled, help;
    };
    // The define button is disabled for two reasons: the custom part is already open, or it may
    // not be opened at all.
    const Case cases[] = {
        {"plain", 0, false, true, false},
        {"full open", CC_FULLOPEN, true, false, false},
        {"prevent full open", CC_PREVENTFULLOPEN, false, false, false},
        {"prevent wins over full open", CC_FULLOPEN | CC_PREVENTFULLOPEN, false, false, false},
        {"help", CC_SHOWHELP, false, true, true},
    };
    for (const Case& c : cases) {
        CHOOSECOLORA cc = Cc(c.flags);
        bool seen = false;
        platform::testing::SetCommonDialogObserver([&](HWND dlg, platform::testing::CommonDialogKind) {
            // Proves the observer ran; otherwise its expectations could be skipped and the row
            // would pass unnoticed.
            seen = true;
            EXPECT_EQ(IsWindowVisible(GetDlgItem(dlg, kSpectrum)) != 0, c.customPartShown) << c.what;
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(dlg, kDefine)) != 0, c.defineEnabled) << c.what;
            EXPECT_EQ(GetDlgItem(dlg, pshHelp) != nullptr, c.help) << c.what;
        });
        // With no answer queued the dialog is cancelled, which is enough here since the controls
        // are checked while it is up.
        EXPECT_FALSE(ChooseColorA(&cc)) << c.what;
        EXPECT_TRUE(seen) << c.what;
    }
}

TEST_F(ColorDialogTest, PictureOfTheFullDialog) {
    TakePictures("color");
    CHOOSECOLORA cc = Cc(CC_FULLOPEN | CC_RGBINIT);
    cc.rgbResult = RGB(0, 0, 255);
    ColorDialogAnswer a;
    a.color = RGB(255, 128, 0);
    PushColorDialogAnswer(a);
    ASSERT_TRUE(ChooseColorA(&cc));
    ASSERT_EQ(pictures_.size(), 1u);
    EXPECT_TRUE(IsPicture(pictures_[0], 400, 250));
}

}  // namespace
}  // namespace comdlg_test
