// ChooseFont: the font chosen into the LOGFONTA, the size limits, the
// effects, the flags that filter the list, and the errors.
#include "CommonDialogTestSupport.h"

#include <cstring>

namespace comdlg_test {
namespace {

using platform::testing::FontDialogAnswer;
using platform::testing::PushFontDialogAnswer;
using platform::testing::RecordedMessageBoxes;

// Shares one LOGFONTA between a test and the dialog: Cf() points lpLogFont at lf_, so ChooseFontA
// writes its result there while point size, colour and font type come back in the CHOOSEFONTA. A
// test queues an answer before the call, since the call itself runs the dialog. lf_ starts zeroed
// for each test, but a later Cf() in the same test does not reset it.
class FontDialogTest : public CommonDialogTest {
protected:
    // The struct can be returned by value because its pointer leads to the fixture's lf_, not to a
    // local. All else stays zero, so tests add limits, hook, style or printer DC themselves.
    CHOOSEFONTA Cf(DWORD flags) {
        CHOOSEFONTA cf{};
        cf.lStructSize = sizeof cf;
        cf.lpLogFont = &lf_;
        cf.Flags = flags;
        return cf;
    }
    // Vertical resolution, because lfHeight is a vertical measure. The expected heights are
    // computed from it so that they hold at any display scaling.
    static int ScreenDpi() {
        HDC dc = GetDC(nullptr);
        int dpi = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(nullptr, dc);
        return dpi;
    }
    LOGFONTA lf_{};
};

TEST_F(FontDialogTest, ArgumentErrors) {
    struct Case {
        const char* what;
        DWORD size;
        bool logFont;
        DWORD flags;
        INT min, max;
        DWORD error;
    };
    // Each row spoils one thing in an otherwise valid call, so the error code can only come from
    // that. No answer is queued, as the calls must fail on their arguments.
    const Case cases[] = {
        {"size", sizeof(CHOOSEFONTA) - 8, true, CF_SCREENFONTS, 0, 0, CDERR_STRUCTSIZE},
        {"no LOGFONT", sizeof(CHOOSEFONTA), false, CF_SCREENFONTS, 0, 0, CDERR_INITIALIZATION},
        {"hook without procedure", sizeof(CHOOSEFONTA), true, CF_SCREENFONTS | CF_ENABLEHOOK, 0, 0, CDERR_NOHOOK},
        {"max below min", sizeof(CHOOSEFONTA), true, CF_SCREENFONTS | CF_LIMITSIZE, 20, 10, CFERR_MAXLESSTHANMIN},
        {"no font source", sizeof(CHOOSEFONTA), true, 0, 0, 0, CFERR_NOFONTS},
        {"printer fonts without a DC", sizeof(CHOOSEFONTA), true, CF_PRINTERFONTS, 0, 0, CFERR_NOFONTS},
    };
    for (const Case& c : cases) {
        CHOOSEFONTA cf = Cf(c.flags);
        cf.lStructSize = c.size;
        // Cf() always supplies lf_, so the row without a LOGFONT has to take it away again.
        if (!c.logFont) cf.lpLogFont = nullptr;
        cf.nSizeMin = c.min;
        cf.nSizeMax = c.max;
        EXPECT_FALSE(ChooseFontA(&cf)) << c.what;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
    }
}

TEST_F(FontDialogTest, ChosenFontFillsLogFont) {
    // CF_EFFECTS brings in underline, strikeout and colour; the checks on lfUnderline and
    // rgbColors depend on it.
    CHOOSEFONTA cf = Cf(CF_SCREENFONTS | CF_EFFECTS);
    FontDialogAnswer a;
    a.face = "Arial";
    a.style = "Bold Italic";
    a.pointSize = 14;
    a.underline = true;
    a.color = RGB(128, 0, 0);
    PushFontDialogAnswer(a);
    ASSERT_TRUE(ChooseFontA(&cf));
    EXPECT_STREQ(lf_.lfFaceName, "Arial");
    EXPECT_EQ(lf_.lfWeight, FW_BOLD);
    EXPECT_EQ(lf_.lfItalic, 1);
    EXPECT_EQ(lf_.lfUnderline, 1);
    EXPECT_EQ(lf_.lfStrikeOut, 0);
    // A negative lfHeight asks for character height rather than cell height. At 96 dpi, 14 points
    // give 14 * 96 / 72 = 18.67, rounded by MulDiv to 19, so lfHeight is -19.
    EXPECT_EQ(lf_.lfHeight, -MulDiv(14, ScreenDpi(), 72));
    // iPointSize counts tenths of a point.
    EXPECT_EQ(cf.iPointSize, 140);
    EXPECT_EQ(cf.rgbColors, RGB(128, 0, 0));
    // The mask leaves other type bits out of the comparison; these three must all be set.
    EXPECT_EQ(cf.nFontType & (BOLD_FONTTYPE | ITALIC_FONTTYPE | SCREEN_FONTTYPE),
              BOLD_FONTTYPE | ITALIC_FONTTYPE | SCREEN_FONTTYPE);
}

TEST_F(FontDialogTest, InitToLogFontKeepsWhatIsNotChanged) {
    std::strcpy(lf_.lfFaceName, "Times New Roman");
    // At 96 dpi, 11 points become 15 pixels, which convert back to 11.25 points. The 110 expected
    // below therefore needs the dialog to round to a whole point.
    lf_.lfHeight = -MulDiv(11, ScreenDpi(), 72);
    lf_.lfWeight = FW_NORMAL;
    lf_.lfItalic = 1;
    lf_.lfStrikeOut = 1;
    CHOOSEFONTA cf = Cf(CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS);
    // The answer names no face, size or effect, so whatever comes back must have come from lf_
    // through CF_INITTOLOGFONTSTRUCT.
    PushFontDialogAnswer(FontDialogAnswer{});
    ASSERT_TRUE(ChooseFontA(&cf));
    EXPECT_STREQ(lf_.lfFaceName, "Times New Roman");
    EXPECT_EQ(cf.iPointSize, 110);
    EXPECT_EQ(lf_.lfItalic, 1);
    EXPECT_EQ(lf_.lfStrikeOut, 1);
    EXPECT_TRUE(cf.nFontType & ITALIC_FONTTYPE);
}

TEST_F(FontDialogTest, LimitSizeRefusesOutOfRange) {
    struct Case {
        int points;
        bool accepted;
    };
    // Both limits are inclusive: 8 and 20 pass, and the nearest whole sizes outside them, 7 and
    // 21, are refused.
    const Case cases[] = {{7, false}, {8, true}, {20, true}, {21, false}};
    for (const Case& c : cases) {
        // The message boxes are counted per case: the refusal of 7 must not show up in the check
        // for 8.
        Clear();
        CHOOSEFONTA cf = Cf(CF_SCREENFONTS | CF_LIMITSIZE);
        cf.nSizeMin = 8;
        cf.nSizeMax = 20;
        FontDialogAnswer a;
        a.face = "Arial";
        a.pointSize = c.points;
        PushFontDialogAnswer(a);
        EXPECT_EQ(ChooseFontA(&cf), c.accepted ? TRUE : FALSE) << c.points;
        // A refused size ends like a cancelled dialog: FALSE, but with extended error 0.
        // CFERR_MAXLESSTHANMIN is for bad limits, not for a bad choice.
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        auto boxes = RecordedMessageBoxes();
        if (c.accepted) {
            EXPECT_TRUE(boxes.empty()) << c.points;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << c.points;
            EXPECT_EQ(boxes[0].text, "Size must be between 8 and 20 points.");
        }
    }
}

TEST_F(FontDialogTest, ForceFontExistRefusesUnknownFace) {
    CHOOSEFONTA cf = Cf(CF_SCREENFONTS | CF_FORCEFONTEXIST);
    FontDialogAnswer a;
    a.face = "No Such Face Anywhere";
    a.pointSize = 10;
    PushFontDialogAnswer(a);
    EXPECT_FALSE(ChooseFontA(&cf));
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].text, "There is no font with that name.\nChoose a font from the list of fonts.");
    // Without the flag the typed face is taken.
    Clear();
    // Assigning a fresh struct drops CF_FORCEFONTEXIST along with anything the first call wrote
    // into cf. The answer is queued again because each dialog run takes its own.
    cf = Cf(CF_SCREENFONTS);
    PushFontDialogAnswer(a);
    ASSERT_TRUE(ChooseFontA(&cf));
    EXPECT_STREQ(lf_.lfFaceName, "No Such Face Anywhere");
}

TEST_F(FontDialogTest, FixedPitchOnlyListsFixedFaces) {
    // A proportional face is not in the list, so it must exist to be taken.
    CHOOSEFONTA cf = Cf(CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_FORCEFONTEXIST);
    FontDialogAnswer a;
    a.face = "Arial";
    a.pointSize = 10;
    PushFontDialogAnswer(a);
    EXPECT_FALSE(ChooseFontA(&cf));
    // Only the face changes; cf keeps its flags, so the different outcome is due to the pitch
    // filter.
    a.face = "Courier New";
    Clear();
    PushFontDialogAnswer(a);
    ASSERT_TRUE(ChooseFontA(&cf));
    // The low two bits hold the pitch and the high bits the family. For a modern fixed font, 0x31
    // & 0x03 gives 1, which is FIXED_PITCH.
    EXPECT_EQ(lf_.lfPitchAndFamily & 0x03, FIXED_PITCH);
}

TEST_F(FontDialogTest, SizeMustBeANumber) {
    CHOOSEFONTA cf = Cf(CF_SCREENFONTS);
    HWND seen = nullptr;
    // The observer gets the open dialog and overwrites the size field with text. It captures seen
    // by reference, which works because ChooseFontA returns only after the dialog has closed.
    platform::testing::SetCommonDialogObserver([&](HWND dlg, platform::testing::CommonDialogKind) {
        seen = dlg;
        SetDlgItemTextA(dlg, cmb1 + 2, "big");
    });
    FontDialogAnswer a;
    // No pointSize is set, so the answer does not supply a number in place of "big".
    a.face = "Arial";
    PushFontDialogAnswer(a);
    EXPECT_FALSE(ChooseFontA(&cf));
    EXPECT_NE(seen, nullptr);
    ASSERT_FALSE(RecordedMessageBoxes().empty());
    EXPECT_EQ(RecordedMessageBoxes()[0].text, "Size must be a number.");
}

TEST_F(FontDialogTest, PrinterFontsAndStyleName) {
    HDC printer = CreateDCA("winspool", "Print to PDF", nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
    // A writable array rather than a literal, because with CF_USESTYLE the dialog also copies the
    // chosen style back into this buffer.
    char style[LF_FACESIZE] = "Italic";
    CHOOSEFONTA cf = Cf(CF_PRINTERFONTS | CF_USESTYLE);
    cf.hDC = printer;
    cf.lpszStyle = style;
    FontDialogAnswer a;
    a.face = "Courier New";
    a.pointSize = 12;
    PushFontDialogAnswer(a);
    ASSERT_TRUE(ChooseFontA(&cf));
    // Masking both source bits and expecting one proves that the face is reported as a printer
    // font and not as a screen font too.
    EXPECT_EQ(cf.nFontType & (PRINTER_FONTTYPE | SCREEN_FONTTYPE), PRINTER_FONTTYPE);
    EXPECT_TRUE(cf.nFontType & ITALIC_FONTTYPE);  // the style CF_USESTYLE named
    EXPECT_STREQ(style, "Italic");
    // Sizes are the printer's: 12 points at its resolution.
    EXPECT_EQ(lf_.lfHeight, -MulDiv(12, GetDeviceCaps(printer, LOGPIXELSY), 72));
    DeleteDC(printer);
}

// CF_APPLY: the hook handles Apply and reads what the dialog shows with
// WM_CHOOSEFONT_GETLOGFONT.
std::string gAppliedFace;
// A hook is a plain callback with no room for test state, so the face goes out through a global.
// TRUE marks Apply as handled; 0 leaves every other message to the dialog.
UINT_PTR CALLBACK ApplyHook(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && LOWORD(wParam) == psh3) {
        LOGFONTA lf{};
        // SendMessageA returns after the dialog has filled lf, so a local struct is enough; the
        // face is then copied into the string.
        SendMessageA(dlg, WM_CHOOSEFONT_GETLOGFONT, 0, reinterpret_cast<LPARAM>(&lf));
        gAppliedFace = lf.lfFaceName;
        return TRUE;
    }
    return 0;
}

TEST_F(FontDialogTest, ApplyGoesToTheHook) {
    // The global outlives a test, so an old value could otherwise pass for a new one.
    gAppliedFace.clear();
    // Clicks Apply while the dialog is open. The answer's face must already be in the controls by
    // then, or the hook would read a different one.
    platform::testing::SetCommonDialogObserver([](HWND dlg, platform::testing::CommonDialogKind) {
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(psh3, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, psh3)));
    });
    CHOOSEFONTA cf = Cf(CF_SCREENFONTS | CF_APPLY | CF_ENABLEHOOK);
    // CF_ENABLEHOOK without this pointer fails with CDERR_NOHOOK, as ArgumentErrors checks.
    cf.lpfnHook = ApplyHook;
    FontDialogAnswer a;
    a.face = "Courier New";
    a.pointSize = 10;
    PushFontDialogAnswer(a);
    ASSERT_TRUE(ChooseFontA(&cf));
    EXPECT_EQ(gAppliedFace, "Courier New");
}

TEST_F(FontDialogTest, PictureOfTheDialog) {
    // Has to come before ChooseFontA, since the picture is taken while the dialog is up and the
    // call does not return until it closes.
    TakePictures("font");
    CHOOSEFONTA cf = Cf(CF_SCREENFONTS | CF_EFFECTS | CF_APPLY);
    FontDialogAnswer a;
    a.face = "Times New Roman";
    a.pointSize = 18;
    a.color = RGB(0, 0, 128);
    PushFontDialogAnswer(a);
    ASSERT_TRUE(ChooseFontA(&cf));
    ASSERT_EQ(pictures_.size(), 1u);
    EXPECT_TRUE(IsPicture(pictures_[0], 400, 250));
}

}  // namespace
}  // namespace comdlg_test
