// The page's own preview: its read-only rich-edit child, how it takes
// character records (cbSize bytes, at most 84), where the control breaks
// lines, and what it draws of the underline kinds and the capitals.
#include <gtest/gtest.h>

#include "FontDialogTestSupport.h"
#include "OwnerWindow.h"

namespace {

using charfmt_test::CProbeSample;

// Black Arial.
CKvCharFormat2 BlackArial(int twips) {
    CKvCharFormat2 format = charfmt_test::Arial(twips);
    // An explicit black rather than the automatic colour, so the pixel counts below don't hang on
    // a colour chosen elsewhere.
    format.SetTextColor(CTriStateCOLORREF(0));
    return format;
}

// Each channel must lie below 100: RGB(99, 99, 99) counts as dark, while RGB(100, 0, 0) doesn't.
// Pale pixels at the smoothed edge of a letter are therefore left out.
bool Dark(COLORREF c) { return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100; }

// Each test calls Make once before Show, because Show sends its messages to the window that Make
// creates. The owner is declared before the sample and so outlives it: members are destroyed in
// reverse order.
class FontSampleTest : public testing::Test {
protected:
    void Make(int width, int height) {
        ASSERT_TRUE(sample.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + width, 10 + height), &owner, 931));
        platform::testing::PumpUntilIdle();
    }
    void Show(const char* text, const CKvCharFormat2& format) {
        sample.SetWindowTextA(text);
        // Selects from the first character to the end of the text, so the format reaches the whole
        // text. The selection stays that way afterwards, and a test that wants a part must select
        // it itself.
        sample.SetSel(0, -1);
        ASSERT_TRUE(sample.SetSelectionCharFormat(format.GetCHARFORMAT2()));
        platform::testing::PumpUntilIdle();
    }
    charfmt_test::COwnerWindow owner;
    CProbeSample sample;
};

TEST_F(FontSampleTest, ARecordAppliesWhatItsSizeCarries) {
    Make(200, 60);
    Show("Text", BlackArial(240));
    CKvCharFormat2 change;
    change.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(TRUE));
    change.SetUnderlineType(CTriStateUnderlineType(CTriStateUnderlineType::UNDERLINE_DOUBLE));
    // The sizes lie around the two record lengths, 84 and 60 bytes. A size of 59 is too short for
    // even the small record and must be refused with nothing applied.
    const struct {
        UINT cbSize;
        BOOL result;
        bool bold;
        bool underline;  // a field of the 84-byte record
    } rows[] = {{sizeof(CHARFORMAT2A), TRUE, true, true},
                {sizeof(CHARFORMAT2A) + 100, TRUE, true, true},  // at most 84 bytes are read
                {sizeof(CHARFORMATA), TRUE, true, false},
                {sizeof(CHARFORMATA) - 1, FALSE, false, false},
                {0, FALSE, false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "cbSize " << row.cbSize);
        Show("Text", BlackArial(240));
        // A record at the end of a buffer of just cbSize bytes.
        std::vector<BYTE> buffer(std::max<size_t>(row.cbSize, sizeof(UINT)), 0);
        // The mask near the start of the record announces both bold and the underline kind. At 60
        // bytes that mask still arrives whole, but the underline kind at byte 80 lies past the
        // end, so bold alone may take effect.
        CHARFORMAT2A record = change.GetCHARFORMAT2();
        record.cbSize = row.cbSize;
        memcpy(buffer.data(), &record, std::min(buffer.size(), sizeof record));
        // Brings a short buffer up to the full structure, which the cast below needs. With cbSize
        // 60, bytes 60 to 83 become 0xEE; reading them would give an underline kind that nobody
        // set.
        if (buffer.size() < sizeof record)
            buffer.resize(sizeof record, 0xEE);  // what lies past the record is not read
        // Covers characters 1 and 2 of "Text", which leaves one character on either side to show
        // that the change stays inside the selection.
        sample.SetSel(1, 3);
        EXPECT_EQ(sample.SetSelectionCharFormat(*reinterpret_cast<const CHARFORMAT2A*>(buffer.data())), row.result);
        EXPECT_EQ(charfmt_test::IsSet(sample.At(1).GetBold(), true), row.bold);
        EXPECT_EQ(sample.At(2).GetUnderlineType().IsDefined() &&
                      sample.At(2).GetUnderlineType().GetValue() == CTriStateUnderlineType::UNDERLINE_DOUBLE,
                  row.underline);
        EXPECT_FALSE(sample.At(0).GetBold().GetValue()) << "outside the selection";
        EXPECT_FALSE(sample.At(3).GetBold().GetValue()) << "outside the selection";
        EXPECT_EQ(sample.At(1).GetHeight().GetValue(), 240) << "attributes the record leaves out stay";
    }
}

TEST_F(FontSampleTest, TheChildIsAReadOnlyRichEditOnWhiteOverTheClientArea) {
    Make(200, 60);
    HWND edit = sample.Edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(edit), 1);
    char cls[32] = {};
    ::GetClassNameA(edit, cls, sizeof cls);
    EXPECT_STREQ(cls, "RichEdit20A");
    const DWORD style = (DWORD)::GetWindowLongA(edit, GWL_STYLE);
    // Masking with the three bits and comparing with the same three demands that each is set; a
    // plain test for non-zero would pass with one.
    EXPECT_EQ(style & (WS_BORDER | ES_READONLY | ES_MULTILINE), (DWORD)(WS_BORDER | ES_READONLY | ES_MULTILINE));
    EXPECT_TRUE(::SendMessageA(edit, EM_GETOPTIONS, 0, 0) & ECO_READONLY);
    EXPECT_EQ(::SendMessageA(edit, EM_GETTEXTMODE, 0, 0) & (TM_RICHTEXT | TM_SINGLECODEPAGE),
              TM_RICHTEXT | TM_SINGLECODEPAGE);
    // Resizing the preview moves the child and its formatting rectangle.
    sample.MoveWindow(10, 10, 150, 80);
    CRect client, window, format;
    sample.GetClientRect(&client);
    ::GetWindowRect(edit, &window);
    // GetWindowRect answers in screen coordinates, so the rectangle is moved into the preview's
    // own before the two are compared. Equality means that the child, border included, fills the
    // client area.
    sample.ScreenToClient(&window);
    EXPECT_EQ(window, client);
    ::SendMessageA(edit, EM_GETRECT, 0, (LPARAM)&format);
    EXPECT_EQ(format, client);
    Show("Text", BlackArial(240));
    EXPECT_EQ(sample.Text(), "Text");
    platform::testing::ClientPicture picture(edit);
    // Thin black letters cover little of the area, so a white background must hold more than half
    // of the pixels.
    EXPECT_GT(picture.Count(RGB(255, 255, 255)), picture.Width() * picture.Height() / 2);
    // The user cannot change it.
    ::SetFocus(edit);
    platform::testing::TypeText("x");
    EXPECT_EQ(sample.Text(), "Text");
}

TEST_F(FontSampleTest, LinesBreakAtBlanksAndLongWordsBreakBetweenCharacters) {
    Make(120, 200);
    Show("aa bb cc dd ee ff gg hh WWWWWWWWWWWWWWWWWWWW", BlackArial(240));
    HWND edit = sample.Edit();
    CRect client;
    ::GetClientRect(edit, &client);
    const CString text = sample.Text();
    const int lines = (int)::SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
    EXPECT_GE(lines, 4);
    // Starts at 1 because each line is compared with the one before it.
    for (int i = 1; i < lines; ++i) {
        const int start = (int)::SendMessageA(edit, EM_LINEINDEX, (WPARAM)i, 0);
        EXPECT_NE(text[start], ' ') << "a line starts with a word";
        EXPECT_GT(sample.PosOf(start).y, sample.PosOf(start - 1).y);
        // The words of the line before end inside the text area.
        int last = start - 1;
        // Blanks at a break belong to the line before and may hang past its right edge, so they
        // are stepped over to find the last letter.
        while (last > 0 && text[last] == ' ')
            --last;
        EXPECT_LE(sample.PosOf(last + 1).x, client.right) << i;
    }
    const int lastStart = (int)::SendMessageA(edit, EM_LINEINDEX, (WPARAM)(lines - 1), 0);
    // The text ends in a run of 20 W. A last line of fewer than 20 characters can't hold the whole
    // run, so it was broken inside.
    EXPECT_LT(text.GetLength() - lastStart, 20) << "the long word is split";
}

TEST_F(FontSampleTest, TheUnderlineKindsAndCapitalsAreDrawn) {
    Make(200, 60);
    // The rows below the letters of "ABC" (no descenders) that hold dark
    // pixels, and how many dark pixels the fullest of them holds.
    int lettersBottom = -1;
    // Shows "ABC" with one underline kind and scans the pixels between the left edge of A and the
    // right edge of C. It returns the number of rows with dark pixels below the letters and puts
    // the count of the fullest row in *fullest.
    auto underline = [&](BYTE kind, int* fullest) {
        CKvCharFormat2 format = BlackArial(400);
        format.SetUnderlineType(CTriStateUnderlineType((CTriStateUnderlineType::UNDERLINE_TYPE)kind));
        Show("ABC", format);
        const int left = sample.PosOf(0).x, right = sample.PosOf(3).x;
        platform::testing::ClientPicture picture(sample.Edit());
        // Measured on the first call and kept for the later ones. That call must be the one
        // without an underline, or the line itself would be taken for the foot of the letters. The
        // loop runs to the end, so the lowest dark row wins.
        if (lettersBottom < 0) {
            for (int y = 0; y < picture.Height(); ++y)
                for (int x = left; x < right; ++x)
                    if (Dark(picture.At(x, y)))
                        lettersBottom = y;
        }
        int rows = 0;
        *fullest = 0;
        for (int y = lettersBottom + 1; y < picture.Height(); ++y) {
            int dark = 0;
            for (int x = left; x < right; ++x)
                dark += Dark(picture.At(x, y)) ? 1 : 0;
            rows += dark > 0 ? 1 : 0;
            *fullest = std::max(*fullest, dark);
        }
        return rows;
    };
    int full = 0, width = 0;
    EXPECT_EQ(underline(CFU_UNDERLINENONE, &full), 0);
    ASSERT_GT(lettersBottom, 0);
    // The fullest row of the plain underline gives the length of an unbroken line, and the other
    // kinds are measured against it.
    const int single = underline(CFU_UNDERLINE, &width);
    EXPECT_GE(single, 1);
    // Each call overwrites full, so the checks on it must directly follow the call they belong to.
    EXPECT_GE(underline(CFU_UNDERLINEDOUBLE, &full), 2 * single);
    EXPECT_EQ(full, width);
    EXPECT_GE(underline(CFU_UNDERLINEDOTTED, &full), 1);
    // With an unbroken line of 60 pixels, the fullest dotted row must hold fewer than 45.
    EXPECT_LT(full, width * 3 / 4) << "dots leave gaps";
    EXPECT_GE(underline(CFU_UNDERLINEDASH, &full), 1);
    EXPECT_LT(full, width);

    // All caps draws the capitals of the text.
    CKvCharFormat2 caps = BlackArial(300);
    caps.SetEffect2(CKvCharFormat2::EFFECT2_ALLCAPS, CTriStateBOOL(TRUE));
    Show("Caps", caps);
    // Taken before the next Show replaces the text. Both pictures come from the same control at
    // the same size, so they can be compared pixel by pixel.
    platform::testing::ClientPicture shownCaps(sample.Edit());
    EXPECT_EQ(sample.Text(), "Caps") << "the text keeps its letters";
    Show("CAPS", BlackArial(300));
    platform::testing::ClientPicture capitals(sample.Edit());
    CRect client;
    ::GetClientRect(sample.Edit(), &client);
    EXPECT_TRUE(shownCaps.SameAs(capitals, client));
}

}  // namespace
