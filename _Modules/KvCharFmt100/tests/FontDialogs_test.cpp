// The Font and Fonts dialogs run modally through the dialog manager, with
// a script acting as the user: a format round-trips through OK, Cancel
// keeps it, the automatic colour stays undefined, and the Fonts dialog
// merges, saves and shows its items by the selection of its list.
#include <FontDlg_ParentMulti.h>
#include <FontDlg_ParentSingle.h>
#include <KvColorTable.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FontDialogTestSupport.h"

#include <platform/test_paths.h>

namespace {

using charfmt_test::CheckState;
using charfmt_test::ClickListItem;
using charfmt_test::Item;
using charfmt_test::RunModal;
using charfmt_test::WindowText;
using platform::testing::Click;

CKvCharFormat2 ArialFormat(BOOL bold, int twips) {
    CKvCharFormat2 format;
    format.SetFaceName(CTriStateString("Arial"));
    format.SetCharSet(CTriStateInt(ANSI_CHARSET));
    format.SetHeight(CTriStateInt(twips));
    format.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(bold));
    format.SetEffect(CKvCharFormatBase::EFFECT_ITALIC, CTriStateBOOL(FALSE));
    format.SetEffect2(CKvCharFormat2::EFFECT2_ALLCAPS, CTriStateBOOL(FALSE));
    format.SetUnderlineType(CTriStateUnderlineType(CTriStateUnderlineType::UNDERLINE_NONE));
    format.SetOffset(CTriStateInt(0));
    format.SetTextColor(CTriStateCOLORREF(CKvColorTable::GetColor(4)));
    return format;
}

bool SameBytes(const CKvCharFormat2& a, const CKvCharFormat2& b) {
    return memcmp(&a.GetCHARFORMAT2(), &b.GetCHARFORMAT2(), sizeof(CHARFORMAT2A)) == 0;
}

// Every attribute the page shows, compared as tri-states.
void ExpectSameShown(const CKvCharFormat2& a, const CKvCharFormat2& b) {
    EXPECT_TRUE(a.GetBold() == b.GetBold());
    EXPECT_TRUE(a.GetItalic() == b.GetItalic());
    EXPECT_TRUE(a.GetAllCaps() == b.GetAllCaps());
    EXPECT_TRUE(a.GetUnderlineType() == b.GetUnderlineType());
    EXPECT_TRUE(a.GetOffset() == b.GetOffset());
    EXPECT_TRUE(a.GetTextColor() == b.GetTextColor());
    EXPECT_TRUE(a.GetFaceName() == b.GetFaceName());
    EXPECT_TRUE(a.GetCharSet() == b.GetCharSet());
    EXPECT_TRUE(a.GetHeight() == b.GetHeight());
}

class FontDialogsTest : public testing::Test {
protected:
    void SetUp() override { AfxSetAppName("Test Application"); }
    void TearDown() override {
        platform::testing::PumpUntilIdle();
        AfxSetAppName(nullptr);
    }
    CClientDC dc{nullptr};
};

TEST_F(FontDialogsTest, TheFontDialogRoundTripsAFormatThroughOkAndKeepsItOnCancel) {
    CKvCharFormat2 given = ArialFormat(TRUE, 240);
    given.SetOffset(CTriStateInt(40));
    given.SetUnderlineType(CTriStateUnderlineType(CTriStateUnderlineType::UNDERLINE_DOTTED));
    {
        CFontDlg_ParentSingle dialog(&dc, CFontDlg_ParentSingle::FLAG_NONE, nullptr);
        dialog.Set(given);
        EXPECT_EQ(RunModal(dialog, [&] { Click(::GetDlgItem(dialog.m_hWnd, IDOK)); }), IDOK);
        CKvCharFormat2 back;
        dialog.Get(&back);
        ExpectSameShown(back, given);
    }
    {
        // The user changes the boldness, then cancels.
        CFontDlg_ParentSingle dialog(&dc, CFontDlg_ParentSingle::FLAG_NONE, nullptr);
        dialog.Set(given);
        EXPECT_EQ(RunModal(dialog,
                           [&] {
                               Click(Item(dialog.m_hWnd, IDC_FONTDLG_BOLD));
                               Click(::GetDlgItem(dialog.m_hWnd, IDCANCEL));
                           }),
                  IDCANCEL);
        CKvCharFormat2 back;
        dialog.Get(&back);
        EXPECT_TRUE(SameBytes(back, given));
    }
    {
        // The same change confirmed; flag 1 hides the colour.
        CFontDlg_ParentSingle dialog(&dc, CFontDlg_ParentSingle::FLAG_HIDE_COLOR, nullptr);
        dialog.Set(given);
        bool colourShown = true;
        EXPECT_EQ(RunModal(dialog,
                           [&] {
                               colourShown = ::IsWindowVisible(Item(dialog.m_hWnd, IDC_FONTDLG_COLOR)) != 0;
                               Click(Item(dialog.m_hWnd, IDC_FONTDLG_BOLD));
                               Click(::GetDlgItem(dialog.m_hWnd, IDOK));
                           }),
                  IDOK);
        EXPECT_FALSE(colourShown);
        CKvCharFormat2 back;
        dialog.Get(&back);
        EXPECT_TRUE(charfmt_test::IsSet(back.GetBold(), false));
        EXPECT_FALSE(back.GetTextColor().IsDefined()) << "a hidden colour is not read";
        EXPECT_TRUE(back.GetFaceName() == given.GetFaceName());
    }
}

TEST_F(FontDialogsTest, TheAutomaticColourStaysUndefinedThroughOk) {
    CKvCharFormat2 given = ArialFormat(FALSE, 240);
    given.SetTextColor(CTriStateCOLORREF((COLORREF)CKvCharFormatBase::AUTO_COLOR));
    for (bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "after another change" : "untouched");
        CFontDlg_ParentSingle dialog(&dc, CFontDlg_ParentSingle::FLAG_NONE, nullptr);
        dialog.Set(given);
        int selection = 0;
        EXPECT_EQ(RunModal(dialog,
                           [&] {
                               selection = (int)::SendMessageA(Item(dialog.m_hWnd, IDC_FONTDLG_COLOR), CB_GETCURSEL, 0, 0);
                               if (edit)
                                   Click(Item(dialog.m_hWnd, IDC_FONTDLG_ITALIC));
                               
                               Click(::GetDlgItem(dialog.m_hWnd, IDOK));
                           }),
                  IDOK);
        EXPECT_EQ(selection, CB_ERR) << "no palette item stands for the automatic colour";
        CKvCharFormat2 back;
        dialog.Get(&back);
        EXPECT_FALSE(back.GetTextColor().IsDefined()) << "not a defined white";
        EXPECT_FALSE(back.GetMask() & CFM_COLOR);
        EXPECT_TRUE(charfmt_test::IsSet(back.GetItalic(), edit));
    }
}

TEST_F(FontDialogsTest, PictureOfTheFontDialog) {
    CFontDlg_ParentSingle dialog(&dc, CFontDlg_ParentSingle::FLAG_NONE, nullptr);
    CKvCharFormat2 given = ArialFormat(TRUE, 280);
    given.SetTextColor(CTriStateCOLORREF(CKvColorTable::GetColor(4)));
    dialog.Set(given);
    bool saved = false;
    HWND previewEdit = nullptr;
    RunModal(dialog, [&] {
        platform::testing::PumpUntilIdle();
        // The preview is the page's read-only rich-edit control.
        previewEdit = platform::testing::FindWindowByClass("RichEdit20A", dialog.m_hWnd);
        saved = platform::testing::SaveWindowPng(
            dialog.m_hWnd, platform::testing::BuildPath("KVCHARFMT100_PICTURES", "/font_dialog.png"));
        Click(::GetDlgItem(dialog.m_hWnd, IDCANCEL));
    });
    EXPECT_TRUE(saved);
    EXPECT_NE(previewEdit, nullptr);
}

class FontsDialogTest : public FontDialogsTest {
protected:
    // "Heading" bold, "Body" not bold.
    void AddTwo(CFontDlg_ParentMulti& dialog) {
        dialog.AddItem("Heading", "The headings", "Heading sample", ArialFormat(TRUE, 280), 10);
        dialog.AddItem("Body", "The body text", "Body sample", ArialFormat(FALSE, 220), 20);
    }
    static HWND List(CFontDlg_ParentMulti& dialog) { return ::GetDlgItem(dialog.m_hWnd, IDC_FONTDLG_ITEMS); }
};

TEST_F(FontsDialogTest, ItemsDifferingInBoldnessShowItMixedAndKeepItThroughAnotherFace) {
    CFontDlg_ParentMulti dialog(&dc, CFontDlg_ParentMulti::FLAG_NONE, nullptr);
    AddTwo(dialog);
    int boldState = -1;
    std::string face;
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           Click(::GetDlgItem(dialog.m_hWnd, IDC_FONTDLG_SELECT_ALL));
                           EXPECT_EQ(::SendMessageA(List(dialog), LB_GETSELCOUNT, 0, 0), 2);
                           boldState = CheckState(dialog.m_hWnd, IDC_FONTDLG_BOLD);
                           face = charfmt_test::ChooseOtherFace(dialog.m_hWnd, "Arial");
                           Click(::GetDlgItem(dialog.m_hWnd, IDOK));
                       }),
              IDOK);
    EXPECT_EQ(boldState, BST_INDETERMINATE);
    ASSERT_FALSE(face.empty());
    ASSERT_EQ(dialog.GetItemCount(), 2);
    EXPECT_EQ(dialog.GetItemFont(0).GetFaceName().GetString(), face.c_str());
    EXPECT_EQ(dialog.GetItemFont(1).GetFaceName().GetString(), face.c_str());
    EXPECT_TRUE(charfmt_test::IsSet(dialog.GetItemFont(0).GetBold(), true));
    EXPECT_TRUE(charfmt_test::IsSet(dialog.GetItemFont(1).GetBold(), false));
    EXPECT_TRUE(dialog.GetItemFont(0).GetHeight() == CTriStateInt(280)) << "sizes differ: each keeps its own";
    EXPECT_TRUE(dialog.GetItemFont(1).GetHeight() == CTriStateInt(220));
    EXPECT_EQ(dialog.GetItemLPARAM(0), 10);
    EXPECT_EQ(dialog.GetItemLPARAM(1), 20);
}

TEST_F(FontsDialogTest, SelectingAnotherItemSavesTheEditsOfTheFirst) {
    CFontDlg_ParentMulti dialog(&dc, CFontDlg_ParentMulti::FLAG_NONE, nullptr);
    AddTwo(dialog);
    bool savedAtTheChange = false;
    int shownForBody = -1;
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           // The dialog opens on the first item alone.
                           EXPECT_EQ(::SendMessageA(List(dialog), LB_GETSEL, 0, 0), 1);
                           Click(Item(dialog.m_hWnd, IDC_FONTDLG_ITALIC));
                           ClickListItem(List(dialog), 1);
                           savedAtTheChange = charfmt_test::IsSet(dialog.GetItemFont(0).GetItalic(), true);
                           shownForBody = CheckState(dialog.m_hWnd, IDC_FONTDLG_ITALIC);
                           Click(::GetDlgItem(dialog.m_hWnd, IDCANCEL));
                       }),
              IDCANCEL);
    EXPECT_TRUE(savedAtTheChange);
    EXPECT_EQ(shownForBody, BST_UNCHECKED) << "the body's own italic";
    EXPECT_TRUE(charfmt_test::IsSet(dialog.GetItemFont(0).GetItalic(), true)) << "Cancel keeps the last change";
    EXPECT_TRUE(charfmt_test::IsSet(dialog.GetItemFont(1).GetItalic(), false));
}

TEST_F(FontsDialogTest, WithNoItemSelectedAllIsMixedAndNothingIsStored) {
    CFontDlg_ParentMulti dialog(&dc, CFontDlg_ParentMulti::FLAG_NONE, nullptr);
    AddTwo(dialog);
    const CKvCharFormat2 heading = dialog.GetItemFont(0), body = dialog.GetItemFont(1);
    std::vector<int> states;
    std::string faceText = "?";
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           ClickListItem(List(dialog), 0, {VK_CONTROL});
                           EXPECT_EQ(::SendMessageA(List(dialog), LB_GETSELCOUNT, 0, 0), 0);
                           for (int id : {IDC_FONTDLG_BOLD, IDC_FONTDLG_ITALIC, IDC_FONTDLG_ALLCAPS})
                               states.push_back(CheckState(dialog.m_hWnd, id));
                           faceText = WindowText(Item(dialog.m_hWnd, IDC_FONTDLG_FACE));
                           Click(Item(dialog.m_hWnd, IDC_FONTDLG_BOLD));
                           charfmt_test::ChooseOtherFace(dialog.m_hWnd, "Arial");
                           Click(::GetDlgItem(dialog.m_hWnd, IDOK));
                       }),
              IDOK);
    EXPECT_EQ(states, (std::vector<int>{BST_INDETERMINATE, BST_INDETERMINATE, BST_INDETERMINATE}));
    EXPECT_EQ(faceText, "");
    EXPECT_TRUE(SameBytes(dialog.GetItemFont(0), heading));
    EXPECT_TRUE(SameBytes(dialog.GetItemFont(1), body));
}

TEST_F(FontsDialogTest, ARaisedItemPreviewsItsOwnSampleTextAndOthersTheSampleString) {
    CFontDlg_ParentMulti dialog(&dc, CFontDlg_ParentMulti::FLAG_NONE, nullptr);
    CKvCharFormat2 raised = ArialFormat(FALSE, 240);
    raised.SetOffset(CTriStateInt(60));
    dialog.AddItem("Raised", "", "Raised sample", raised, 1);
    dialog.AddItem("Plain", "", "Plain sample", ArialFormat(FALSE, 240), 2);
    charfmt_test::CProbeSample sample;
    dialog.SetFontSampleControl(&sample);
    CString first, second;
    bool offsetShown = true;
    RunModal(dialog, [&] {
        first = sample.Text();
        offsetShown = ::IsWindowVisible(Item(dialog.m_hWnd, IDC_FONTDLG_OFFSET)) != 0;
        ClickListItem(List(dialog), 1);
        second = sample.Text();
        Click(::GetDlgItem(dialog.m_hWnd, IDCANCEL));
    });
    EXPECT_EQ(first, "Raised sample");
    EXPECT_EQ(second, charfmt_test::SampleString());
    EXPECT_FALSE(offsetShown) << "the Fonts dialog hides the offset";
}

TEST_F(FontsDialogTest, AnEmptyListShowsAllMixedAndSelectAllDoesNothing) {
    CFontDlg_ParentMulti dialog(&dc, CFontDlg_ParentMulti::FLAG_NONE, nullptr);
    int boldState = -1;
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           Click(::GetDlgItem(dialog.m_hWnd, IDC_FONTDLG_SELECT_ALL));
                           boldState = CheckState(dialog.m_hWnd, IDC_FONTDLG_BOLD);
                           Click(::GetDlgItem(dialog.m_hWnd, IDOK));
                       }),
              IDOK);
    EXPECT_EQ(boldState, BST_INDETERMINATE);
    EXPECT_EQ(dialog.GetItemCount(), 0);
}

TEST_F(FontsDialogTest, ItemsOutsideTheListRaiseInvalidArgument) {
    CFontDlg_ParentMulti dialog(&dc, CFontDlg_ParentMulti::FLAG_NONE, nullptr);
    AddTwo(dialog);
    for (int index : {-1, 2}) {
        bool raised = false;
        try {
            dialog.GetItemFont(index);
        } catch (CInvalidArgException* e) {
            raised = true;
            e->Delete();
        }
        EXPECT_TRUE(raised) << index;
    }
    dialog.RemoveAll();
    EXPECT_EQ(dialog.GetItemCount(), 0);
}

TEST_F(FontsDialogTest, PictureOfTheFontsDialog) {
    CFontDlg_ParentMulti dialog(&dc, CFontDlg_ParentMulti::FLAG_NONE, nullptr);
    AddTwo(dialog);
    dialog.AddItem("Contact", "", "", ArialFormat(FALSE, 200), 30);
    bool saved = false;
    RunModal(dialog, [&] {
        platform::testing::PumpUntilIdle();
        saved = platform::testing::SaveWindowPng(
            dialog.m_hWnd, platform::testing::BuildPath("KVCHARFMT100_PICTURES", "/fonts_dialog.png"));
        Click(::GetDlgItem(dialog.m_hWnd, IDCANCEL));
    });
    EXPECT_TRUE(saved);
}

}  // namespace
