// The rich-text dialog fields in a dialog from a template: the values go in
// and come out through data exchange, the user types into the summary and
// picks job titles from the combo's list with F4 and with its button.
#include "RichTextFieldTestSupport.h"

#include "RTFEngine.h"

#include <platform/test_paths.h>

#include <filesystem>

using namespace field_test;
namespace t = platform::testing;

namespace {

const std::string kPictures = platform::testing::BuildPath("KVRICHEDIT100_PICTURES");

}  // namespace

namespace field_test {

BEGIN_MESSAGE_MAP(CRecordingCombo, CRichTextEditor_ComboBox)
    ON_WM_INITMENUPOPUP()
    ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

void CRecordingCombo::OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu) {
    CRichTextEditor_ComboBox::OnInitMenuPopup(pMenu, nIndex, bSysMenu);
    std::vector<std::string> items;
    for (int i = 0; i < static_cast<int>(pMenu->GetMenuItemCount()); ++i) {
        CString text;
        pMenu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        items.emplace_back(static_cast<const char*>(text));
    }
    lists.push_back(items);
    answered_ = false;
}

void CRecordingCombo::OnEnterIdle(UINT nWhy, CWnd* pWho) {
    CRichTextEditor_ComboBox::OnEnterIdle(nWhy, pWho);
    if (nWhy != MSGF_MENU || answered_) return;
    answered_ = true;
    const size_t index = lists.size() - 1;
    if (index < answers.size())
        answers[index](::FindWindowA("#32768", nullptr));
    else
        QueueKey(VK_ESCAPE);
}

BEGIN_MESSAGE_MAP(CFieldsDlg, COwnerDrawDlg)
    ON_MESSAGE(WM_KICKIDLE, &CFieldsDlg::OnKickIdle)
END_MESSAGE_MAP()

LRESULT CFieldsDlg::OnKickIdle(WPARAM wParam, LPARAM lParam) {
    if (!(m_nFlags & WF_MODALLOOP)) return COwnerDrawDlg::OnKickIdle(wParam, lParam);
    if (next_ < steps.size()) {
        steps[next_++](*this);
        return TRUE;
    }
    EndDialog(kScriptEnded);
    return FALSE;
}

}  // namespace field_test

TEST_F(RichTextFieldTest, ADialogExchangesItsValuesAndTakesEntriesFromTheList) {
    const CKvCharFormat2 titleFormat = Format("Times New Roman", 280);
    const CString boldTitle = RTFOf("Senior Engineer", Format("Arial", 240, true));

    field_test::CFieldsDlg dlg(&parent_);
    // The title comes in as RTF, the summary as plain text.
    dlg.titleValue.SetDefaultCharFormat(titleFormat);
    dlg.titleValue.SetRTF(RTFOf("Clerk", Format("Arial", 220)));
    dlg.summaryValue.SetASCII("Ten years in logistics.");

    std::string loadedTitle, loadedSummary, typedSummary, fromF4, fromButton, afterEscape;
    int selF4 = -2, selButton = -2, selEscape = -2;
    std::string faceF4;
    bool boldButton = false, picture = false, dropDownPicture = false;
    dlg.steps = {
        [&](field_test::CFieldsDlg& d) {
            d.title.AddStrings("Project Manager\nSales & Marketing Lead");
            d.title.AddString(boldTitle);
            loadedTitle = TextOf(d.title.GetEditor().GetIEditor());
            loadedSummary = TextOf(d.summary.GetIEditor());
            // Focus given to the field reaches its control: typing lands there.
            d.summary.SetFocus();
            t::PressKey(VK_END, {VK_CONTROL});
            t::TypeText(" Led a team of 12.");
            typedSummary = TextOf(d.summary.GetIEditor());
        },
        [&](field_test::CFieldsDlg& d) {
            d.title.GetEditor().SetFocus();
            // The list open with F4: a picture of it, then the second entry.
            d.title.answers.push_back([&](HWND menu) {
                dropDownPicture = t::SaveWindowPng(menu, kPictures + "/rich_text_fields_dropdown.png");
                CRecordingCombo::Choose(1)(menu);
            });
            QueueKey(VK_F4);
        },
        [&](field_test::CFieldsDlg& d) {
            fromF4 = TextOf(d.title.GetEditor().GetIEditor());
            selF4 = d.title.GetCurSel();
            faceF4 = FaceOf(FormatOf(d.title.GetEditor().GetIEditor()));
            // The button opens it too: the RTF entry.
            d.title.answers.push_back(CRecordingCombo::Choose(2));
            QueueClick(d.title.Button().m_hWnd);
        },
        [&](field_test::CFieldsDlg& d) {
            fromButton = TextOf(d.title.GetEditor().GetIEditor());
            selButton = d.title.GetCurSel();
            boldButton = IsBold(FormatOf(d.title.GetEditor().GetIEditor()));
            // Dismissed with Escape, the list leaves the choice alone.
            d.title.GetEditor().SetFocus();
            QueueKey(VK_F4);
        },
        [&](field_test::CFieldsDlg& d) {
            afterEscape = TextOf(d.title.GetEditor().GetIEditor());
            selEscape = d.title.GetCurSel();
            picture = t::SaveWindowPng(d.m_hWnd, kPictures + "/rich_text_fields_dialog.png");
            d.PostMessage(WM_COMMAND, IDOK);
        },
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);

    EXPECT_EQ(loadedTitle, "Clerk");
    EXPECT_EQ(loadedSummary, "Ten years in logistics.");
    EXPECT_EQ(typedSummary, "Ten years in logistics. Led a team of 12.");

    ASSERT_EQ(dlg.title.lists.size(), 3u);
    // Each "&" shows as itself; the RTF entry shows its text, not its markup.
    EXPECT_EQ(dlg.title.lists[0],
              (std::vector<std::string>{"Project Manager", "Sales && Marketing Lead", "Senior Engineer"}));
    EXPECT_EQ(fromF4, "Sales & Marketing Lead");
    EXPECT_EQ(selF4, 1);
    // A plain entry takes the combo's format, which came with its value.
    EXPECT_EQ(faceF4, "Times New Roman");
    EXPECT_EQ(fromButton, "Senior Engineer");
    EXPECT_EQ(selButton, 2);
    EXPECT_TRUE(boldButton);
    EXPECT_EQ(afterEscape, "Senior Engineer");
    EXPECT_EQ(selEscape, 2);
    EXPECT_TRUE(picture);
    EXPECT_TRUE(dropDownPicture);

    // OK saved both: the typed summary and the chosen title with its format.
    EXPECT_EQ(std::string(dlg.summaryValue.GetASCII()), "Ten years in logistics. Led a team of 12.");
    EXPECT_EQ(std::string(dlg.titleValue.GetASCII()), "Senior Engineer");
    CRichTextEditor_QLT& check = MakeEditor();
    check.SetRTF(dlg.titleValue.GetRTF());
    EXPECT_TRUE(IsBold(FormatOf(check)));
}

// ---- data exchange

TEST_F(RichTextFieldTest, AnEmptyValueLeavesAnEmptyFieldTypingInTheValuesFormatWithUndoOn) {
    CRTFPlus empty;
    empty.SetDefaultCharFormat(Format("Courier New", 300));
    field_test::CFieldsDlg& dlg = OpenDialog(CRTFPlus(), empty);
    IRichTextEditor& editor = dlg.summary.GetIEditor();
    EXPECT_EQ(editor.GetTextLength(), 0);
    dlg.summary.SetFocus();
    t::TypeText("Hi");
    EXPECT_EQ(TextOf(editor), "Hi");
    const CKvCharFormat2 typed = FormatOf(editor);
    EXPECT_EQ(FaceOf(typed), "Courier New");
    EXPECT_EQ(typed.GetHeight().GetValue(), 300);
    // Undo is on: typing can be undone.
    editor.OnCmdMsg(808, CN_COMMAND, nullptr, nullptr);
    t::PumpUntilIdle(200);
    EXPECT_EQ(TextOf(editor), "");
}

TEST_F(RichTextFieldTest, LoadingStartsAnEmptyUndoHistory) {
    CRTFPlus summary;
    summary.SetASCII("Loaded");
    field_test::CFieldsDlg& dlg = OpenDialog(CRTFPlus(), summary);
    IRichTextEditor& editor = dlg.summary.GetIEditor();
    // The loaded text is no step to undo.
    editor.OnCmdMsg(808, CN_COMMAND, nullptr, nullptr);
    t::PumpUntilIdle(200);
    EXPECT_EQ(TextOf(editor), "Loaded");
}

TEST_F(RichTextFieldTest, SavingAFieldThatHoldsOnlyFormattingGivesAnEmptyValue) {
    field_test::CFieldsDlg& dlg = OpenDialog();
    dlg.summary.GetIEditor().SetCharFormat(Format("Arial", 400, true), CCharRange::rangeAll);
    dlg.summaryValue.SetRTF(RTFOf("old", Format("Arial", 220)));
    dlg.titleValue.SetRTF(RTFOf("old", Format("Arial", 220)));
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(std::string(dlg.summaryValue.GetRTF()), "");
    EXPECT_EQ(std::string(dlg.titleValue.GetRTF()), "");
}

TEST_F(RichTextFieldTest, TheControlMustBeAField) {
    field_test::CFieldsDlg& dlg = OpenDialog();
    CRTFPlus value;
    for (const bool save : {false, true}) {
        CDataExchange dx(&dlg, save);
        // The label before the combo is a static of the dialog's own.
        EXPECT_TRUE(Throws<CNotSupportedException>([&] { DDX_RichTextEditor(&dx, IDC_FIELDS_TITLE_LABEL, value); }));
        EXPECT_TRUE(
            Throws<CNotSupportedException>([&] { DDX_CRichTextEditor_ComboBox(&dx, IDC_FIELDS_SUMMARY, value); }));
    }
}

// ---- the field's editor

TEST_F(RichTextFieldTest, TheFieldShowsItsLoanWhileItsWindowLivesAndGivesItBackAfter) {
    IRichTextEditor* lent = nullptr;
    {
        CRichTextEditor field(IRichTextEditor::FLAGS_NONE);
        lent = &field.GetIEditor();
        EXPECT_FALSE(lent->IsWindowVisible());
        ASSERT_TRUE(field.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 110), &parent_, 5));
        t::PumpUntilIdle(200);
        EXPECT_EQ(lent->GetParent(), &field);
        EXPECT_TRUE(lent->IsWindowVisible());
        EXPECT_TRUE(field.GetExStyle() & WS_EX_CONTROLPARENT);
        CRect rect;
        lent->GetWindowRect(&rect);
        field.ScreenToClient(&rect);
        EXPECT_EQ(rect, CRect(0, 0, 300, 100));
        // Resized with the field.
        field.MoveWindow(10, 10, 200, 60);
        lent->GetWindowRect(&rect);
        EXPECT_EQ(rect.Size(), CSize(200, 60));

        lent->EnableRealTimeSpellCheck(TRUE);
        field.DestroyWindow();
        // Hidden, without its checking while typing and without its target.
        EXPECT_FALSE(lent->EnableRealTimeSpellCheck(FALSE));
        EXPECT_FALSE(lent->IsWindowVisible());
        EXPECT_TRUE(::IsWindow(lent->m_hWnd));
        EXPECT_EQ(lent->GetEventTarget(), nullptr);
    }
    // Back in the pool: the next loan of its kind gets it.
    CRTFEngine engine(IRichTextEditor::FLAGS_NONE);
    EXPECT_EQ(&engine.Get(), lent);
}

TEST_F(RichTextFieldTest, AFieldDestroyedWithItsWindowStillUpReturnsAWorkingEditor) {
    IRichTextEditor* lent = nullptr;
    {
        CRichTextEditor field(IRichTextEditor::FLAGS_SINGLELINE);
        lent = &field.GetIEditor();
        ASSERT_TRUE(field.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 40), &parent_, 5));
        t::PumpUntilIdle(200);
    }
    ASSERT_TRUE(::IsWindow(lent->m_hWnd));
    CRTFEngine engine(IRichTextEditor::FLAGS_SINGLELINE);
    ASSERT_EQ(&engine.Get(), lent);
    engine.Get().SetRTF(RTFOf("still here", Format("Arial", 220)));
    EXPECT_EQ(TextOf(engine.Get()), "still here");
}

TEST_F(RichTextFieldTest, DisablingAFieldOrAComboDisablesItsEditorAndButton) {
    field_test::CFieldsDlg& dlg = OpenDialog();
    CWnd* summaryControl = dlg.summary.GetIEditor().GetRichQlt();
    CWnd* titleControl = dlg.title.GetEditor().GetIEditor().GetRichQlt();
    for (const BOOL enable : {FALSE, TRUE}) {
        dlg.summary.EnableWindow(enable);
        dlg.title.EnableWindow(enable);
        EXPECT_EQ(summaryControl->IsWindowEnabled(), enable);
        EXPECT_EQ(titleControl->IsWindowEnabled(), enable);
        EXPECT_EQ(dlg.title.Button().IsWindowEnabled(), enable);
    }
}

// ---- the command router

TEST_F(RichTextFieldTest, TheRouterSendsCommandsToTheFieldFocusedLast) {
    CRTFPlus summary;
    summary.SetASCII("Summary");
    CRTFPlus title;
    title.SetASCII("Title");
    field_test::CFieldsDlg& dlg = OpenDialog(title, summary);
    EXPECT_EQ(dlg.router.GetFocusedEditor(), nullptr);

    dlg.summary.SetFocus();
    t::PumpUntilIdle(200);
    EXPECT_EQ(dlg.router.GetFocusedEditor(), &dlg.summary.GetIEditor());
    dlg.title.SetFocus();
    t::PumpUntilIdle(200);
    IRichTextEditor& titleEditor = dlg.title.GetEditor().GetIEditor();
    ASSERT_EQ(dlg.router.GetFocusedEditor(), &titleEditor);

    // The toolbar's bold goes to the title only.
    titleEditor.SetSel(CCharRange::rangeAll);
    EXPECT_TRUE(dlg.router.OnCmdMsg(812, CN_COMMAND, nullptr, nullptr));
    t::PumpUntilIdle(200);
    EXPECT_TRUE(IsBold(FormatOf(titleEditor)));
    EXPECT_FALSE(IsBold(FormatOf(dlg.summary.GetIEditor())));
    // A command no editor knows is the router's own, which has none.
    EXPECT_FALSE(dlg.router.OnCmdMsg(4711, CN_COMMAND, nullptr, nullptr));

    // A field whose window goes is forgotten: its editor goes back to the pool.
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.router.GetFocusedEditor(), nullptr);
}

TEST_F(RichTextFieldTest, AFieldWithoutARouterPassesTheFocusToItsControl) {
    CRichTextEditor field(IRichTextEditor::FLAGS_NONE);
    ASSERT_TRUE(field.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 110), &parent_, 5));
    field.SetFocus();
    t::PumpUntilIdle(200);
    // The focus reaches the control inside; with no router there is nobody
    // to tell.
    EXPECT_EQ(::GetFocus(), field.GetIEditor().GetRichQlt()->m_hWnd);
    field.DestroyWindow();
}

TEST_F(RichTextFieldTest, OnlyASingleLineFieldLimitsTheFontSizeItShows) {
    for (const auto flags : {IRichTextEditor::FLAGS_NONE, IRichTextEditor::FLAGS_SINGLELINE}) {
        CRichTextEditor field(flags);
        ASSERT_TRUE(field.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 110), &parent_, 5));
        const short limit = field.GetIEditor().GetRichQlt()->GetFontSizeDisplayLimit();
        if (flags == IRichTextEditor::FLAGS_SINGLELINE)
            EXPECT_EQ(limit, 12);
        else
            EXPECT_NE(limit, 12);
        field.DestroyWindow();
    }
}
