// The font page: a format shown in its controls and read back, mixed
// attributes as indeterminate or empty controls, the flags that leave
// parts out, the reaction to the user, and the preview the page draws.
#include <FontDlg_Child.h>
#include <KvColorTable.h>
#include <gtest/gtest.h>

#include <memory>

#include "FontDialogTestSupport.h"
#include "OwnerWindow.h"

namespace {

using charfmt_test::Arial;
using charfmt_test::CheckState;
using charfmt_test::CProbeSample;
using charfmt_test::Item;
using charfmt_test::WindowText;

class FontPageTest : public testing::Test {
protected:
    void Open(int flags, bool probe = true) {
        page = std::make_unique<CFontDlg_Child>();
        if (probe)
            page->SetFontSampleControl(&sample);
        ASSERT_TRUE(page->Create(&owner, &dc, (CFontDlg_Child::FLAGS)flags));
        page->ShowWindow(SW_SHOW);
        platform::testing::PumpUntilIdle();
    }
    void TearDown() override {
        page.reset();
        platform::testing::PumpUntilIdle();
    }
    HWND Page() const { return page->m_hWnd; }
    CKvCharFormat2 Read() {
        CKvCharFormat2 format;
        page->Get(&format);
        return format;
    }

    charfmt_test::COwnerWindow owner;
    CClientDC dc{nullptr};
    CProbeSample sample;
    std::unique_ptr<CFontDlg_Child> page;
};

TEST_F(FontPageTest, AnUndefinedFormatShowsAsMixedAndPreviewsTheSampleIn11PointBlackArial) {
    Open(0);
    page->Set(CKvCharFormat2(), "Caller text");
    for (int id : {IDC_FONTDLG_BOLD, IDC_FONTDLG_ITALIC, IDC_FONTDLG_ALLCAPS})
        EXPECT_EQ(CheckState(Page(), id), BST_INDETERMINATE) << id;
    EXPECT_EQ(WindowText(Item(Page(), IDC_FONTDLG_FACE)), "");
    EXPECT_EQ(WindowText(Item(Page(), IDC_FONTDLG_SIZE)), "");
    EXPECT_EQ(::SendMessageA(Item(Page(), IDC_FONTDLG_UNDERLINE), CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(::SendMessageA(Item(Page(), IDC_FONTDLG_COLOR), CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(Read().GetMask(), 0u) << "every mixed attribute comes back undefined";

    ASSERT_EQ(sample.Text(), charfmt_test::SampleString());
    for (int i = 0; i < sample.Length(); ++i) {
        const CKvCharFormat2& shown = sample.At(i);
        EXPECT_EQ(shown.GetFaceName().GetString(), "Arial") << i;
        EXPECT_EQ(shown.GetHeight().GetValue(), 220) << i;
        ASSERT_TRUE(shown.GetTextColor().IsDefined());
        EXPECT_EQ(shown.GetTextColor().GetValue(), 0u) << "black, not the automatic colour";
        EXPECT_EQ(shown.GetCharSet().GetValue(), ANSI_CHARSET);
    }
}

TEST_F(FontPageTest, ThePagesOwnPreviewPaintsDarkTextOnWhite) {
    Open(0, false);
    page->Set(CKvCharFormat2(), "");
    platform::testing::PumpUntilIdle();
    HWND preview = Item(Page(), IDC_FONTDLG_PREVIEW);
    ASSERT_NE(preview, nullptr);
    // The preview's rich-edit child draws the text.
    HWND edit = ::GetDlgItem(preview, 1);
    ASSERT_NE(edit, nullptr);
    platform::testing::ClientPicture picture(edit);
    const int area = picture.Width() * picture.Height();
    EXPECT_GT(picture.Count(RGB(255, 255, 255)), area / 2);
    EXPECT_GT(picture.Count(RGB(0, 0, 0)), 40) << "black glyphs";
    EXPECT_EQ(picture.Count(platform::testing::ClientPicture::kUnpainted), 0);
    EXPECT_TRUE(::GetWindowLongA(edit, GWL_STYLE) & WS_BORDER) << "the border";
}

TEST_F(FontPageTest, GetAfterSetGivesWhatTheControlsShowAndTheFlagsLeaveOut) {
    const COLORREF red = CKvColorTable::GetColor(9);
    CKvCharFormat2 format = Arial(240);
    format.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(TRUE));
    format.SetEffect2(CKvCharFormat2::EFFECT2_ALLCAPS, CTriStateBOOL(FALSE));
    format.SetUnderlineType(CTriStateUnderlineType(CTriStateUnderlineType::UNDERLINE_DOUBLE));
    format.SetOffset(CTriStateInt(40));
    format.SetTextColor(CTriStateCOLORREF(red));
    format.SetWeight(CTriStateInt(FW_BOLD));  // no control shows it
    // Italic stays undefined: mixed.
    const struct {
        int flags;
        bool colour;
        bool offset;
    } rows[] = {{0, true, true}, {8, false, true}, {4, true, false}, {12, false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << row.flags);
        Open(row.flags);
        page->Set(format, "");
        EXPECT_EQ(CheckState(Page(), IDC_FONTDLG_ITALIC), BST_INDETERMINATE);
        EXPECT_EQ(::IsWindowVisible(Item(Page(), IDC_FONTDLG_COLOR)) != 0, row.colour);
        EXPECT_EQ(::IsWindowVisible(Item(Page(), IDC_FONTDLG_COLOR_LABEL)) != 0, row.colour);
        EXPECT_EQ(::IsWindowVisible(Item(Page(), IDC_FONTDLG_OFFSET)) != 0, row.offset);
        EXPECT_EQ(::IsWindowVisible(Item(Page(), IDC_FONTDLG_OFFSET_LABEL)) != 0, row.offset);

        const CKvCharFormat2 back = Read();
        EXPECT_TRUE(charfmt_test::IsSet(back.GetBold(), true));
        EXPECT_FALSE(back.GetItalic().IsDefined());
        EXPECT_TRUE(charfmt_test::IsSet(back.GetAllCaps(), false));
        EXPECT_TRUE(back.GetUnderlineType() == format.GetUnderlineType());
        EXPECT_TRUE(back.GetFaceName() == CTriStateString("Arial"));
        EXPECT_TRUE(back.GetCharSet() == CTriStateInt(ANSI_CHARSET));
        EXPECT_TRUE(back.GetHeight() == CTriStateInt(240));
        EXPECT_FALSE(back.GetWeight().IsDefined());
        EXPECT_EQ(back.GetTextColor().IsDefined() != 0, row.colour);
        if (row.colour) {
            EXPECT_EQ(back.GetTextColor().GetValue(), red);
        }
        EXPECT_EQ(back.GetOffset().IsDefined() != 0, row.offset);
        if (row.offset) {
            EXPECT_EQ(back.GetOffset().GetValue(), 40);
        }
    }
}

TEST_F(FontPageTest, TheFaceListEnumeratesTheCharacterSetsTheFlagsLeave) {
    const struct {
        int flags;
        bool symbol;
        bool arial;
    } rows[] = {{0, true, true}, {1, false, true}, {2, true, false}, {3, false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << row.flags);
        Open(row.flags);
        HWND faces = Item(Page(), IDC_FONTDLG_FACE);
        EXPECT_EQ(::SendMessageA(faces, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "Symbol") != CB_ERR, row.symbol);
        EXPECT_EQ(::SendMessageA(faces, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "Arial") != CB_ERR, row.arial);
        if (!row.symbol && !row.arial) {
            EXPECT_EQ(::SendMessageA(faces, CB_GETCOUNT, 0, 0), 0);
        }
    }
}

TEST_F(FontPageTest, TheFaceAndSizeListsReachTheFootOfThePreview) {
    Open(0);
    CRect preview, faces, sizes;
    ::GetWindowRect(Item(Page(), IDC_FONTDLG_PREVIEW), &preview);
    ::GetWindowRect(Item(Page(), IDC_FONTDLG_FACE), &faces);
    ::GetWindowRect(Item(Page(), IDC_FONTDLG_SIZE), &sizes);
    EXPECT_EQ(faces.bottom, preview.bottom);
    EXPECT_EQ(sizes.bottom, preview.bottom);
}

TEST_F(FontPageTest, ChoosingAnotherFaceRefillsTheSizesAndKeepsTheSize) {
    Open(0);
    page->Set(Arial(260), "");  // 13 points: not a listed size
    ASSERT_EQ(WindowText(Item(Page(), IDC_FONTDLG_SIZE)), "13");
    const std::string chosen = charfmt_test::ChooseOtherFace(Page(), "Arial");
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(WindowText(Item(Page(), IDC_FONTDLG_FACE)), chosen);
    EXPECT_EQ(WindowText(Item(Page(), IDC_FONTDLG_SIZE)), "13");
    EXPECT_GT(::SendMessageA(Item(Page(), IDC_FONTDLG_SIZE), CB_GETCOUNT, 0, 0), 0);
    const CKvCharFormat2 back = Read();
    EXPECT_EQ(back.GetFaceName().GetString(), chosen.c_str());
    EXPECT_TRUE(back.GetHeight() == CTriStateInt(260));
    EXPECT_EQ(sample.At(0).GetFaceName().GetString(), chosen.c_str()) << "the preview follows";
}

TEST_F(FontPageTest, TheUserSettingAnEffectShowsTheFormatAgain) {
    Open(0);
    page->Set(Arial(240), "");
    platform::testing::Click(Item(Page(), IDC_FONTDLG_BOLD));
    EXPECT_EQ(CheckState(Page(), IDC_FONTDLG_BOLD), BST_CHECKED);
    EXPECT_TRUE(charfmt_test::IsSet(sample.At(0).GetBold(), true));
    EXPECT_FALSE(Read().GetItalic().IsDefined()) << "what the user left alone stays mixed";

    charfmt_test::ChooseWithTheMouse(Item(Page(), IDC_FONTDLG_UNDERLINE), 1);
    EXPECT_EQ(sample.At(0).GetUnderlineType().GetValue(), CTriStateUnderlineType::UNDERLINE_SINGLE);
    EXPECT_TRUE(charfmt_test::IsSet(sample.At(0).GetBold(), true));
}

// The lowest row inside the border holding a dark pixel between two
// columns; -1 when none.
int LowestDarkRow(const platform::testing::ClientPicture& picture, int left, int right) {
    for (int y = picture.Height() - 2; y > 0; --y)
        for (int x = left; x < right; ++x) {
            const COLORREF c = picture.At(x, y);
            if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100)
                return y;
        }
    return -1;
}

TEST_F(FontPageTest, ARaisedOrLoweredFormatPreviewsTheCallersTextWithTheFirstWordOnTheBaseline) {
    const struct {
        int offset;
        const char* text;
        CString shown;
        int onBaseline;  // characters at offset 0
    } rows[] = {
        {60, "ABC DEF", "ABC DEF", 3},
        {-60, "ABC DEF", "ABC DEF", 3},
        {60, "ABCDEF", "ABCDEF", 6},
        {0, "ABC DEF", charfmt_test::SampleString(), 45},
    };
    Open(0);
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.offset << " " << row.text);
        CKvCharFormat2 format = Arial(400);
        format.SetOffset(CTriStateInt(row.offset));
        page->Set(format, row.text);
        ASSERT_EQ(sample.Text(), row.shown);
        for (int i = 0; i < sample.Length(); ++i)
            EXPECT_EQ(sample.At(i).GetOffset().GetValue(), i < row.onBaseline ? 0 : row.offset) << i;
    }

    // On the screen: "DEF" stands 60 twips above the baseline of "ABC".
    CKvCharFormat2 raised = Arial(400);
    raised.SetOffset(CTriStateInt(60));
    page->Set(raised, "ABC DEF");
    platform::testing::PumpUntilIdle();
    const int shift = ::MulDiv(60, dc.GetDeviceCaps(LOGPIXELSY), 1440);
    platform::testing::ClientPicture picture(sample.Edit());
    const int base = LowestDarkRow(picture, sample.PosOf(0).x, sample.PosOf(3).x);
    const int up = LowestDarkRow(picture, sample.PosOf(4).x, sample.PosOf(7).x);
    ASSERT_GE(base, 0);
    ASSERT_GE(up, 0);
    EXPECT_NEAR(base - up, shift, 1);
}

}  // namespace
